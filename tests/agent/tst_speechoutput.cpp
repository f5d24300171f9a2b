// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SpeechOutput.h"
#include "agent/speech/SpeechText.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks SpeechOutput against a synthesis of known length and an audio output whose clock the test
// moves. Text is enqueued and synthesized on another thread, its samples reach the output, and
// playTo moves the clock, upon which bookmark, word and finished signals are compared with
// computed sample positions. As the clock cannot pass what has been written, tests wait for the
// samples before moving it. init and cleanup build and tear down the whole set around each test;
// some tests replace the SpeechOutput with one made differently, and one of these uses the real
// espeak synthesis.
constexpr int rate = 22050;
constexpr qint64 samplesPerCharacter = 100;
// One constant level for text; theMouthFollowsTheLoudness relies on it opening the mouth more than
// halfway.
constexpr qint16 loud = 8000;

// An audio output whose clock the test moves: nothing is heard until playTo() says so.
class ManualAudioOutput : public AudioOutput
{
public:
    // Opens an empty stream with its clock at zero, so sample positions in the tests count from
    // the latest successful start. A refused start changes nothing and is not counted in starts.
    bool start(int sampleRate) override
    {
        if (!startSucceeds || sampleRate != rate)
            return false;
        ++starts;
        running = true;
        written.clear();
        played = 0;
        return true;
    }
    // Takes as much as fits beside the samples not yet heard and returns that number, so a caller
    // must keep the rest. With a capacity of 22050, 22050 written and 11025 played, an offer of
    // 20000 is cut to 11025. A stopped output takes nothing.
    qint64 write(const qint16* samples, qint64 count) override
    {
        if (!running)
            return 0;
        const qint64 room = capacity - (written.size() - played);
        const qint64 taken = std::clamp<qint64>(count, 0, room);
        written.append(QList<qint16>(samples, samples + taken));
        return taken;
    }
    qint64 playedSamples() const override { return played; }
    void stop() override { running = false; }

    // Clamps the clock to what has been written, so asking too early leaves it short of the
    // position. It does not look at running, which lets a test move the clock of a stopped stream
    // and check that nothing comes of it.
    void playTo(qint64 position)
    {
        played = std::min<qint64>(position, written.size());
        Q_EMIT advanced();
    }
    // The output is already stopped when the signal goes out, so a handler that looks at it finds
    // it not running.
    void fail()
    {
        running = false;
        Q_EMIT failed();
    }

    QList<qint16> written;
    qint64 played = 0;
    // The number of unheard samples the output holds, not the length of the stream. The default is
    // in effect unlimited.
    qint64 capacity = std::numeric_limits<qint64>::max();
    bool running = false;
    bool startSucceeds = true;
    int starts = 0;
};

// A stand-in for espeak-ng with exactly known timing: every character of text is
// samplesPerCharacter loud samples, a word starts at each non-blank after a blank, a mark
// stands where it is written and a pause is silence of its length. It can be held back, and
// it counts what it has made.
class ScriptedSynthesis
{
public:
    // The returned function keeps a pointer to this object, which must therefore outlive any
    // SpeechOutput using it. The voice settings are ignored, so sample positions stay the same at
    // any pace.
    SpeechSynthesis function()
    {
        return [this](const QString& text, const VoiceSettings&,
                      const EspeakSynthesizer::ChunkHandler& handler) {
            return synthesize(text, handler);
        };
    }

    // Takes effect at the beginning of a synthesis; one already past its wait runs on.
    void hold()
    {
        const std::lock_guard lock(m_lock);
        m_held = true;
    }
    void release()
    {
        {
            const std::lock_guard lock(m_lock);
            m_held = false;
        }
        // Notified after the lock is given up, so the woken thread can take it at once.
        m_wake.notify_all();
    }

    // Written on the synthesis thread and read by the test, hence atomic. It counts samples
    // offered to the handler, including a chunk the handler then refuses.
    std::atomic<qint64> produced = 0;
    std::atomic<int> stopped = 0;

private:
    // Walks the parsed segments with a running sample position from the start of the utterance.
    // Marks and words carry that absolute position, not one within their chunk. Returns false as
    // soon as the handler refuses a chunk.
    bool synthesize(const QString& text, const EspeakSynthesizer::ChunkHandler& handler)
    {
        {
            std::unique_lock lock(m_lock);
            // The predicate covers both a spurious wake-up and a release that came before the
            // wait.
            m_wake.wait(lock, [this] { return !m_held; });
        }
        qint64 position = 0;
        QList<qint16> samples;
        QList<SpeechMark> marks;
        QList<SpeechWord> words;
        // Hands over the gathered samples together with the marks and words found since the last
        // chunk, then empties the lists so that none is reported twice. The count is raised before
        // the call, because the handler may block until the listener catches up.
        const auto flush = [&] {
            produced += samples.size();
            const bool goOn = handler(samples.constData(), samples.size(), marks, words);
            samples.clear();
            marks.clear();
            words.clear();
            if (!goOn)
                ++stopped;
            return goOn;
        };
        for (const SpeechSegment& segment : SpeechText::parse(text)) {
            // A mark takes no time: it gets the current position and leaves it unchanged, so it
            // falls on the first sample of whatever follows.
            if (segment.kind == SpeechSegment::Kind::Mark) {
                marks.append({segment.bookmarkId, position});
                continue;
            }
            const bool isText = segment.kind == SpeechSegment::Kind::Text;
            // A pause of 1000 ms gives 22050 samples; one of 150 ms gives 3307, the half sample
            // being cut off. The product is taken in 64 bits so that long pauses do not overflow.
            const qint64 length = isText ? segment.text.size() * samplesPerCharacter
                                         : qint64(segment.pauseMs) * rate / 1000;
            // Finds the words before any sample of the segment is made, so they may leave in an
            // earlier chunk than their sound. In " Due" the blank is passed over and the word
            // starts at index 1, 100 samples in, with a length of 3. The offset reported is
            // counted in the plain text, through plainStart.
            for (qsizetype i = 0; isText && i < segment.text.size(); ++i) {
                const bool wordStart =
                    !segment.text.at(i).isSpace() && (i == 0 || segment.text.at(i - 1).isSpace());
                if (wordStart) {
                    qsizetype end = i;
                    while (end < segment.text.size() && !segment.text.at(end).isSpace())
                        ++end;
                    words.append({position + i * samplesPerCharacter, segment.plainStart + int(i),
                                  int(end - i)});
                }
            }
            for (qint64 i = 0; i < length; ++i) {
                samples.append(isText ? loud : 0);
                // Chunks are a fiftieth of a second, 441 samples, so a refusal takes effect soon
                // and the tests can put narrow limits on what is produced.
                if (samples.size() == rate / 50 && !flush())
                    return false;
            }
            position += length;
        }
        // Called even with no samples left, or a mark at the very end would be lost. An empty text
        // also reaches the handler once this way.
        return flush();
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_held = false;
};

const QString unoDue = u"Uno\\Mrk=1\\\\Pau=1000\\ Due\\Mrk=2\\\\Pau=1000\\"_s;
// Where the scripted synthesis puts things in unoDue.
constexpr qint64 mark1At = 3 * samplesPerCharacter;
// 300 + 22050 + 100 = 22450. The blank belongs to the text segment, so it is 100 loud samples and
// not silence.
constexpr qint64 dueAt = mark1At + rate + samplesPerCharacter; // after the pause and a blank
constexpr qint64 mark2At = dueAt + 3 * samplesPerCharacter;
// 22750 + 22050 = 44800: the utterance lasts until its closing pause is over, well after its last
// mark.
constexpr qint64 unoDueLength = mark2At + rate;

} // namespace

// One character's voice: synthesis ahead of playback, and events timed by the audio clock.
class TestSpeechOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init and cleanup around each test function, and around each row of one with
    // data, so no stream or signal carries over.
    void init();
    void cleanup();
    void eventsComeWhenTheirSamplesAreHeard();
    void aMarkAtTheStartComesFromTheEventLoopNotFromPlay();
    void stopAllMidSpeechLeavesNoLateEvents();
    void stopAllStopsASynthesisWaitingForTheListener();
    void synthesisRunsAheadOfPlaybackButNotTooFar();
    void playbackStartsAsSoonAsTheFirstSoundExists();
    void playingALaterUtteranceDropsTheEarlierOnes();
    void anUnknownUtteranceFinishesAtOnce();
    void silentUtterancesFinishWhenTheirTimeHasPassed();
    void theFollowingUtteranceIsWrittenRightBehindInTheSameStream();
    void anotherUtteranceThanTheFollowingOneCutsWhatWasWritten();
    void anIdleStreamGoesOnWithSilenceThenCloses();
    void aFailingOutputHandsOverToTheFallbackWhereItStopped();
    void noDeviceAtAllPlaysOnTheFallback();
    void theMouthFollowsTheLoudness();
    void realSpeechBookmarksFallWhereTheWordsEnd();
    void aNewPaceReachesTheSynthesisFromTheNextUtterance_data();
    void aNewPaceReachesTheSynthesisFromTheNextUtterance();

private:
    SpeechOutput* makeOutput(SpeechSynthesis synthesis);
    // Waits (processing events) until the whole utterance and its closing silence is written.
    bool waitUntilWritten(qint64 length);

    ScriptedSynthesis* m_synthesis = nullptr;
    // The output most recently made, for looking at only: the SpeechOutput owns it and decides
    // when it goes. It is null until one has been made.
    ManualAudioOutput* m_primary = nullptr;
    ManualAudioOutput* m_fallback = nullptr;
    // Read when an output is made, so a change reaches the next one and not the one in use. The
    // capacity below works the same way.
    bool m_primaryStarts = true;
    qint64 m_primaryCapacity = std::numeric_limits<qint64>::max();
    SpeechOutput* m_speech = nullptr;
    QSignalSpy* m_bookmarks = nullptr;
    QSignalSpy* m_words = nullptr;
    QSignalSpy* m_finished = nullptr;
};

// Wires a SpeechOutput to the two kinds of output and attaches the spies. It overwrites the
// members without deleting them, so a test that calls it again must first delete the earlier spies
// and SpeechOutput.
SpeechOutput* TestSpeechOutput::makeOutput(SpeechSynthesis synthesis)
{
    m_speech = new SpeechOutput(
        [this] {
            auto output = std::make_unique<ManualAudioOutput>();
            output->startSucceeds = m_primaryStarts;
            output->capacity = m_primaryCapacity;
            // The plain pointer is taken before ownership passes to the caller.
            m_primary = output.get();
            return output;
        },
        [this] {
            auto output = std::make_unique<ManualAudioOutput>();
            m_fallback = output.get();
            return output;
        },
        std::move(synthesis));
    m_bookmarks = new QSignalSpy(m_speech, &SpeechOutput::bookmarkReached);
    m_words = new QSignalSpy(m_speech, &SpeechOutput::wordReached);
    m_finished = new QSignalSpy(m_speech, &SpeechOutput::finished);
    return m_speech;
}

void TestSpeechOutput::init()
{
    m_synthesis = new ScriptedSynthesis;
    m_primaryStarts = true;
    m_primaryCapacity = std::numeric_limits<qint64>::max();
    makeOutput(m_synthesis->function());
}

void TestSpeechOutput::cleanup()
{
    // A synthesis still held would go on waiting on a lock that is destroyed below.
    m_synthesis->release();
    delete m_bookmarks;
    delete m_words;
    delete m_finished;
    // Goes before the synthesis, because the function it was given points into that object.
    delete m_speech;
    delete m_synthesis;
    m_primary = nullptr;
    m_fallback = nullptr;
}

bool TestSpeechOutput::waitUntilWritten(qint64 length)
{
    // A quarter of a second of silence behind the utterance, 5512 samples. Once it is there, the
    // utterance itself has been handed over in full: for unoDue this means 50312 samples. Only the
    // primary output is watched, so this cannot serve for the fallback.
    constexpr qint64 tail = rate / 4;
    return QTest::qWaitFor([&] { return m_primary && m_primary->written.size() >= length + tail; });
}

void TestSpeechOutput::eventsComeWhenTheirSamplesAreHeard()
{
    m_speech->enqueue(7, unoDue, {});
    m_speech->play(7);
    QVERIFY(m_speech->isSpeaking());
    QVERIFY(waitUntilWritten(unoDueLength));
    QCOMPARE(m_primary->written.mid(0, mark1At), QList<qint16>(mark1At, loud));
    // The first sample counts as heard with the clock still at zero, so this word comes without a
    // playTo.
    QCOMPARE(m_words->size(), 1); // "Uno" starts at the first sample
    QCOMPARE(m_words->at(0), QVariantList({7ull, 0, 3}));

    // The events are tested on both sides of their sample: at 299 nothing has come, at 300 the
    // mark has.
    m_primary->playTo(mark1At - 1);
    QCOMPARE(m_bookmarks->size(), 0);
    m_primary->playTo(mark1At);
    QCOMPARE(m_bookmarks->size(), 1);
    QCOMPARE(m_bookmarks->at(0), QVariantList({7ull, 1}));

    m_primary->playTo(dueAt - 1);
    QCOMPARE(m_words->size(), 1);
    m_primary->playTo(dueAt);
    QCOMPARE(m_words->size(), 2);
    QCOMPARE(m_words->at(1), QVariantList({7ull, 4, 3})); // "Due" in "Uno Due"

    m_primary->playTo(unoDueLength - 1); // bookmark 2 passed, the last pause still heard
    QCOMPARE(m_bookmarks->size(), 2);
    QCOMPARE(m_bookmarks->at(1), QVariantList({7ull, 2}));
    QCOMPARE(m_finished->size(), 0);
    QVERIFY(m_primary->running);
    m_primary->playTo(unoDueLength);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), QVariantList({7ull}));
    // Speaking ends with the utterance's last sample, although silence is already written behind
    // it.
    QVERIFY(!m_speech->isSpeaking());
}

void TestSpeechOutput::aMarkAtTheStartComesFromTheEventLoopNotFromPlay()
{
    m_speech->enqueue(1, u"\\Mrk=3\\Ciao"_s, {});
    // By now the chunk holding the mark is made, so the mark can be due the moment play is called.
    // Without this wait, its absence just after play would prove little.
    QTRY_VERIFY(m_synthesis->produced > 0);
    m_speech->play(1);
    QCOMPARE(m_bookmarks->size(), 0);
    QTRY_COMPARE(m_bookmarks->size(), 1);
    QCOMPARE(m_bookmarks->at(0), QVariantList({1ull, 3}));
}

void TestSpeechOutput::stopAllMidSpeechLeavesNoLateEvents()
{
    m_speech->enqueue(1, unoDue, {});
    m_speech->enqueue(2, unoDue, {});
    m_speech->play(1);
    QVERIFY(waitUntilWritten(unoDueLength));
    m_primary->playTo(mark1At);
    QCOMPARE(m_bookmarks->size(), 1);

    m_speech->stopAll();
    const qsizetype bookmarksBefore = m_bookmarks->size();
    const qsizetype wordsBefore = m_words->size();
    QVERIFY(!m_primary->running); // the sound stops at once
    QVERIFY(!m_speech->isSpeaking());
    QCOMPARE(m_speech->mouthOpening(), 0.0);
    // The clock jumps past the remaining word and mark of utterance 1. The comparisons below show
    // that the stopped stream raises neither.
    m_primary->playTo(unoDueLength); // whatever the old stream's clock says now

    // Utterance 2 was dropped too: played now, it is unknown and ends at once, silently.
    m_speech->play(2);
    QTRY_COMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), QVariantList({2ull}));
    // No stream was opened for an utterance with nothing to play.
    QCOMPARE(m_primary->starts, 1);

    // A new utterance after the stop runs normally, and nothing of utterance 1 ever comes.
    m_speech->enqueue(3, unoDue, {});
    m_speech->play(3);
    QVERIFY(waitUntilWritten(unoDueLength));
    m_primary->playTo(unoDueLength);
    QCOMPARE(m_finished->size(), 2);
    QCOMPARE(m_finished->at(1), QVariantList({3ull}));
    for (qsizetype i = bookmarksBefore; i < m_bookmarks->size(); ++i)
        QCOMPARE(m_bookmarks->at(i).at(0).toULongLong(), 3ull);
    for (qsizetype i = wordsBefore; i < m_words->size(); ++i)
        QCOMPARE(m_words->at(i).at(0).toULongLong(), 3ull);
    // Exactly the two marks of utterance 3 were added.
    QCOMPARE(m_bookmarks->size(), bookmarksBefore + 2);
}

void TestSpeechOutput::stopAllStopsASynthesisWaitingForTheListener()
{
    // Two minutes of pauses: the synthesis must wait after about one.
    m_speech->enqueue(1, u"\\Pau=60000\\\\Pau=60000\\\\Mrk=1\\"_s, {});
    // Nothing has been played, so this also shows that synthesis begins with enqueue. The handler
    // then holds it back at the look-ahead limit.
    QTRY_VERIFY(m_synthesis->produced >= qint64(SpeechOutput::lookAheadSeconds) * rate);
    m_speech->stopAll();
    // The waiting handler must return false for the synthesis to end; stopped counts exactly that.
    QTRY_COMPARE(m_synthesis->stopped.load(), 1);
    QVERIFY(m_synthesis->produced < qint64(SpeechOutput::lookAheadSeconds + 1) * rate);
    QCOMPARE(m_bookmarks->size(), 0);
}

void TestSpeechOutput::synthesisRunsAheadOfPlaybackButNotTooFar()
{
    const qint64 lookAhead = qint64(SpeechOutput::lookAheadSeconds) * rate;
    // Three utterances of 40 s each, queued before any is played.
    for (quint64 id = 1; id <= 3; ++id)
        m_speech->enqueue(id, u"Ciao\\Pau=40000\\"_s, {});
    // The first utterance is 400 + 882000 samples, so reaching the limit takes part of the second:
    // the look-ahead is shared by the queue and not granted per utterance.
    QTRY_VERIFY2(m_synthesis->produced >= lookAhead,
                 qPrintable(QString::number(m_synthesis->produced)));
    QVERIFY(m_synthesis->produced < lookAhead + rate);

    // The listener hears 10 s of the first through a sink that holds a second: about 10 s
    // more are made.
    m_primaryCapacity = rate;
    m_speech->play(1);
    // Goes on in half-second steps, because the output holds one second: each step frees room that
    // must be refilled before the clock can move further. Moving 10 s at once would stop at the
    // samples written so far.
    for (qint64 heard = 0; heard <= 10 * rate; heard += rate / 2) {
        QTRY_VERIFY(m_primary->written.size() >= std::min<qint64>(heard, 10 * rate));
        m_primary->playTo(heard);
    }
    QTRY_VERIFY(m_synthesis->produced >= lookAhead + 10 * rate);
    QVERIFY(m_synthesis->produced < lookAhead + 11 * rate);
    // The synthesis was held back by waiting and not by breaking it off.
    QCOMPARE(m_synthesis->stopped.load(), 0);
}

void TestSpeechOutput::playbackStartsAsSoonAsTheFirstSoundExists()
{
    m_synthesis->hold();
    m_speech->enqueue(1, unoDue, {});
    m_speech->play(1);
    // The stream opens with play itself, although no sample exists yet.
    QVERIFY(m_primary && m_primary->running);
    QCOMPARE(m_primary->written.size(), 0);
    m_synthesis->release();
    QTRY_VERIFY(m_primary->written.size() > 0);
    QVERIFY(waitUntilWritten(unoDueLength));
    m_primary->playTo(unoDueLength);
    QCOMPARE(m_bookmarks->size(), 2);
    QCOMPARE(m_finished->size(), 1);
}

void TestSpeechOutput::playingALaterUtteranceDropsTheEarlierOnes()
{
    for (quint64 id = 1; id <= 3; ++id)
        m_speech->enqueue(id, unoDue, {});
    m_speech->play(2); // 1 was skipped by the caller
    QVERIFY(waitUntilWritten(unoDueLength));
    m_primary->playTo(mark1At);
    m_speech->play(3); // 2 is cut short
    // Starting utterance 3 empties what was recorded, so this wait counts its samples and not
    // those of utterance 2.
    QVERIFY(waitUntilWritten(unoDueLength));
    m_primary->playTo(unoDueLength);
    // Neither the skipped utterance nor the one cut short reports finished. The three bookmarks
    // are the first of utterance 2 and both of utterance 3.
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), QVariantList({3ull}));
    QCOMPARE(m_bookmarks->size(), 3);
    QCOMPARE(m_bookmarks->at(0), QVariantList({2ull, 1}));
    QCOMPARE(m_bookmarks->at(1), QVariantList({3ull, 1}));
    m_speech->play(1);
    QTRY_COMPARE(m_finished->size(), 2); // dropped: unknown by now
    QCOMPARE(m_bookmarks->size(), 3);
}

void TestSpeechOutput::anUnknownUtteranceFinishesAtOnce()
{
    m_speech->play(99);
    // The end is reported from the event loop and not from inside play, so a caller is not
    // re-entered while still in its call.
    QCOMPARE(m_finished->size(), 0);
    QTRY_COMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), QVariantList({99ull}));
}

void TestSpeechOutput::silentUtterancesFinishWhenTheirTimeHasPassed()
{
    // A closing remark's leading pause alone: 150 ms of silence, then the end.
    m_speech->enqueue(2, u"\\Pau=150\\"_s, {});
    m_speech->play(2);
    // 3307 samples, cut off in the same way as in the scripted synthesis; rounding up would put
    // the end one sample late.
    const qint64 length = 150 * rate / 1000;
    QVERIFY(waitUntilWritten(length));
    m_primary->playTo(length - 1);
    QCOMPARE(m_finished->size(), 0);
    m_primary->playTo(length);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_finished->at(0), QVariantList({2ull}));

    // An utterance without samples ends by itself, with no further movement of the clock.
    m_speech->enqueue(1, QString(), {});
    m_speech->play(1);
    QTRY_COMPARE(m_finished->size(), 2);
}

// A reading: each sentence is written out right behind the one playing, in the same stream, so
// the pause heard between them is the one synthesized, whatever the sink's latency.
void TestSpeechOutput::theFollowingUtteranceIsWrittenRightBehindInTheSameStream()
{
    const QString tre = u"Tre\\Mrk=3\\\\Pau=1000\\"_s;
    const qint64 treLength = 3 * samplesPerCharacter + rate;
    // Plays the next sentence from inside the finished signal, so the handover is done before
    // playTo returns and the checks after it see the second utterance playing.
    connect(m_speech, &SpeechOutput::finished, this, [this](quint64 id) {
        if (id == 1)
            m_speech->play(2);
    });
    m_speech->enqueue(1, unoDue, {});
    m_speech->enqueue(2, tre, {});
    m_speech->play(1);
    m_speech->setFollowing(2);
    // 44800 + 22350 = 67150 samples, written before the clock has moved at all.
    QTRY_VERIFY(m_primary->written.size() >= unoDueLength + treLength);
    // The second text begins at sample 44800 exactly, so no closing silence was put between the
    // two.
    QCOMPARE(m_primary->written.mid(unoDueLength, 3 * samplesPerCharacter),
             QList<qint16>(3 * samplesPerCharacter, loud));
    QCOMPARE(m_primary->written.at(unoDueLength - 1), qint16(0)); // the end of the pause

    m_primary->playTo(unoDueLength);
    QCOMPARE(m_finished->size(), 1);
    QVERIFY(m_speech->isSpeaking()); // the second, in the same stream
    QCOMPARE(m_primary->starts, 1);
    QVERIFY(m_primary->running);
    // Events of the second utterance are timed from its own start in the shared stream: its mark
    // falls at 44800 + 300 = 45100.
    m_primary->playTo(unoDueLength + 3 * samplesPerCharacter - 1);
    QCOMPARE(m_bookmarks->size(), 2);
    m_primary->playTo(unoDueLength + 3 * samplesPerCharacter);
    QCOMPARE(m_bookmarks->size(), 3);
    QCOMPARE(m_bookmarks->last(), QVariantList({2ull, 3}));
    m_primary->playTo(unoDueLength + treLength);
    QCOMPARE(m_finished->size(), 2);
    QCOMPARE(m_primary->starts, 1);
}

// Back, forward, a seek: the caller plays another sentence than the one written out behind.
// What was written is cut, and the sentence asked for starts a stream of its own.
void TestSpeechOutput::anotherUtteranceThanTheFollowingOneCutsWhatWasWritten()
{
    m_speech->enqueue(1, unoDue, {});
    m_speech->enqueue(2, unoDue, {});
    m_speech->enqueue(3, u"Ciao"_s, {});
    m_speech->play(1);
    m_speech->setFollowing(2);
    QTRY_VERIFY(m_primary->written.size() >= 2 * unoDueLength);
    m_primary->playTo(mark1At);
    m_speech->play(3);
    // The new stream is opened within play, so the samples of utterances 1 and 2 are gone from the
    // record before the next check.
    QCOMPARE(m_primary->starts, 2);
    QTRY_VERIFY(m_primary->written.size() >= 4 * samplesPerCharacter);
    QCOMPARE(m_primary->written.mid(0, 4 * samplesPerCharacter),
             QList<qint16>(4 * samplesPerCharacter, loud));
    m_primary->playTo(4 * samplesPerCharacter);
    QTRY_COMPARE(m_finished->size(), 1);
    // The first and second utterances were dropped and report no end.
    QCOMPARE(m_finished->at(0), QVariantList({3ull}));
}

// Between remarks the stream stays open with a little silence ahead of the listener; an
// utterance played meanwhile goes on in it. Once the silence has lasted its while, it closes.
void TestSpeechOutput::anIdleStreamGoesOnWithSilenceThenCloses()
{
    m_speech->enqueue(1, u"Ciao"_s, {});
    m_speech->play(1);
    const qint64 ciao = 4 * samplesPerCharacter;
    QTRY_VERIFY(m_primary->written.size() >= ciao + rate / 2);
    // 400 + 11025 = 11425. The clock stands at zero, so silence beyond the half second would show
    // here at once.
    QCOMPARE(m_primary->written.size(), ciao + rate / 2); // no more silence than that ahead
    m_primary->playTo(ciao);
    QCOMPARE(m_finished->size(), 1);

    m_primary->playTo(ciao + rate / 8);
    m_speech->enqueue(2, u"Ciao"_s, {});
    // Taken before play: the silence already written is not withdrawn, and the second utterance
    // begins behind it.
    const qint64 secondAt = m_primary->written.size();
    m_speech->play(2);
    QCOMPARE(m_primary->starts, 1);
    QTRY_VERIFY(m_primary->written.size() >= secondAt + ciao);
    QCOMPARE(m_primary->written.mid(secondAt, ciao), QList<qint16>(ciao, loud));
    m_primary->playTo(secondAt + ciao);
    QCOMPARE(m_finished->size(), 2);

    // The lingering time is counted from the end of the second utterance, so playing it has begun
    // the count anew.
    const qint64 lingerEnd = secondAt + ciao + qint64(SpeechOutput::lingerMs) * rate / 1000;
    // The upper bound lets the loop end even if the stream stays open, so that the check after it
    // fails instead of the test hanging.
    for (qint64 heard = secondAt + ciao; m_primary->running && heard <= lingerEnd + rate;
         heard += rate / 10) {
        // Nothing is written beyond the end of the lingering, so waiting for more than that would
        // time out.
        QTRY_VERIFY(m_primary->written.size() >= std::min(heard, lingerEnd));
        m_primary->playTo(heard);
    }
    QTRY_VERIFY(!m_primary->running);
    QCOMPARE(m_primary->written.size(), lingerEnd);
}

void TestSpeechOutput::aFailingOutputHandsOverToTheFallbackWhereItStopped()
{
    m_speech->enqueue(1, unoDue, {});
    m_speech->play(1);
    QVERIFY(waitUntilWritten(unoDueLength));
    // Copied, because the failed output and its record may not last beyond the failure.
    const QList<qint16> sound = m_primary->written;
    // Halfway through "Uno", so a fallback that began again from the start or skipped to the next
    // word would be noticed.
    const qint64 heard = 150;
    m_primary->playTo(heard);
    m_primary->fail();
    QVERIFY(m_fallback && m_fallback->running);
    QCOMPARE(m_fallback->written.mid(0, sound.size() - heard), sound.mid(heard));

    // The fallback's clock starts at zero while 150 samples have been heard already, so the mark
    // due at 300 comes at 150 there.
    m_fallback->playTo(mark1At - heard - 1);
    QCOMPARE(m_bookmarks->size(), 0);
    m_fallback->playTo(mark1At - heard);
    QCOMPARE(m_bookmarks->size(), 1);
    m_fallback->playTo(unoDueLength - heard);
    QCOMPARE(m_finished->size(), 1);

    // While the sound server is still gone, the next utterance stays on the fallback...
    m_primaryStarts = false;
    m_speech->enqueue(2, u"Ciao"_s, {});
    m_speech->play(2);
    // The output tried for it is gone again: only the fallback is there to write to.
    QVERIFY(m_fallback && m_fallback->running);
    QTRY_VERIFY(m_fallback->written.size() >= 4 * samplesPerCharacter);

    // ...and once it is back, the utterance after that is heard again, from its start.
    m_primaryStarts = true;
    m_speech->enqueue(3, u"Ciao"_s, {});
    m_speech->play(3);
    QVERIFY(m_primary && m_primary->running);
    QTRY_VERIFY(m_primary->written.size() >= 4 * samplesPerCharacter);
    m_primary->playTo(4 * samplesPerCharacter);
    QTRY_COMPARE(m_finished->size(), 2); // the second was dropped by play(3)
    QCOMPARE(m_finished->last().first().value<quint64>(), quint64(3));
}

void TestSpeechOutput::noDeviceAtAllPlaysOnTheFallback()
{
    delete m_bookmarks;
    delete m_words;
    delete m_finished;
    delete m_speech;
    m_primaryStarts = false;
    makeOutput(m_synthesis->function());
    m_speech->enqueue(1, unoDue, {});
    m_speech->play(1);
    QVERIFY(m_fallback && m_fallback->running);
    // Waits on the fallback directly, since waitUntilWritten looks at the primary.
    QTRY_VERIFY(m_fallback->written.size() >= unoDueLength);
    m_fallback->playTo(unoDueLength);
    QCOMPARE(m_bookmarks->size(), 2);
    QCOMPARE(m_finished->size(), 1);
}

void TestSpeechOutput::theMouthFollowsTheLoudness()
{
    QCOMPARE(m_speech->mouthOpening(), 0.0);
    m_speech->enqueue(1, unoDue, {});
    m_speech->play(1);
    QVERIFY(waitUntilWritten(unoDueLength));
    // Sample 150, in the middle of the loud text. The opening is read at the clock's position, not
    // from what was last written.
    m_primary->playTo(mark1At / 2);
    QVERIFY(m_speech->mouthOpening() > 0.5);
    m_primary->playTo(mark1At + rate / 2); // inside the pause
    QCOMPARE(m_speech->mouthOpening(), 0.0);
    m_primary->playTo(dueAt + samplesPerCharacter);
    QVERIFY(m_speech->mouthOpening() > 0.5);
    m_primary->playTo(unoDueLength);
    QCOMPARE(m_speech->mouthOpening(), 0.0);
}

void TestSpeechOutput::realSpeechBookmarksFallWhereTheWordsEnd()
{
    delete m_bookmarks;
    delete m_words;
    delete m_finished;
    delete m_speech;
    makeOutput(SpeechOutput::espeakSynthesis());
    m_speech->enqueue(5, unoDue, {});
    m_speech->play(5);
    // The script holds two pauses of a second, so more than two seconds of sound must come. The
    // first condition makes sure nothing has ended before listening starts.
    QTRY_VERIFY(m_finished->isEmpty() && m_primary->written.size() > 2 * rate);

    // Listen in steps of 5 ms and note where each bookmark came.
    QList<qint64> bookmarkAt;
    // 110 samples. A bookmark is noted at the step that brought it, so its recorded position is
    // less than one step late.
    const qint64 step = rate / 200;
    for (qint64 heard = 0; m_finished->isEmpty() && heard < 10 * rate; heard += step) {
        QTRY_VERIFY(m_primary->written.size() >= heard || !m_finished->isEmpty());
        m_primary->playTo(heard);
        while (bookmarkAt.size() < m_bookmarks->size())
            bookmarkAt.append(heard);
    }
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(bookmarkAt.size(), 2);
    const QList<qint16>& sound = m_primary->written;
    // The mean absolute amplitude of a range, end excluded. The range must not be empty, as its
    // length is the divisor.
    const auto level = [&sound](qint64 begin, qint64 end) {
        double sum = 0;
        for (qint64 i = begin; i < end; ++i)
            sum += std::abs(int(sound.at(i)));
        return sum / double(end - begin);
    };
    for (qint64 at : bookmarkAt) {
        // Speech just before, a second of silence just after.
        QVERIFY2(level(at - rate / 10, at) > 200, qPrintable(QString::number(at)));
        // Starts one step late and ends at nine tenths of the second, so the coarse position stays
        // within the pause and the next word is not touched.
        QCOMPARE(level(at + step, at + rate * 9 / 10), 0.0);
    }
    QCOMPARE(m_words->size(), 2);
    QCOMPARE(m_words->at(0), QVariantList({5ull, 0, 3}));
    QCOMPARE(m_words->at(1), QVariantList({5ull, 4, 3}));
}

void TestSpeechOutput::aNewPaceReachesTheSynthesisFromTheNextUtterance_data()
{
    QTest::addColumn<int>("rateStep");
    QTest::addColumn<int>("sentencePauseMs");
    QTest::addColumn<int>("expectedRate");  // of the character's 150 words per minute
    QTest::addColumn<int>("expectedPause"); // -1: the script's own pause
    // Tells whether the waiting utterances must be made anew. Step 0 with a pause of 1000 is the
    // pace in force from the start, so that row expects no new synthesis.
    QTest::addColumn<bool>("synthesizedAgain");

    QTest::newRow("slowest") << -2 << 1000 << 100 << -1 << true;
    QTest::newRow("slow") << -1 << 1000 << 125 << -1 << true;
    QTest::newRow("fast") << 1 << 1000 << 180 << -1 << true;
    QTest::newRow("fastest, long pause") << 2 << 2000 << 210 << 2000 << true;
    QTest::newRow("short pause only") << 0 << 250 << 150 << 250 << true;
    QTest::newRow("the same pace") << 0 << 1000 << 150 << -1 << false;
}

void TestSpeechOutput::aNewPaceReachesTheSynthesisFromTheNextUtterance()
{
    QFETCH(int, rateStep);
    QFETCH(int, sentencePauseMs);
    QFETCH(int, expectedRate);
    QFETCH(int, expectedPause);
    QFETCH(bool, synthesizedAgain);

    // Shared with the synthesis thread, which may outlive this function's frame.
    struct Calls
    {
        std::mutex lock;
        QList<std::pair<QString, VoiceSettings>> made;
        // Takes the lock itself and must not be called while the lock is held, since std::mutex
        // cannot be locked twice by one thread.
        qsizetype size()
        {
            const std::lock_guard guard(lock);
            return made.size();
        }
    };
    const auto calls = std::make_shared<Calls>();
    const SpeechSynthesis scripted = m_synthesis->function();
    delete m_bookmarks;
    delete m_words;
    delete m_finished;
    delete m_speech;
    makeOutput([calls, scripted](const QString& text, const VoiceSettings& voice,
                                 const EspeakSynthesizer::ChunkHandler& handler) {
        {
            const std::lock_guard guard(calls->lock);
            calls->made.append({text, voice});
        }
        // Runs outside the lock: this call lasts as long as the synthesis does, and size() would
        // be blocked meanwhile.
        return scripted(text, voice, handler);
    });

    VoiceSettings own;
    own.rate = 150;
    const QString sentences[] = {u"Uno\\Mrk=1\\\\Pau=1000\\"_s, u"Due\\Mrk=2\\\\Pau=1000\\"_s,
                                 u"Tre\\Mrk=3\\\\Pau=1000\\"_s};
    for (quint64 id = 1; id <= 3; ++id)
        m_speech->enqueue(id, sentences[id - 1], own);
    m_speech->play(1);
    // All three are made ahead while the first is heard.
    QTRY_COMPARE(calls->size(), 3);
    // 3 × 22350 = 67050 samples, so all three have been made in full before the pace changes.
    QTRY_COMPARE(m_synthesis->produced.load(), 3 * (3 * samplesPerCharacter + rate));
    // Puts the listener a third of the way into "Uno", so the first utterance is being heard when
    // the new pace arrives.
    m_primary->playTo(samplesPerCharacter);

    m_speech->setPace({.rateStep = rateStep, .sentencePauseMs = sentencePauseMs});
    if (!synthesizedAgain) {
        // Something that must not happen cannot be waited for, so a synthesis wrongly begun again
        // gets a short time to show itself.
        QTest::qWait(50);
        QCOMPARE(calls->size(), 3);
        return;
    }
    // The first goes on as it began; the two waiting are made again at the new pace.
    QTRY_COMPARE(calls->size(), 5);
    // Held to the end of the test while the list is read by reference.
    const std::lock_guard guard(calls->lock);
    const auto& made = calls->made;
    for (qsizetype i = 0; i < 3; ++i) {
        QCOMPARE(made.at(i).second.rate, 150);
        QCOMPARE(made.at(i).second.sentencePauseMs, -1);
    }
    QCOMPARE(made.at(3).first, sentences[1]);
    QCOMPARE(made.at(4).first, sentences[2]);
    for (qsizetype i = 3; i < 5; ++i) {
        QCOMPARE(made.at(i).second.rate, expectedRate);
        QCOMPARE(made.at(i).second.sentencePauseMs, expectedPause);
        // A change of pace must leave the character's other voice settings as they were; the pitch
        // stands for them here.
        QCOMPARE(made.at(i).second.pitch, own.pitch);
    }
}

QTEST_MAIN(TestSpeechOutput)
#include "tst_speechoutput.moc"
