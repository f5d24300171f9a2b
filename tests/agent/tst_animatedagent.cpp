// SPDX-License-Identifier: GPL-3.0-or-later
// The speaking character as the reading engine drives it: request order, StopAll, bookmark
// timing, animation names, event delivery, moves, the balloon and dragging. A real
// AnimatedAgent with real speech synthesis, on a manual animation clock and loudspeaker.

#include "AgentTestRig.h"
#include "agent/animation/CharacterAnimator.h"
#include "agent/window/BalloonWindow.h"
#include "agent/window/CharacterWindow.h"
#include "core/ports/AgentBalloon.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the character by what comes out of it: the events recorded by the rig, its position and
// pose, its windows and the loudspeaker's counters. Each test builds its own AgentTestRig, loads
// the test character, issues requests and then moves simulated time until a request completes or a
// condition holds. Requests are queued, so their results have to be waited for, while a move with
// speed 0 shows in the position at once. Events need the event loop as well as time, which is why
// some tests step without delivering or deliver without stepping.
class TestAnimatedAgent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Points the standard folders at test locations, so a run stays away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Queues six requests in one go, before any time passes, and reads their order from the
    // completions.
    void requestsRunOneAfterAnotherInTheOrderIssued()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        const AgentRequest show = character.Show();
        const AgentRequest greet = character.Play(u"Greet"_s);
        const AgentRequest speak = character.Speak(u"Ciao a tutti.\\Mrk=7\\"_s);
        const AgentRequest move = character.MoveTo(300, 200);
        const AgentRequest wave = character.Play(u"Wave"_s);
        const AgentRequest hide = character.Hide();
        // Hide is the last in the queue, so its completion means the others have had their turn.
        QVERIFY(rig.runUntil([&] { return rig.completed(hide); }));

        const QList<qint64> expected = {qint64(show.id()), qint64(greet.id()), qint64(speak.id()),
                                        qint64(move.id()), qint64(wave.id()),  qint64(hide.id())};
        QCOMPARE(rig.valuesOf(u"RequestComplete"_s), expected);
        // Each one waited for the one before: the animations' own lengths add up.
        QVERIFY(rig.find(u"RequestComplete"_s, qint64(greet.id()))->clockMs >= 600 + 1200);
        // No sound has played when the greeting ends, so the speech didn't start early.
        QCOMPARE(rig.find(u"RequestComplete"_s, qint64(greet.id()))->heardMs, 0);
        const auto* bookmark = rig.find(u"Bookmark"_s, 7);
        QVERIFY(bookmark);
        // A bookmark raised on queuing, and not by the sound, would carry 0 here.
        QVERIFY(bookmark->heardMs > 0);
        // Equality is allowed: the mark stands at the very end of the text, so it may share a step
        // with the completion.
        QVERIFY(bookmark->clockMs <= rig.find(u"RequestComplete"_s, qint64(speak.id()))->clockMs);
        const qint64 waveDone = rig.find(u"RequestComplete"_s, qint64(wave.id()))->clockMs;
        const qint64 moveDone = rig.find(u"RequestComplete"_s, qint64(move.id()))->clockMs;
        // Wave can't have started while the character was still moving, so the gap covers the
        // whole animation.
        QVERIFY(waveDone - moveDone >= 1600);
        QCOMPARE(rig.character->position(), QPoint(300, 200));
        // Checked on the character and on its real window, which could disagree.
        QVERIFY(!rig.character->isShown());
        QVERIFY(!rig.character->window().isVisible());
    }

    // Sentences spoken one right after the other go out in one stream, the second written
    // behind the first: no stream is closed and opened between them, so the sound server's
    // latency cannot lengthen the pause.
    void sentencesInARowShareOneStream()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        character.Show();
        character.Speak(u"Uno.\\Mrk=1\\\\Pau=300\\"_s);
        character.Speak(u"Due.\\Mrk=2\\\\Pau=300\\"_s);
        const AgentRequest last = character.Speak(u"Tre.\\Mrk=3\\\\Pau=300\\"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(last); }));
        QCOMPARE(rig.valuesOf(u"Bookmark"_s), QList<qint64>({1, 2, 3}));
        QVERIFY(rig.audio);
        // ManualAudioOutput counts its calls: three sentences, one start, no stop.
        QCOMPARE(rig.audio->starts(), 1);
        QCOMPARE(rig.audio->stops(), 0);

        // A gesture between two sentences keeps the stream too, going on with silence.
        character.Play(u"Wave"_s);
        const AgentRequest after = character.Speak(u"Quattro.\\Mrk=4\\"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(after); }));
        // Still the first start, although a whole animation ran between the sentences.
        QCOMPARE(rig.audio->starts(), 1);
    }

    // Stops in the narrow gap between a bookmark being raised and being delivered, where a late
    // event could slip through.
    void stopAllDropsTheQueueAndNoLateBookmarkArrives()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        // Speed 0 places the character without a glide, so no travelling time enters the test.
        character.MoveTo(100, 100, 0);
        const AgentRequest show = character.Show();
        QVERIFY(rig.runUntil([&] { return rig.completed(show); }));
        const AgentRequest speak = character.Speak(
            u"Uno \\Mrk=1\\ due \\Mrk=2\\ tre \\Mrk=3\\ quattro \\Mrk=4\\ cinque."_s);
        // Left waiting behind the speech, to show that the stop empties the queue as well.
        const AgentRequest after = character.Play(u"Wave"_s);

        // Run the speech until bookmark 2 has been raised but not yet delivered.
        QVERIFY(rig.runUntil([&] { return !rig.valuesOf(u"Bookmark"_s).isEmpty(); }));
        // Stepping without delivery leaves a raised event in the queue, and eventsDelivered()
        // turns false. The loop gives up after 2000 steps of 10 ms, 20 simulated seconds.
        bool pending = false;
        for (int i = 0; i < 2000 && !pending; ++i) {
            QVERIFY(rig.step(10, false));
            pending = !rig.agent->eventsDelivered();
        }
        QVERIFY(pending);
        // Compared with a count taken just before, since the claim is about this one call.
        const int stopsBefore = rig.audio->stops();
        character.StopAll();
        QVERIFY(rig.audio->stops() > stopsBefore); // the sound is cut inside the call
        QVERIFY(rig.character->isIdle());

        // 500 steps of 10 ms: five simulated seconds in which anything left over would show up.
        for (int i = 0; i < 500; ++i)
            QVERIFY(rig.step(10));
        // Bookmark 1 had been delivered before; 2 was waiting at the stop and was dropped.
        QCOMPARE(rig.valuesOf(u"Bookmark"_s), QList<qint64>{1});
        // Neither the request cut short nor the one still queued reports completion, so code that
        // waits for one must reckon with StopAll.
        QVERIFY(!rig.completed(speak));
        QVERIFY(!rig.completed(after));
        QVERIFY(!rig.character->animator().isPlaying());
        QCOMPARE(rig.character->animator().pose(),
                 CharacterPose::atRest(rig.character->definition()));

        // The character goes on working after a stop.
        const AgentRequest again = character.Speak(u"Ancora.\\Mrk=9\\"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(again); }));
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(rig.valuesOf(u"Bookmark"_s), (QList<qint64>{1, 9}));
    }

    // The pose Read ends in has to outlast its own request, through the speech and the idle time
    // after it.
    void readHoldsItsBookOpenUntilTheNextMovement()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        const CharacterDefinition& definition = rig.character->definition();
        // Part and state are looked up by name, so the test doesn't depend on their order in the
        // character file.
        const int book = definition.partIndex(u"book"_s);
        const int open = definition.parts.at(book).stateIndex(u"open"_s);
        // Asks the animator anew at each call, so one lambda serves for all the moments checked
        // below.
        const auto bookState = [&] { return rig.character->animator().pose().part(book).state; };
        character.MoveTo(100, 100, 0);
        const AgentRequest show = character.Show();
        QVERIFY(rig.runUntil([&] { return rig.completed(show); }));

        const AgentRequest read = character.Play(u"Read"_s);
        const AgentRequest speak = character.Speak(u"Uno, due, tre, quattro e cinque.\\Mrk=1\\"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(read); }));
        // More than 300 ms of sound heard means the speech is really under way, not just queued.
        QVERIFY(rig.runUntil([&] { return rig.heardMs() > 300; }));
        QCOMPARE(bookState(), open); // it reads from the book while it speaks
        QVERIFY(rig.runUntil([&] { return rig.completed(speak); }));
        // Another second with nothing to do, in which an idle character might have put the book
        // down.
        for (int i = 0; i < 100; ++i)
            QVERIFY(rig.step(10));
        QCOMPARE(bookState(), open);

        // The next animation puts the book away, and so does a stop.
        const AgentRequest rest = character.Play(u"RestPose"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(rest); }));
        QCOMPARE(rig.character->animator().pose(), CharacterPose::atRest(definition));
        const AgentRequest again = character.Play(u"Read"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(again); }));
        QCOMPARE(bookState(), open);
        character.StopAll();
        // Half a second is allowed for the way back; unlike the sound, the pose is not checked
        // straight after the call.
        for (int i = 0; i < 50; ++i)
            QVERIFY(rig.step(10));
        QCOMPARE(rig.character->animator().pose(), CharacterPose::atRest(definition));
    }

    // Measures in heard time, not clock time, so the bookmarks are tied to the samples played.
    void bookmarksArriveWhenTheAudioReachesThem()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        // In order: a word, mark 1, 400 ms of silence, two words, mark 2, a second of silence.
        const AgentRequest speak =
            character.Speak(u"ciao\\Mrk=1\\\\Pau=400\\come stai\\Mrk=2\\\\Pau=1000\\"_s);
        QVERIFY(rig.runUntil([&] { return rig.completed(speak); }));
        const auto* first = rig.find(u"Bookmark"_s, 1);
        const auto* second = rig.find(u"Bookmark"_s, 2);
        QVERIFY(first);
        QVERIFY(second);
        // "ciao" takes a few hundred milliseconds; nothing arrives before it has been heard.
        QVERIFY2(first->heardMs >= 100 && first->heardMs < 800,
                 qPrintable(QString::number(first->heardMs)));
        // The 400 ms pause plus at least 100 ms for the words, so 500 ms or more between the
        // marks.
        QVERIFY2(second->heardMs - first->heardMs >= 400 + 100,
                 qPrintable(QString::number(second->heardMs - first->heardMs)));
        // As in the reading script, a pause after the last bookmark is heard before the request
        // completes.
        const qint64 completedAt = rig.find(u"RequestComplete"_s, qint64(speak.id()))->heardMs;
        QVERIFY2(completedAt - second->heardMs >= 1000,
                 qPrintable(QString::number(completedAt - second->heardMs)));
    }

    // The rows for the test below, which runs once for each of them.
    void playMatchesNamesWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("lower case is the same animation") << u"wave"_s << true;
        QTest::newRow("upper case is the same animation") << u"WAVE"_s << true;
        QTest::newRow("the reading engine's Gesturedown spelling works")
            << u"Gesturedown"_s << true;
        QTest::newRow("mixed case works") << u"gEsTuReLeFt"_s << true;
        QTest::newRow("an unknown name queues nothing") << u"Ballo"_s << false;
        QTest::newRow("an empty name queues nothing") << QString() << false;
    }

    // Known names must give a request that runs to its end, unknown ones an invalid request and an
    // error text.
    void playMatchesNamesWithoutRegardToCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        AgentTestRig rig;
        QVERIFY(rig.load());
        rig.character->MoveTo(10, 10, 0);
        rig.character->Show();
        const AgentRequest request = rig.character->Play(name);
        // The answer is there at once: validity is decided in the call, before the queue reaches
        // the request.
        QCOMPARE(request.isValid(), known);
        if (known) {
            QVERIFY(rig.runUntil([&] { return rig.completed(request); }));
        } else {
            // The message has to name both the character and the animation, the latter in quotes,
            // so an empty name shows as a pair of quotes.
            QVERIFY(rig.character->lastError().contains(u"Testina"_s));
            QVERIFY(rig.character->lastError().contains(u'"' + name + u'"'));
        }
    }

    // Two rules in one: no event is raised inside the call that causes it, and none is delivered
    // while another one's handler is running.
    void eventsArriveThroughTheEventLoopOneAtATime()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        // Depth is 1 inside a handler. An event let in by the nested loop would raise it to 2, and
        // deepest would keep that.
        int depth = 0;
        int deepest = 0;
        rig.onEvent = [&](const AgentTestRig::Event&) {
            ++depth;
            deepest = std::max(deepest, depth);
            // A handler that runs a nested event loop (like a message box) sees no other event.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            --depth;
        };
        rig.character->MoveTo(50, 60, 0);
        rig.character->Show();
        rig.character->MoveTo(70, 80, 0);
        // Two of the calls are moves with speed 0, which take effect at once; even their
        // completions wait for the event loop.
        QVERIFY(rig.events.isEmpty()); // nothing from inside the calls
        // Three requests give four events, since showing raises Show besides its completion.
        QVERIFY(rig.runUntil([&] { return rig.events.size() >= 4; }));
        QCOMPARE(deepest, 1);
        QStringList kinds;
        for (const auto& event : rig.events)
            kinds << event.kind;
        // Show comes before the completion of its own request.
        QCOMPARE(kinds, (QStringList{u"RequestComplete"_s, u"Show"_s, u"RequestComplete"_s,
                                     u"RequestComplete"_s}));
    }

    // The handler gives up the agent in the middle of a delivery, with another request behind it.
    void theAgentMayBeDestroyedByAnEventHandler()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        // The second move makes sure something is still queued when the first one's completion
        // arrives.
        const AgentRequest farewell = rig.character->MoveTo(1, 1, 0);
        rig.character->MoveTo(2, 2, 0);
        bool destroyed = false;
        QObject::connect(rig.agent.get(), &Agent::RequestComplete, rig.agent.get(),
                         [&](AgentRequest request) {
                             if (request == farewell) {
                                 // The plain pointer is cleared first. release() keeps the rig
                                 // from deleting the agent a second time, and deleteLater() waits,
                                 // because the agent is still emitting the signal that called this
                                 // handler.
                                 rig.character = nullptr;
                                 rig.agent.release()->deleteLater();
                                 destroyed = true;
                             }
                         });
        // Turns the event loop without the rig: once the agent is released, step() and deliver()
        // would go through a null pointer. No clock is needed, as both moves have speed 0.
        QTRY_VERIFY(destroyed);
        QCoreApplication::processEvents();
    }

    // Speed 0 changes the position inside the call; without a speed the character travels for a
    // time that depends on the distance.
    void moveToPlacesAtOnceWithSpeedZeroAndGlidesOtherwise()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        character.MoveTo(40, 50, 0);
        QCOMPARE(rig.character->position(), QPoint(40, 50));
        const AgentRequest show = character.Show();
        QVERIFY(rig.runUntil([&] { return rig.completed(show); }));

        const QPoint target(440, 350);
        const AgentRequest glide = character.MoveTo(target.x(), target.y());
        // 400 across and 300 down make a way of 500.
        const int duration =
            AnimatedCharacter::travelDurationMs(QLineF(QPoint(40, 50), target).length());
        // Moves the clock alone, without the event loop, to look at the character on its way.
        rig.clock.advance(duration / 2);
        const QPoint halfway = rig.character->position();
        // Halfway in time needn't be halfway in space, so any x between 90 and 390 will do.
        QVERIFY(halfway.x() > 40 + 50 && halfway.x() < 440 - 50);
        QVERIFY(!rig.completed(glide));
        QVERIFY(rig.character->animator().isTravelling());
        // Half the time is already spent, so the full duration as a limit leaves room to spare.
        QVERIFY(rig.runUntil([&] { return rig.completed(glide); }, duration));
        QCOMPARE(rig.character->position(), target);

        const AgentRequest jump = character.MoveTo(5, 6, 0);
        // The position is right before any event has gone out; deliver() then brings the
        // completion without moving the clock.
        QCOMPARE(rig.character->position(), QPoint(5, 6));
        rig.deliver();
        QVERIFY(rig.completed(jump));
    }

    // Follows one balloon from its first word to its disappearance.
    void theBalloonShowsTheWordsAndHidesAfterTheSpeech()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        character.Balloon().setFontSize(12);
        // Bit 0 switches the balloon on, as noBalloonWhenItsStyleBitIsClear() shows from the other
        // side. The 1 from bit 24 up goes with the single visible line checked below.
        character.Balloon().setStyle((1 << 24) | 1);
        character.MoveTo(300, 300, 0);
        character.Show();
        const QString story =
            u"C'era una volta un piccolo drago che viveva in una valle verde, e ogni mattina "
            u"salutava il sole con un soffio di fumo colorato."_s;
        const AgentRequest speak = character.Speak(story);
        BalloonWindow& balloon = rig.character->balloon();
        QVERIFY(rig.runUntil([&] { return balloon.isVisible(); }));
        // The text grows with the speech, so this stops in the first step that brings the word.
        QVERIFY(rig.runUntil([&] { return balloon.text().shownText().contains(u"drago"_s); }));
        QCOMPARE(balloon.text().visibleLines().size(), 1);
        // The line ends at the word just shown; what follows in the story is not there yet.
        QVERIFY(balloon.text().visibleLines().constFirst().endsWith(u"drago"_s));
        // The tail points at the character and the balloon stays on the screen.
        const QRect figure = rig.character->window().geometry();
        // Screen coordinates grow downwards: the balloon's lower edge lies above the end of the
        // figure's top third.
        QVERIFY(balloon.geometry().bottom() < figure.top() + figure.height() / 3);
        QVERIFY(balloon.geometry().intersects(figure)); // the tail reaches the head

        QVERIFY(rig.runUntil([&] { return rig.completed(speak); }));
        // The completion of the speech doesn't take the balloon away; time does.
        QVERIFY(balloon.isVisible());
        QVERIFY(balloon.text().shownText().endsWith(u"colorato."_s));
        // It stays about a second, so the last words can be read.
        rig.clock.advance(900);
        QVERIFY(balloon.isVisible());
        // 900 + 200 = 1100 ms after the completion it must be gone.
        rig.clock.advance(200);
        QVERIFY(!balloon.isVisible());
    }

    // Ties three things together for each word: its place in the written text, the order of the
    // words and the growth of the balloon.
    void eachWordIsAnnouncedInTheStepTheBalloonShowsIt()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        character.Balloon().setStyle((2 << 24) | 1);
        character.MoveTo(300, 300, 0);
        character.Show();
        // Numbers, abbreviations and signs are spoken in other words than they are written.
        const QString story = u"Il Sig. Rossi nacque il 3 maggio 1921, alle 7:30; l'11% dei "
                              u"bambini, cioè 25, lo salutò: «Evviva!»"_s;
        BalloonWindow& balloon = rig.character->balloon();
        // One Word event with the length of the balloon's text before and at its arrival.
        struct Heard
        {
            qint32 start = 0;
            QString word;
            qsizetype shownBefore = 0; // the balloon's text at the end of the previous step
            qsizetype shownNow = 0;
        };
        QList<Heard> heard;
        qsizetype shownBefore = 0;
        // Runs while step() delivers, so the balloon is read as it stands in that step.
        QObject::connect(
            rig.agent.get(), &Agent::Word, rig.agent.get(), [&](qint32 start, const QString& word) {
                heard.append({start, word, shownBefore, balloon.text().shownText().size()});
            });
        const AgentRequest speak = character.Speak(story + u"\\Mrk=1\\\\Pau=1000\\"_s);
        QVERIFY(rig.runUntil([&] {
            // runUntil() asks its condition before every step, which makes this the length at the
            // end of the step before.
            shownBefore = balloon.text().shownText().size();
            return rig.completed(speak);
        }));

        // Without a least number, an empty list would pass the loop below unseen.
        QVERIFY2(heard.size() >= 15, qPrintable(QString::number(heard.size())));
        qint32 previous = -1;
        for (const Heard& word : std::as_const(heard)) {
            const QString where = u"%1 at %2"_s.arg(word.word).arg(word.start);
            // A whole word of the text as written...
            QCOMPARE(story.mid(word.start, word.word.size()), word.word);
            QVERIFY2(!word.word.contains(u' '), qPrintable(where));
            // The character before must not belong to a word, or the start would lie inside one.
            // Position 0 is tested first, as it has no character before it.
            QVERIFY2(word.start == 0 || !story.at(word.start - 1).isLetterOrNumber(),
                     qPrintable(where));
            // Strictly rising, so no word comes twice or out of order; starting from -1 lets a
            // word at 0 pass.
            QVERIFY2(word.start > previous, qPrintable(where));
            previous = word.start;
            // ...announced in the very step (10 ms) in which the balloon first shows it.
            const qsizetype end = word.start + word.word.size();
            // A word of 3 letters at 3 ends at 6: fewer than 6 characters shown before, 6 or more
            // now.
            QVERIFY2(word.shownBefore < end && word.shownNow >= end, qPrintable(where));
        }
    }

    // Speech has to run to its end with the balloon switched off.
    void noBalloonWhenItsStyleBitIsClear()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        // Clears bit 0 and leaves the rest of the style as it was.
        character.Balloon().setStyle(character.Balloon().Style() & ~1);
        character.Show();
        const AgentRequest speak = character.Speak(u"Nessuno mi vede parlare."_s);
        bool everShown = false;
        QVERIFY(rig.runUntil([&] {
            // Looked at before every step, since a balloon shown briefly would be gone again by
            // the end.
            everShown = everShown || rig.character->balloon().isVisible();
            return rig.completed(speak);
        }));
        QVERIFY(!everShown);
    }

    // Sends the three mouse events straight to the window, so the real pointer plays no part.
    void draggingMovesTheWindowAndReportsTheDrop()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        rig.character->MoveTo(200, 200, 0);
        rig.character->Show();
        // Waits for the queue to empty, so no movement of the character's own mixes with the drag.
        QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
        CharacterWindow& window = rig.character->window();
        const QPoint inside(80, 100);
        // The drag is given in screen coordinates, which don't shift when the window moves along.
        const QPoint start = window.mapToGlobal(inside);
        const QPoint end = start + QPoint(60, 35);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(inside + QPoint(60, 35)), QPointF(end),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inside + QPoint(60, 35)),
                            QPointF(end), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &release);
        // 200 + 60 and 200 + 35: the character follows the pointer's way exactly, with no time
        // passing on the clock.
        QCOMPARE(rig.character->position(), QPoint(260, 235));
        rig.deliver();
        // The value is the button, and Qt::LeftButton is 1. The Shift key held at the release
        // doesn't change it.
        QCOMPARE(rig.valuesOf(u"DragComplete"_s), QList<qint64>{1});
    }

    // Covers the file name as well as the name a loaded character is looked up by.
    void loadFindsTheFileWhateverItsLetterCase()
    {
        AgentTestRig rig;
        QVERIFY(rig.load(u"tEsTiNa.FAV"_s));
        QString error;
        // A failed load names the file in its error and leaves no character under the new name.
        QVERIFY(!rig.agent->Characters().Load(u"Altro"_s, u"Nessuno.fav"_s, &error));
        QVERIFY(error.contains(u"Nessuno.fav"_s));
        QVERIFY(!rig.agent->Characters().Character(u"Altro"_s));
        QVERIFY(rig.agent->Characters().Character(u"testina"_s));
    }

    // All three requests are queued together, so the second Show is issued while the character has
    // not yet appeared.
    void hideAndShowAgainRaisesShowAgain()
    {
        AgentTestRig rig;
        QVERIFY(rig.load());
        AgentCharacter& character = *rig.character;
        character.Show();
        const AgentRequest hide = character.Hide();
        const AgentRequest show = character.Show();
        QVERIFY(rig.runUntil([&] { return rig.completed(show); }));
        QVERIFY(rig.completed(hide));
        // One event for each showing, both with the same cause; the hiding in between must not
        // swallow the second.
        QCOMPARE(rig.valuesOf(u"Show"_s), (QList<qint64>{2, 2}));
        QVERIFY(rig.character->window().isVisible());
    }
};

// Supplies main() with the application object that the windows need. The moc file is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestAnimatedAgent)
#include "tst_animatedagent.moc"
