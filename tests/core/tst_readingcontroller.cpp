// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ReadingController.h"

#include "fakes/FakeAgent.h"
#include "fakes/RecordingReadingView.h"

#include <QHash>
#include <QTest>

#include <cmath>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reading controller with a recording view, a scripted character and texts kept in memory.
struct Reading
{
    // The order of the members matters: the controller is given the view and functions that read
    // files and randomPick through this, so it is declared last, built after them and destroyed
    // before them.
    RecordingReadingView view;
    // An entry without a value, like a path that is not here at all, stands for a file that cannot
    // be read. An entry with an empty string is a file that is readable but empty.
    QHash<QString, std::optional<QString>> files;
    // Returned whatever range the controller asks for, so a test chooses the closing phrase by
    // setting this before the reading ends.
    qint32 randomPick = 1;
    quint64 requestIds = 0;
    // The character keeps the address of requestIds, so a Reading must stay where it was built.
    // The lambdas of the controller hold this for the same reason.
    FakeCharacter character{u"Merlin"_s, &requestIds};
    ReadingController controller{
        view, [this](const QString& path) { return files.value(path, std::nullopt); },
        [this](qint32, qint32) { return randomPick; }};

    Reading() { controller.setCharacter(&character); }

    // Inserting under the same name replaces the old text, so one test can start several stories.
    // Unless a test sets a background runner, the preparation is over when this returns and the
    // reading has begun or been refused.
    void start(const QString& text)
    {
        files.insert(u"storia.txt"_s, text);
        controller.StartReading(u"storia.txt"_s);
    }
    // Brings the reading to sentence n as the character would: bookmarks 1 to n.
    void readUpTo(qint32 n)
    {
        // Entry n of the script ends with bookmark n + 1, so bookmark 1 says that sentence 0 is
        // over and sentence 1 is next. Zero sends nothing, and a number above the last sentence's
        // index ends the reading. Counting starts from 1, so this is for a reading that has just
        // begun.
        for (qint32 id = 1; id <= n; ++id)
            controller.Agent1_Bookmark(id);
    }
    // The calls since the last clearCalls, with script entries written as "Speak [i]".
    QStringList calls() const
    {
        QStringList lines;
        const QStringList& script = controller.script().SpeechScript;
        for (const QString& call : character.calls) {
            // "Speak " is six characters long, so mid(6) is the spoken text. Each script entry
            // holds its own bookmark number, which makes the search unambiguous. Phrases that are
            // not in the script, such as the farewell, give -1 and stay as they are.
            const qsizetype entry = call.startsWith(u"Speak "_s) ? script.indexOf(call.mid(6)) : -1;
            lines << (entry >= 0 ? u"Speak [%1]"_s.arg(entry) : call);
        }
        return lines;
    }
};

// Lines of the given sentences, one per line; LF is a sentence delimiter.
QString linesOf(const QStringList& sentences)
{
    // The line feed at the end closes the last sentence and adds none: five sentences still give a
    // last index of 4.
    return sentences.join(u'\n') + u'\n';
}

QString fiveSentences()
{
    return linesOf({u"Uno"_s, u"Due"_s, u"Tre"_s, u"Quattro"_s, u"Cinque"_s});
}

// A text whose script entries have exactly the given lengths (tags included).
QString textWithEntryLengths(const QList<qint32>& lengths)
{
    QStringList sentences;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const qsizetype digits = QString::number(i + 1).size();
        sentences << QString(lengths.at(i) - 16 - digits, u'a');
    }
    return linesOf(sentences);
}

// Where the seek strip ends for a sentence: the sentence over the sentences per pixel.
qint32 stripAt(qint32 sentence, qint32 lastSentence)
{
    // The float is needed: sentence 1 of 4 lies at 132.5 pixels, a tie, and the rounding error of
    // the float decides which way it goes. Computed in double throughout, the result could differ
    // by a pixel. lastSentence must not be 0, as it ends up as the divisor.
    const float sentencesPerPixel = float(lastSentence) / 530.0F;
    return qint32(std::nearbyint(double(sentence) / double(sentencesPerPixel)));
}

// Both ends are included, so speakEntries(2, 4) gives three lines. These are the calls expected
// when the entries fit in one batch.
QStringList speakEntries(qint32 first, qint32 last)
{
    QStringList lines;
    for (qint32 i = first; i <= last; ++i)
        lines << u"Speak [%1]"_s.arg(i);
    return lines;
}

} // namespace

namespace {

// A background runner that keeps what it is given; the test decides when each part runs.
struct HeldRunner
{
    // Each pair is the work and what follows it. Jobs stay in the list after they have run, so
    // their indexes do not shift and the size tells how many preparations were asked for.
    QList<std::pair<std::function<void()>, std::function<void()>>> jobs;

    // The function returned holds this, so the HeldRunner has to exist for as long as the
    // controller may ask for a preparation.
    ReadingController::BackgroundRunner runner()
    {
        return [this](std::function<void()> work, std::function<void()> done) {
            jobs.append({std::move(work), std::move(done)});
        };
    }
    // Runs the work of job i on a thread of its own, as the program does.
    void work(qsizetype i)
    {
        // The thread gets a copy of the function and is joined before work() returns. The work is
        // thus done off the test's thread, yet the steps of a test keep a fixed order. The second
        // half of the job is called by the test itself, on its own thread.
        std::thread worker(jobs.at(i).first);
        worker.join();
    }
};

} // namespace

// The tests play the part of the character: they send the bookmarks and request completions by
// hand and then look at what the view recorded and what the character was told. Each test builds
// its own Reading, so nothing carries over from one to the next.
class TestReadingController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setControlStateSetsItsControls_data();
    void setControlStateSetsItsControls();
    void leggiStartsTheReading();
    void aFileWithNothingToReadLeavesTheWindowIdle_data();
    void aFileWithNothingToReadLeavesTheWindowIdle();
    void pauseAndResume();
    void readingButtons_data();
    void readingButtons();
    void theLastBookmarkShowsTheCounterThenEnds();
    void aTextOfOneSentence();
    void batches_data();
    void batches();
    void progressIconSequence();
    void sentenceTextIsTrimmedOfBlanksOnly();
    void showSeekPosition_data();
    void showSeekPosition();
    void seekDrag_data();
    void seekDrag();
    void seekReleaseJumpsToTheSentenceUnderThePointer_data();
    void seekReleaseJumpsToTheSentenceUnderThePointer();
    void seekReleaseWhilePausedGoesOnReading();
    void aSeekWhilePausedNeverReadsASentenceTwice();
    void seekIsIgnoredWhenNoReadingIsActive();
    void aStoryReadToItsEndIsReadAgainFromAChosenSentence();
    void closingRemarks_data();
    void closingRemarks();
    void automaticModeClosesWhenTheFirstWaveCompletes();
    void automaticModeWithoutWaveClosesAfterTheGoodbye();
    void endingKeepsTheFileListHiddenInAutomaticMode();
    void aFarewellCutShortStillEndsTheProgram();
    void stoppingTheCharacterOutsideAFarewellEndsNothing();
    void theAutomaticStoryIsReadWhenTheWindowIsBack_data();
    void theAutomaticStoryIsReadWhenTheWindowIsBack();
    void newDelimitersApplyFromTheNextText();
    void theTextIsPreparedAwayFromTheCaller();
    void onlyTheLatestPreparationBegins();
    void aPreparationOutlivingTheControllerIsDropped();
};

void TestReadingController::setControlStateSetsItsControls_data()
{
    // Columns: Pausa Riprendi Indietro Termina Avanti Leggi fileLista lblistruzioni ReadingActive;
    // 1 on, 0 off, - unchanged.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 leaves only Riprendi and Termina to press") << 0 << u"010-0----"_s;
    QTest::newRow("1 gives back Pausa, Indietro and Avanti") << 1 << u"101-1----"_s;
    // Avanti is left as it was by this command alone, though the full ending of a reading, checked
    // in readingButtons, leaves it off as well.
    QTest::newRow("3 ends: the file list comes back") << 3 << u"0000-1110"_s;
    QTest::newRow("10 starts: the file list goes away") << 10 << u"1-1110001"_s;
    QTest::newRow("any other command changes nothing") << 5 << u"---------"_s;
}

void TestReadingController::setControlStateSetsItsControls()
{
    QFETCH(int, command);
    QFETCH(QString, expected);

    // One starting state could not tell "unchanged" from "set to the value it already had", so
    // each command is tried with all controls on and with all off.
    for (bool initially : {false, true}) {
        Reading reading;
        // ReadingActive belongs to the controller and has no setter here, so command 10 or 3
        // brings it to the starting value. Both also change the controls, which is why setAll
        // comes after and not before.
        reading.controller.SetControlState(initially ? 10 : 3);
        reading.view.setAll(initially);
        reading.controller.SetControlState(command);

        const RecordingReadingView& v = reading.view;
        // The order has to match the columns of the expected string, since the loop below pairs
        // them by position.
        const bool actual[9] = {
            v.buttons[0],      v.buttons[1],         v.buttons[2],
            v.buttons[3],      v.buttons[4],         v.readEnabled,
            v.fileListVisible, v.instructionVisible, reading.controller.ReadingActive()};
        for (int column = 0; column < 9; ++column) {
            const QChar rule = expected.at(column);
            const bool want = rule == u'-' ? initially : rule == u'1';
            QVERIFY2(actual[column] == want,
                     qPrintable(u"column %1, starting all %2"_s.arg(column).arg(initially)));
        }
    }
}

void TestReadingController::leggiStartsTheReading()
{
    Reading reading;
    reading.start(fiveSentences());

    QVERIFY(reading.controller.ReadingActive());
    QCOMPARE(reading.view.buttonStates(), u"10111"_s);
    QVERIFY(!reading.view.readEnabled);
    QVERIFY(!reading.view.fileListVisible);
    QVERIFY(!reading.view.instructionVisible);
    QVERIFY(reading.view.sentenceBoxVisible);
    QVERIFY(reading.view.seekBarEnabled);
    QCOMPARE(reading.view.sentenceText, u"Uno"_s);
    // The counter shows the index of the current sentence over the index of the last one, both
    // from 0, so five sentences read as "0/4".
    QCOMPARE(reading.view.counter, u"0/4"_s);
    QCOMPARE(reading.view.icon, 103);
    QCOMPARE(reading.controller.TextLength(), fiveSentences().size());
    // The text is 27 characters with its line feeds, and the seek bar is 530 pixels wide.
    QCOMPARE(reading.controller.CharsPerPixel(), float(fiveSentences().size()) / 530.0F);
    QCOMPARE(reading.controller.SentencesPerPixel(), 4.0F / 530.0F);
    // The first two calls quiet the character before the text is prepared; the second StopAll and
    // "Read" belong to the start of the speech. The five short entries fit in one batch, so all
    // are queued at once.
    QCOMPARE(reading.calls(),
             QStringList({u"StopAll"_s, u"Play RestPose"_s, u"StopAll"_s, u"Play Read"_s}) +
                 speakEntries(0, 4));
    // The bookmark stands after the words and carries the number of the sentence that follows.
    QCOMPARE(reading.controller.script().SpeechScript.at(0), u"Uno\\Mrk=1\\\\Pau=1000\\"_s);
}

void TestReadingController::aFileWithNothingToReadLeavesTheWindowIdle_data()
{
    QTest::addColumn<std::optional<QString>>("content");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("error");
    const QString empty = u"Il documento selezionato è vuoto\nselezionare un altro documento"_s;
    QTest::newRow("an empty file is refused with a warning")
        << std::optional<QString>(QString()) << empty << QString();
    // Between the delimiters there are only blanks and a tab. Such pieces do not count as
    // sentences, so the file is treated like an empty one.
    QTest::newRow("a file of full stops and blank lines has no sentence to read")
        << std::optional<QString>(u" .\r\n.\t\r\n. "_s) << empty << QString();
    QTest::newRow("a file that cannot be read gives the reading error")
        << std::optional<QString>() << QString()
        << u"Errore nella lettura o nella elaborazione del file"_s;
}

void TestReadingController::aFileWithNothingToReadLeavesTheWindowIdle()
{
    QFETCH(std::optional<QString>, content);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    Reading reading;
    // Set by hand so that the check below can tell that a refused file leaves Leggi ready to
    // press.
    reading.view.readEnabled = true;
    reading.files.insert(u"storia.txt"_s, content);
    reading.controller.StartReading(u"storia.txt"_s);

    // Whole lists are compared, so a message given twice, or a warning together with an error,
    // fails too.
    QCOMPARE(reading.view.warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(reading.view.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QVERIFY(!reading.controller.ReadingActive());
    QCOMPARE(reading.view.buttonStates(), u"00000"_s);
    QVERIFY(reading.view.readEnabled);
    QVERIFY(reading.view.fileListVisible);
    QVERIFY(!reading.view.sentenceBoxVisible);
    // The character is stopped before the content is known, so these two calls come even for a
    // file that is refused. Nothing is spoken.
    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play RestPose"_s}));
}

void TestReadingController::pauseAndResume()
{
    Reading reading;
    reading.start(fiveSentences());
    reading.readUpTo(2);
    reading.character.clearCalls();

    reading.controller.cmdControl_Click(ReadingButton::Pausa);
    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play RestPose"_s}));
    QCOMPARE(reading.view.buttonStates(), u"01010"_s);
    // A pause is still a reading under way; only the ending turns this off.
    QVERIFY(reading.controller.ReadingActive());

    reading.character.clearCalls();
    reading.controller.cmdControl_Click(ReadingButton::Riprendi);
    // StopAll threw away what was queued, so resuming has to queue again, starting with the
    // sentence that was interrupted: after bookmark 2 that is entry 2. No second StopAll is
    // needed.
    QCOMPARE(reading.calls(), QStringList{u"Play Read"_s} + speakEntries(2, 4));
    QCOMPARE(reading.view.buttonStates(), u"10111"_s);
    QCOMPARE(reading.controller.CurrentSentence(), 2);
}

void TestReadingController::readingButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<qint32>("sentence");
    QTest::addColumn<qint32>("expectedSentence");
    QTest::addColumn<bool>("stillReading");
    QTest::addColumn<QStringList>("expectedCalls");

    const int pausa = int(ReadingButton::Pausa);
    const int indietro = int(ReadingButton::Indietro);
    const int termina = int(ReadingButton::Termina);
    const int avanti = int(ReadingButton::Avanti);
    const QStringList pause{u"StopAll"_s, u"Play RestPose"_s};
    // These are only the first calls of the farewell. What follows depends on the phrase picked
    // and is checked in closingRemarks.
    const QStringList ending{u"StopAll"_s, u"Play RestPose"_s, u"Play Greet"_s,
                             u"Speak La lettura di questo testo è terminata."_s};
    // A move stops the character and goes straight to "Read", without the rest pose that a pause
    // or an ending plays.
    auto moveTo = [](qint32 sentence) {
        return QStringList{u"StopAll"_s, u"Play Read"_s} + speakEntries(sentence, 4);
    };

    // The first, second, next-to-last and last sentences are the places where a move can run into
    // an end of the text. Pausa and Termina must behave the same at all of them.
    for (qint32 at : {0, 1, 3, 4}) {
        const QByteArray where = at == 0   ? "on the first sentence"
                                 : at == 1 ? "on the second sentence"
                                 : at == 3 ? "on the next-to-last sentence"
                                           : "on the last sentence";
        QTest::newRow(QByteArray("Pausa stops the character " + where).constData())
            << pausa << at << at << true << pause;
        QTest::newRow(QByteArray("Termina ends the reading " + where).constData())
            << termina << at << 0 << false << ending;
    }
    QTest::newRow("Indietro on the first sentence does nothing")
        << indietro << 0 << 0 << true << QStringList();
    QTest::newRow("Indietro on the second sentence goes back to the first")
        << indietro << 1 << 0 << true << moveTo(0);
    QTest::newRow("Indietro on the next-to-last sentence goes back one")
        << indietro << 3 << 2 << true << moveTo(2);
    QTest::newRow("Indietro on the last sentence goes back one")
        << indietro << 4 << 3 << true << moveTo(3);
    QTest::newRow("Avanti on the first sentence goes to the second")
        << avanti << 0 << 1 << true << moveTo(1);
    QTest::newRow("Avanti on the second sentence goes to the third")
        << avanti << 1 << 2 << true << moveTo(2);
    QTest::newRow("Avanti on the next-to-last sentence goes to the last")
        << avanti << 3 << 4 << true << moveTo(4);
    // There is no sentence 5 to go to, so Avanti here does the same as Termina. The expected
    // sentence is not compared once the reading has ended.
    QTest::newRow("Avanti on the last sentence ends the reading")
        << avanti << 4 << 4 << false << ending;
}

void TestReadingController::readingButtons()
{
    QFETCH(int, button);
    QFETCH(qint32, sentence);
    QFETCH(qint32, expectedSentence);
    QFETCH(bool, stillReading);
    QFETCH(QStringList, expectedCalls);

    Reading reading;
    reading.start(fiveSentences());
    reading.readUpTo(sentence);
    reading.character.clearCalls();

    reading.controller.cmdControl_Click(ReadingButton(button));

    // Only as many calls as the row lists are compared, because an ending goes on with the closing
    // remarks.
    QCOMPARE(reading.calls().mid(0, expectedCalls.size()), expectedCalls);
    QCOMPARE(reading.controller.ReadingActive(), stillReading);
    if (stillReading) {
        QCOMPARE(reading.controller.CurrentSentence(), expectedSentence);
        // Pausa moves to no other sentence, so the counter and the text are checked for the moves
        // alone.
        if (ReadingButton(button) != ReadingButton::Pausa) {
            QCOMPARE(reading.view.counter, u"%1/4"_s.arg(expectedSentence));
            const QStringList words{u"Uno"_s, u"Due"_s, u"Tre"_s, u"Quattro"_s, u"Cinque"_s};
            QCOMPARE(reading.view.sentenceText, words.at(expectedSentence));
        }
    } else {
        // Both ways of ending, Termina and Avanti on the last sentence, must leave the same idle
        // window: the file list back, the seek bar off and empty, the counter at zero and picture
        // 102.
        QCOMPARE(reading.view.buttonStates(), u"00000"_s);
        QVERIFY(reading.view.readEnabled);
        QVERIFY(reading.view.fileListVisible);
        QVERIFY(reading.view.instructionVisible);
        QVERIFY(!reading.view.sentenceBoxVisible);
        QVERIFY(!reading.view.seekBarEnabled);
        QCOMPARE(reading.view.counter, u"0/0"_s);
        QCOMPARE(reading.view.icon, 102);
        QCOMPARE(reading.view.stripWidth, 0);
        QCOMPARE(reading.view.cursorX, -2);
        QCOMPARE(reading.view.textProgress, 0);
    }
    if (ReadingButton(button) == ReadingButton::Indietro && sentence == 1) {
        // Back to the first sentence: both bars are emptied.
        QCOMPARE(reading.view.textProgress, 0);
        QCOMPARE(reading.view.stripWidth, 0);
        QCOMPARE(reading.view.cursorX, -2);
    }
    if (stillReading && expectedSentence > 0 && ReadingButton(button) != ReadingButton::Pausa) {
        // The strip stands at the new sentence: 4 sentences over 530 pixels.
        const qint32 strip = stripAt(expectedSentence, 4);
        // For sentence 2 of 4 the strip is 265 pixels wide and the cursor's left edge is at 257.
        // Sentence 0 is left out because a move to it empties the bars and puts the cursor at -2,
        // not at -8.
        QCOMPARE(reading.view.stripWidth, strip);
        QCOMPARE(reading.view.cursorX, strip - 8);
    }
}

void TestReadingController::theLastBookmarkShowsTheCounterThenEnds()
{
    Reading reading;
    reading.start(fiveSentences());
    reading.readUpTo(4);
    QCOMPARE(reading.view.sentenceText, u"Cinque"_s);
    // Drops the counters of the first four bookmarks, so the list below holds just what the last
    // one caused.
    reading.view.counters.clear();

    reading.controller.Agent1_Bookmark(5);

    // Bookmark 5 is one past the last index, 4. The counter is written with it first, and the
    // ending then resets it.
    QCOMPARE(reading.view.counters, QStringList({u"5/4"_s, u"0/0"_s}));
    QCOMPARE(reading.view.sentenceText, u"Cinque"_s);
    QVERIFY(!reading.controller.ReadingActive());
    QVERIFY(reading.view.fileListVisible);
}

void TestReadingController::aTextOfOneSentence()
{
    Reading reading;
    reading.start(u"Una riga senza punto"_s);
    QCOMPARE(reading.view.counter, u"0/0"_s);
    // With a single sentence the last index is 0, so the ratio is 0 as well and a strip position
    // cannot be had by dividing by it.
    QCOMPARE(reading.controller.SentencesPerPixel(), 0.0F);

    // Dragging shows sentence 0 wherever the pointer is; releasing starts it again and empties
    // both bars.
    reading.controller.SeekMouseDown(300);
    QCOMPARE(reading.view.seekTargetCaption, u"vai a: 0"_s);
    reading.character.clearCalls();
    reading.controller.SeekMouseUp(300);
    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play Read"_s, u"Speak [0]"_s}));
    QCOMPARE(reading.view.stripWidth, 0);
    QCOMPARE(reading.view.textProgress, 0);

    // The bookmark after the only sentence leaves the strip where it was, then ends.
    reading.controller.Agent1_Bookmark(1);
    QVERIFY(!reading.controller.ReadingActive());

    // The same text once more, as the bookmark has ended the first reading. The only sentence is
    // also the last, so Avanti ends at once.
    reading.start(u"Una riga senza punto"_s);
    reading.controller.cmdControl_Click(ReadingButton::Avanti);
    QVERIFY(!reading.controller.ReadingActive());
}

void TestReadingController::batches_data()
{
    QTest::addColumn<QList<qint32>>("entryLengths");
    // Each step: the bookmark that arrives, then the entries it queues ("-" none).
    QTest::addColumn<QList<qint32>>("bookmarks");
    QTest::addColumn<QStringList>("queued");

    // Two entries make 20,000 characters and a third would make 30,000, over the limit of 28,000.
    // The next batch is queued when the bookmark after the last queued entry arrives: 2, then 4.
    // Bookmark 5 ends the reading.
    QTest::newRow("entries of 10,000 characters go two at a time")
        << QList<qint32>{10000, 10000, 10000, 10000, 10000} << QList<qint32>{0, 1, 2, 3, 4, 5}
        << QStringList{u"0 1"_s, u"-"_s, u"2 3"_s, u"-"_s, u"4"_s, u"-"_s};
    // 14,000 + 14,000 is the limit itself and still goes together; the 100 characters that follow
    // would exceed it and wait for bookmark 2.
    QTest::newRow("an entry that brings the batch to exactly 28,000 is still queued")
        << QList<qint32>{14000, 14000, 100} << QList<qint32>{0, 1, 2, 3}
        << QStringList{u"0 1"_s, u"-"_s, u"2"_s, u"-"_s};
    // An entry over the limit must still be spoken, or the reading would stop there. It forms a
    // batch of its own, and bookmark 1 brings the two short ones together.
    QTest::newRow("an entry longer than a batch that starts the text goes alone")
        << QList<qint32>{30000, 100, 100} << QList<qint32>{0, 1, 2, 3}
        << QStringList{u"0"_s, u"1 2"_s, u"-"_s, u"-"_s};
    // 100 + 30,000 is over the limit, so the first entry goes alone although it is short. The long
    // one follows at bookmark 1 and the last at bookmark 2.
    QTest::newRow("an entry longer than a batch in the middle goes alone in its turn")
        << QList<qint32>{100, 30000, 100} << QList<qint32>{0, 1, 2, 3}
        << QStringList{u"0"_s, u"1"_s, u"2"_s, u"-"_s};
    QTest::newRow("an entry longer than a batch at the end closes the text")
        << QList<qint32>{100, 30000} << QList<qint32>{0, 1, 2}
        << QStringList{u"0"_s, u"1"_s, u"-"_s};
}

void TestReadingController::batches()
{
    QFETCH(QList<qint32>, entryLengths);
    QFETCH(QList<qint32>, bookmarks);
    QFETCH(QStringList, queued);

    Reading reading;
    reading.start(textWithEntryLengths(entryLengths));
    // Checks the helper's count of the tag characters first: if the tags changed length, the batch
    // limits below would be tested with the wrong sums.
    for (qsizetype i = 0; i < entryLengths.size(); ++i)
        QCOMPARE(reading.controller.script().SpeechScript.at(i).size(), entryLengths.at(i));

    for (qsizetype step = 0; step < bookmarks.size(); ++step) {
        // Step 0 stands for the start of the reading, which has already queued its batch, so no
        // bookmark is sent for it.
        if (bookmarks.at(step) > 0)
            reading.controller.Agent1_Bookmark(bookmarks.at(step));
        QStringList spoken;
        // Keeps the script entries only, not the animations or the farewell of the last step.
        // mid(7) drops "Speak [" and chopped(1) the closing bracket, which leaves the number.
        for (const QString& call : reading.calls())
            if (call.startsWith(u"Speak ["_s))
                spoken << call.mid(7).chopped(1);
        QCOMPARE(spoken.isEmpty() ? u"-"_s : spoken.join(u' '), queued.at(step));
        // Each step must see the calls of its own bookmark and none from the step before.
        reading.character.clearCalls();
    }
    QVERIFY(!reading.controller.ReadingActive());
}

// Picture 103 belongs to the start alone. From then on each bookmark asks for the next of 104 to
// 107, and after 107 comes 104 again.
void TestReadingController::progressIconSequence()
{
    Reading reading;
    QStringList sentences;
    for (int i = 0; i < 10; ++i)
        sentences << u"Frase %1"_s.arg(i);
    reading.start(linesOf(sentences));
    reading.readUpTo(9);

    // 107 is asked for and fails: the picture of 106 stays one sentence longer.
    QCOMPARE(reading.view.iconRequests,
             QList<int>({103, 104, 105, 106, 107, 104, 105, 106, 107, 104}));
    reading.controller.cmdControl_Click(ReadingButton::Indietro);
    // A step back does not run the pictures backwards: from 104 that would have asked for 107.
    QCOMPARE(reading.view.iconRequests.last(), 104);
    reading.controller.cmdControl_Click(ReadingButton::Termina);
    QCOMPARE(reading.view.icon, 102);
}

void TestReadingController::sentenceTextIsTrimmedOfBlanksOnly()
{
    Reading reading;
    reading.start(u"  Il lupo\tcorre.\tLa volpe \\Mrk=3\\ guarda.  "_s);
    // The blanks around the sentence and its full stop are gone, while the tab between the words
    // stays. In the next sentence even a leading tab stays.
    QCOMPARE(reading.view.sentenceText, u"Il lupo\tcorre"_s);
    reading.controller.Agent1_Bookmark(1);
    // A backslash tag written in the story is text: the sentence is shown whole.
    QCOMPARE(reading.view.sentenceText, u"\tLa volpe \\Mrk=3\\ guarda"_s);
}

void TestReadingController::showSeekPosition_data()
{
    QTest::addColumn<qint32>("current");
    QTest::addColumn<qint32>("index");
    QTest::addColumn<qint32>("expectedAmount");
    QTest::addColumn<qint32>("expectedStrip");
    // Five entries of 100 characters: 83 letters and a line break each, a text of 420
    // characters; CumulativeLength 84, 168, ... (the letters and one digit each).
    QTest::newRow("-1 empties both bars") << 2 << -1 << 0 << 0;
    QTest::newRow("0 fills the first sentence and puts the cursor at -8") << 0 << 0 << 106 << 0;
    // The two bars have different sources. The text bar uses the index: 168 of 420 characters,
    // times 530 pixels, is 212. The strip uses the current sentence: 2 of 4 is 265.
    QTest::newRow("the strip follows the current sentence, not the index") << 2 << 1 << 212 << 265;
    QTest::newRow("the last sentence fills both bars") << 4 << 4 << 530 << 530;
}

void TestReadingController::showSeekPosition()
{
    QFETCH(qint32, current);
    QFETCH(qint32, index);
    QFETCH(qint32, expectedAmount);
    QFETCH(qint32, expectedStrip);

    Reading reading;
    reading.start(textWithEntryLengths({100, 100, 100, 100, 100}));
    // The expected amounts are worked out for 420 characters, so the length of the text is
    // confirmed before they are compared.
    QCOMPARE(reading.controller.TextLength(), 420);
    reading.readUpTo(current);
    reading.controller.ShowSeekPosition(index);
    QCOMPARE(reading.view.textProgress, expectedAmount);
    QCOMPARE(reading.view.stripWidth, expectedStrip);
    // -1 empties the bars and puts the cursor at -2. Index 0 on sentence 0 has a strip of 0 too,
    // but its cursor is at 0 - 8.
    QCOMPARE(reading.view.cursorX, index < 0 ? -2 : expectedStrip - 8);
}

void TestReadingController::seekDrag_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint32>("expectedLeft");
    QTest::addColumn<QString>("expectedCaption");
    // 11 sentences: LastSentence 10, 10 / 530 sentences per pixel.
    QTest::newRow("the left end shows sentence 0") << 0.0 << 0 << u"vai a: 0"_s;
    QTest::newRow("past the left end stops at 0") << -40.0 << 0 << u"vai a: 0"_s;
    QTest::newRow("the middle shows the middle sentence") << 265.0 << 265 << u"vai a: 5"_s;
    // 80 pixels times 10 / 530 is 1.51, which rounds up to 2. Cutting off the fraction would show
    // 1.
    QTest::newRow("a pixel rounds to the nearest sentence") << 80.0 << 80 << u"vai a: 2"_s;
    // The limit is applied to the position before the sentence is worked out; 900 pixels would
    // otherwise point to sentence 17 of a text that ends at 10.
    QTest::newRow("past the right end stops at 530 and the last sentence")
        << 900.0 << 530 << u"vai a: 10"_s;
}

void TestReadingController::seekDrag()
{
    QFETCH(double, x);
    QFETCH(qint32, expectedLeft);
    QFETCH(QString, expectedCaption);

    Reading reading;
    QStringList sentences;
    for (int i = 0; i <= 10; ++i)
        sentences << u"Frase %1"_s.arg(i);
    reading.start(linesOf(sentences));
    reading.character.clearCalls();

    // The button goes down elsewhere first, so the values below come from the move. A move with no
    // drag under way would be ignored.
    reading.controller.SeekMouseDown(100);
    QVERIFY(reading.controller.SeekDragging());
    reading.controller.SeekMouseMove(x);
    QVERIFY(reading.view.seekTargetVisible);
    QCOMPARE(reading.view.seekTargetLeft, expectedLeft);
    QCOMPARE(reading.view.seekTargetCaption, expectedCaption);
    QCOMPARE(reading.view.stripWidth, expectedLeft);
    // During a drag the cursor stays 8 pixels left of the strip's end even at 0, where it stands
    // at -8.
    QCOMPARE(reading.view.cursorX, expectedLeft - 8);
    // The reading goes on unchanged while the bar is dragged.
    QVERIFY(reading.calls().isEmpty());
    QCOMPARE(reading.controller.CurrentSentence(), 0);
}

void TestReadingController::seekReleaseJumpsToTheSentenceUnderThePointer_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint32>("expectedSentence");
    QTest::newRow("past the left end restarts from sentence 0") << -30.0 << 0;
    QTest::newRow("the middle jumps to the middle sentence") << 265.0 << 5;
    // Without a limit this would be a sentence number far beyond the eleven there are.
    QTest::newRow("far to the right of the bar jumps to the last sentence") << 1.0e7 << 10;
}

void TestReadingController::seekReleaseJumpsToTheSentenceUnderThePointer()
{
    QFETCH(double, x);
    QFETCH(qint32, expectedSentence);

    Reading reading;
    QStringList sentences;
    for (int i = 0; i <= 10; ++i)
        sentences << u"Frase %1"_s.arg(i);
    reading.start(linesOf(sentences));
    // Sentence 3 is not the target of any row, so a release that did nothing would be noticed.
    reading.readUpTo(3);
    reading.character.clearCalls();

    reading.controller.SeekMouseDown(x);
    reading.controller.SeekMouseUp(x);

    QVERIFY(!reading.controller.SeekDragging());
    QVERIFY(!reading.view.seekTargetVisible);
    QCOMPARE(reading.controller.CurrentSentence(), expectedSentence);
    QCOMPARE(reading.view.sentenceText, sentences.at(expectedSentence));
    QCOMPARE(reading.view.counter, u"%1/10"_s.arg(expectedSentence));
    QCOMPARE(reading.calls(),
             QStringList({u"StopAll"_s, u"Play Read"_s}) + speakEntries(expectedSentence, 10));
    // A jump to sentence 0 is a restart: both bars are emptied and the cursor goes to -2, as with
    // Indietro from the second sentence.
    if (expectedSentence == 0) {
        QCOMPARE(reading.view.textProgress, 0);
        QCOMPARE(reading.view.stripWidth, 0);
        QCOMPARE(reading.view.cursorX, -2);
    } else {
        QCOMPARE(reading.view.stripWidth, stripAt(expectedSentence, 10));
    }
}

void TestReadingController::seekReleaseWhilePausedGoesOnReading()
{
    Reading reading;
    reading.start(fiveSentences());
    reading.controller.cmdControl_Click(ReadingButton::Pausa);
    reading.character.clearCalls();

    reading.controller.SeekMouseDown(400);
    reading.controller.SeekMouseUp(400);

    // 400 pixels times 4 / 530 is 3.02, so the jump goes to sentence 3.
    QCOMPARE(reading.controller.CurrentSentence(), 3);
    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play Read"_s}) + speakEntries(3, 4));
    // The character speaks again, so the controls are those of a reading, as after "Riprendi".
    QCOMPARE(reading.view.buttonStates(), u"10111"_s);
}

void TestReadingController::aSeekWhilePausedNeverReadsASentenceTwice()
{
    // Ten entries of 10,000 characters: batches of two, so the text spans five batches.
    Reading reading;
    reading.start(textWithEntryLengths(QList<qint32>(10, 10000)));
    // Entries 0 and 1 are queued at the start, so the pause falls in the middle of the first
    // batch.
    reading.readUpTo(1);
    reading.controller.cmdControl_Click(ReadingButton::Pausa);
    reading.character.clearCalls();

    // 4.0 of 10 sentences: the bar maps x = 0 ... 530 onto sentences 0 ... 9.
    reading.controller.SeekMouseDown(236);
    reading.controller.SeekMouseUp(236);
    QCOMPARE(reading.controller.CurrentSentence(), 4);
    // A user who sees "Riprendi" offered presses it; then the character reads on to the end.
    if (reading.view.enabled(ReadingButton::Riprendi))
        reading.controller.cmdControl_Click(ReadingButton::Riprendi);
    // The jump queues entries 4 and 5; bookmarks 6 and 8 bring the next two batches and bookmark
    // 10 ends the reading.
    for (qint32 id = 5; id <= 10; ++id)
        reading.controller.Agent1_Bookmark(id);

    QStringList spoken;
    for (const QString& call : reading.calls())
        if (call.startsWith(u"Speak ["_s))
            spoken << call;
    // Had the jump left Riprendi on, pressing it would have queued the batch from sentence 4
    // again, and the list would hold entries twice. Comparing the whole list also catches a
    // missing entry.
    QCOMPARE(spoken, speakEntries(4, 9));
    QVERIFY(!reading.controller.ReadingActive());
}

void TestReadingController::seekIsIgnoredWhenNoReadingIsActive()
{
    Reading reading;
    // No story has been started, so there is no sentence count to turn a position into a sentence.
    // All three mouse calls must leave the view and the character alone.
    reading.controller.SeekMouseDown(100);
    QVERIFY(!reading.controller.SeekDragging());
    QVERIFY(!reading.view.seekTargetVisible);
    reading.controller.SeekMouseMove(200);
    reading.controller.SeekMouseUp(200);
    QVERIFY(!reading.view.seekTargetVisible);
    QVERIFY(reading.character.calls.isEmpty());
}

void TestReadingController::aStoryReadToItsEndIsReadAgainFromAChosenSentence()
{
    Reading reading;
    reading.start(fiveSentences());
    reading.readUpTo(5);
    QVERIFY(!reading.controller.ReadingActive());
    reading.files.clear(); // the text kept is read, not the file
    reading.character.calls.clear();
    // The ending keeps the prepared script, which makes this possible without opening the file
    // again. The window returns to its reading state and the character starts at the chosen
    // sentence.
    reading.controller.ReadAgainFrom(3);
    QVERIFY(reading.controller.ReadingActive());
    QCOMPARE(reading.controller.CurrentSentence(), 3);
    QCOMPARE(reading.view.sentenceText, u"Quattro"_s);
    QVERIFY(!reading.view.fileListVisible);
    QVERIFY(reading.view.seekBarEnabled);
    QCOMPARE(reading.calls().filter(u"Speak "_s), speakEntries(3, 4));

    // Never in the middle of a reading (that is a seek), nor after a desktop shortcut's story.
    reading.controller.ReadAgainFrom(0);
    QCOMPARE(reading.controller.CurrentSentence(), 3);
    Reading automatic;
    // Automatic mode ends with a farewell that closes the window, so a new reading must not begin
    // on top of it.
    automatic.controller.setAutoStart(true);
    automatic.start(fiveSentences());
    automatic.readUpTo(5);
    automatic.controller.ReadAgainFrom(1);
    QVERIFY(!automatic.controller.ReadingActive());
}

void TestReadingController::closingRemarks_data()
{
    QTest::addColumn<bool>("skipComments");
    QTest::addColumn<qint32>("pick");
    QTest::addColumn<QStringList>("expected");

    // The phrase picked is the only part that varies. It is spoken between two gestures, and the
    // character ends in the rest pose.
    auto normal = [](const QString& phrase) {
        return QStringList{
            u"Play Greet"_s,       u"Speak La lettura di questo testo è terminata."_s,
            u"Play GestureLeft"_s, u"Speak \\Pau=150\\"_s + phrase,
            u"Play GestureDown"_s, u"Speak \\Pau=150\\ e premi il pulsante leggi"_s,
            u"Play RestPose"_s};
    };
    QTest::newRow("the first phrase invites another story")
        << false << 0 << normal(u"scegli un altro racconto"_s);
    QTest::newRow("the second phrase keeps its two blanks")
        << false << 1 << normal(u"scegli  qualcos'altro"_s);
    QTest::newRow("the third phrase invites another book")
        << false << 2 << normal(u"scegli un altro libro"_s);
    // The pick is 1 here too, but no phrase is used when comments are skipped.
    QTest::newRow("skipping comments says only that the reading is over")
        << true << 1
        << QStringList{u"Play Greet"_s, u"Speak Lettura terminata."_s, u"Play RestPose"_s};
}

void TestReadingController::closingRemarks()
{
    QFETCH(bool, skipComments);
    QFETCH(qint32, pick);
    QFETCH(QStringList, expected);

    Reading reading;
    reading.randomPick = pick;
    reading.controller.setSkipComments(skipComments);
    reading.start(fiveSentences());
    reading.character.clearCalls();
    reading.controller.EndReading();

    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play RestPose"_s}) + expected);
    // In normal mode the window stays open after the farewell, so no request is marked as the one
    // to close on.
    QCOMPARE(reading.controller.CloseOnRequestComplete(), 0);
}

void TestReadingController::automaticModeClosesWhenTheFirstWaveCompletes()
{
    Reading reading;
    reading.controller.setAutoStart(true);
    reading.controller.setSkipComments(true);
    reading.start(fiveSentences());
    reading.character.clearCalls();
    reading.readUpTo(5);

    // The goodbye is followed by two waves. In automatic mode it replaces the usual closing
    // remarks.
    QCOMPARE(reading.calls(), QStringList({u"StopAll"_s, u"Play RestPose"_s, u"Play Greet"_s,
                                           u"Speak Ciao ciao."_s, u"Play Wave"_s, u"Play Wave"_s}));
    QCOMPARE(reading.controller.CloseOnRequestComplete(), 1);
    const AgentRequest firstWave = reading.character.requestOf(u"Play Wave"_s, 0);
    const AgentRequest secondWave = reading.character.requestOf(u"Play Wave"_s, 1);
    QCOMPARE(reading.controller.FarewellRequest(), firstWave);

    // Completions are told apart by their request, not by their order. The goodbye and the second
    // wave are reported first to show that neither closes the window; only the first wave does.
    reading.controller.Agent1_RequestComplete(reading.character.requestOf(u"Speak Ciao ciao."_s));
    reading.controller.Agent1_RequestComplete(secondWave);
    QCOMPARE(reading.view.closeRequests, 0);
    reading.controller.Agent1_RequestComplete(firstWave);
    QCOMPARE(reading.view.closeRequests, 1);
}

void TestReadingController::automaticModeWithoutWaveClosesAfterTheGoodbye()
{
    Reading reading;
    // With no wave to wait for, the controller must close on the goodbye, or the program would
    // stay open for good. Here the reading is ended by Termina, which in automatic mode leads to
    // the same farewell as the last bookmark.
    reading.character.missingAnimations.insert(u"wave"_s);
    reading.controller.setAutoStart(true);
    reading.start(fiveSentences());
    reading.controller.cmdControl_Click(ReadingButton::Termina);

    reading.controller.Agent1_RequestComplete(reading.character.requestOf(u"Speak Ciao ciao."_s));
    QCOMPARE(reading.view.closeRequests, 1);
}

void TestReadingController::endingKeepsTheFileListHiddenInAutomaticMode()
{
    Reading reading;
    reading.controller.setAutoStart(true);
    reading.start(fiveSentences());
    reading.readUpTo(5);
    // A normal ending brings the list, the instructions and Leggi back; in automatic mode all
    // three have to stay off.
    QVERIFY(!reading.view.fileListVisible);
    QVERIFY(!reading.view.instructionVisible);
    // The program ends with the farewell: "Leggi" would have nothing to read.
    QVERIFY(!reading.view.readEnabled);
}

void TestReadingController::aFarewellCutShortStillEndsTheProgram()
{
    Reading reading;
    reading.controller.setAutoStart(true);
    reading.start(fiveSentences());
    reading.readUpTo(5);
    QVERIFY(reading.controller.FarewellUnderway());

    // Coming back from the taskbar while the farewell goes on leaves it to end by itself.
    reading.controller.WindowReturned();
    QCOMPARE(reading.view.closeRequests, 0);

    // The About window stops the character: the farewell's completion never comes, and the
    // program ends once the window is back.
    reading.controller.StopCharacter();
    QCOMPARE(reading.character.calls.last(), u"StopAll"_s);
    // Stopping the character does not close the window by itself. The farewell is only noted as
    // cut short, and the next return of the window acts on it.
    QCOMPARE(reading.view.closeRequests, 0);
    reading.controller.WindowReturned();
    QCOMPARE(reading.view.closeRequests, 1);
}

// In normal mode the closing remarks may be cut short without consequence: the window stays for
// the next story.
void TestReadingController::stoppingTheCharacterOutsideAFarewellEndsNothing()
{
    Reading reading;
    reading.start(fiveSentences());
    reading.readUpTo(5);
    reading.controller.StopCharacter();
    reading.controller.WindowReturned();
    QCOMPARE(reading.view.closeRequests, 0);
}

void TestReadingController::theAutomaticStoryIsReadWhenTheWindowIsBack_data()
{
    QTest::addColumn<bool>("autoStart");
    QTest::newRow("automatic mode reads the story of the command line after all") << true;
    QTest::newRow("a chosen text waits for Leggi again") << false;
}

void TestReadingController::theAutomaticStoryIsReadWhenTheWindowIsBack()
{
    QFETCH(bool, autoStart);
    Reading reading;
    HeldRunner held;
    reading.controller.setBackgroundRunner(held.runner());
    reading.controller.setAutoStart(autoStart);
    reading.files.insert(u"storia.txt"_s, fiveSentences());

    reading.controller.StartReading(u"storia.txt"_s);
    reading.controller.CancelPreparation(); // the window was minimised
    // Work that has been handed over is not called back, so it runs and reports although it was
    // cancelled. The controller has to drop the result.
    held.work(0);
    held.jobs.at(0).second();
    QVERIFY(!reading.controller.ReadingActive());

    reading.controller.WindowReturned();
    // In automatic mode the return asks for a second preparation of the same story, since nobody
    // would press Leggi. In normal mode the first job remains the only one.
    QCOMPARE(held.jobs.size(), autoStart ? 2 : 1);
    if (!autoStart)
        return;
    held.work(1);
    held.jobs.at(1).second();
    QVERIFY(reading.controller.ReadingActive());
    QCOMPARE(reading.view.sentenceText, u"Uno"_s);
    // Once begun, the story is not started again by a later return.
    reading.controller.WindowReturned();
    QCOMPARE(held.jobs.size(), 2);
}

void TestReadingController::newDelimitersApplyFromTheNextText()
{
    Reading reading;
    reading.start(u"Uno; due.\nTre"_s);
    // The full stop and the line feed divide the text into "Uno; due" and "Tre". The empty piece
    // between the two delimiters is not counted.
    QCOMPARE(reading.controller.LastSentence(), 1);
    reading.controller.setSentenceDelimiters(u".;\r\n"_s);
    // The script already prepared keeps its division, so the bookmarks and the counter of the
    // reading under way still agree. The semicolon counts from the next start and gives three
    // sentences.
    QCOMPARE(reading.controller.LastSentence(), 1);
    reading.start(u"Uno; due.\nTre"_s);
    QCOMPARE(reading.controller.LastSentence(), 2);
}

void TestReadingController::theTextIsPreparedAwayFromTheCaller()
{
    Reading reading;
    HeldRunner held;
    reading.controller.setBackgroundRunner(held.runner());
    reading.files.insert(u"storia.txt"_s, fiveSentences());

    reading.controller.StartReading(u"storia.txt"_s);
    // The character stops at once; nothing else changes until the text is ready.
    QCOMPARE(reading.character.calls, QStringList({u"StopAll"_s, u"Play RestPose"_s}));
    QVERIFY(reading.controller.Preparing());
    QVERIFY(reading.view.busy);
    QVERIFY(!reading.controller.ReadingActive());
    QVERIFY(!reading.view.sentenceBoxVisible);
    QCOMPARE(held.jobs.size(), 1);

    held.work(0);
    // The finished work alone changes nothing in the window. The reading begins in the second half
    // of the job, which the test calls on its own thread.
    QVERIFY(!reading.controller.ReadingActive());
    held.jobs.at(0).second();
    QVERIFY(!reading.controller.Preparing());
    QVERIFY(!reading.view.busy);
    QVERIFY(reading.controller.ReadingActive());
    QCOMPARE(reading.controller.LastSentence(), 4);
    QCOMPARE(reading.view.sentenceText, u"Uno"_s);
    QVERIFY(reading.calls().contains(u"Speak [4]"_s));

    // A file that cannot be read is reported when its preparation comes back.
    reading.controller.EndReading();
    reading.view.errors.clear();
    reading.controller.StartReading(u"manca.txt"_s);
    // No file of this name was inserted, but the reading of it has not run yet, so there is
    // nothing to report so far.
    QVERIFY(reading.view.errors.isEmpty());
    held.work(1);
    held.jobs.at(1).second();
    QCOMPARE(reading.view.errors,
             QStringList({u"Errore nella lettura o nella elaborazione del file"_s}));
}

void TestReadingController::onlyTheLatestPreparationBegins()
{
    Reading reading;
    HeldRunner held;
    reading.controller.setBackgroundRunner(held.runner());
    reading.files.insert(u"primo.txt"_s, linesOf({u"Primo"_s}));
    reading.files.insert(u"secondo.txt"_s, linesOf({u"Secondo"_s, u"Fine"_s}));

    reading.controller.StartReading(u"primo.txt"_s);
    reading.controller.StartReading(u"secondo.txt"_s);
    held.work(0);
    held.work(1);
    // The first comes back last: it must not replace the second.
    held.jobs.at(1).second();
    // The wait is over with the latest preparation, even though the first has not reported back.
    QVERIFY(!reading.view.busy);
    held.jobs.at(0).second();
    // "secondo.txt" has two sentences, so its last index is 1. If the late result had been taken,
    // this would be 0.
    QCOMPARE(reading.controller.LastSentence(), 1);
    QCOMPARE(reading.view.sentenceText, u"Secondo"_s);

    // The window unloading forgets a preparation still under way.
    reading.controller.EndReading();
    reading.controller.StartReading(u"primo.txt"_s);
    QVERIFY(reading.view.busy);
    // Unlike a new start, this leaves no later preparation to take the place of the old one. The
    // result that arrives afterwards must not bring back a script or begin a reading.
    reading.controller.releaseScript();
    QVERIFY(!reading.controller.Preparing());
    QVERIFY(!reading.view.busy);
    held.work(2);
    held.jobs.at(2).second();
    QVERIFY(!reading.controller.ReadingActive());
    QVERIFY(reading.controller.script().isEmpty());
}

void TestReadingController::aPreparationOutlivingTheControllerIsDropped()
{
    // Declared outside the block so that the job outlives the Reading. The order is deliberate: if
    // it were inside, there would be nothing left to call.
    HeldRunner held;
    {
        Reading reading;
        reading.controller.setBackgroundRunner(held.runner());
        reading.files.insert(u"storia.txt"_s, fiveSentences());
        reading.controller.StartReading(u"storia.txt"_s);
        // The work reads the text through the Reading's own files, so it has to run before the
        // block ends. Only the second half of the job is left for later.
        held.work(0);
    }
    held.jobs.at(0).second(); // the window is gone: nothing may be touched
    QCOMPARE(held.jobs.size(), 1);
}

// The guiless main sets up a QCoreApplication, which is enough because the view and the character
// are fakes, so no display is needed.
QTEST_GUILESS_MAIN(TestReadingController)
#include "tst_readingcontroller.moc"
