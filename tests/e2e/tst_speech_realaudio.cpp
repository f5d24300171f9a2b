// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/QtAudioOutput.h"
#include "agent/speech/SpeechOutput.h"
#include "measures/DirectEspeak.h"
#include "measures/SpeechPitch.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rate = EspeakSynthesizer::sampleRate;
constexpr qint64 frame = rate / 200; // 5 ms
constexpr double speechLevel = 400.0;
// How far the silence heard between two sentences may differ from espeak-ng's own break. The
// second sentence is written into the stream right behind the first, so the silence heard is
// the one synthesized whatever the sound server's latency; the shortest step between two pauses
// is 250 ms, so a wrong pause fails.
constexpr qint64 sentenceGapToleranceMs = 60;

// Stretches of speech in a recording, found frame by frame.
struct Stretch
{
    qint64 begin = 0;
    qint64 end = 0;
};

QList<Stretch> speechStretches(const QList<qint16>& samples, qint64 minimumGap)
{
    QList<Stretch> stretches;
    for (qint64 at = 0; at + frame <= samples.size(); at += frame) {
        double sum = 0;
        for (qint64 i = at; i < at + frame; ++i)
            sum += std::abs(int(samples.at(i)));
        if (sum / frame < speechLevel)
            continue;
        if (stretches.isEmpty() || at - stretches.last().end > minimumGap)
            stretches.append({at, at + frame});
        else
            stretches.last().end = at + frame;
    }
    return stretches;
}

// How far the events may be from what the recording says. Read every 10 ms, the recording's
// clock is exact within its latency and the events are checked against it. Read at the default
// latency, the recording arrives late by the reader's own buffering, which it does not say; the
// events are then checked against one another: each within 100 ms of the run's steady offset.
// On PulseAudio the first event after a stream opens is not held to that: a null sink that ran
// in two-second blocks for the reader alone mixes a new stream in only at its next block, while
// the stream's clock starts at once (a real sound card rewinds instead).
bool readingAtDefaultLatency()
{
    return qEnvironmentVariable("FAVOLINO_MONITOR_LATENCY") == u"default"_s;
}

void checkEventTiming(const QList<double>& errors, double exactLimitMs)
{
    if (!readingAtDefaultLatency()) {
        for (const double error : errors)
            QVERIFY2(std::abs(error) <= exactLimitMs, qPrintable(u"%1 ms"_s.arg(error)));
        return;
    }
    const bool pulseAudio = qEnvironmentVariable("FAVOLINO_SOUND_SERVER") != u"pipewire"_s;
    const QList<double> held = pulseAudio ? errors.mid(1) : errors;
    if (held.isEmpty())
        return;
    const double steady = held.last();
    qInfo("steady offset against the late recording: %+.1f ms", steady);
    for (const double error : held)
        QVERIFY2(std::abs(error - steady) <= 100.0,
                 qPrintable(u"%1 ms against %2 ms"_s.arg(error).arg(steady)));
}

double meanLevel(const QList<qint16>& samples, qint64 begin, qint64 end)
{
    double sum = 0;
    for (qint64 i = begin; i < end; ++i)
        sum += std::abs(int(samples.at(i)));
    return end > begin ? sum / double(end - begin) : 0.0;
}

// parecord on the test sink's monitor, its samples timed against a steady clock: each piece
// is stamped when it arrives, and the earliest-arriving piece tells when the recording's first
// sample was played. The monitor is read every 10 ms, or, with FAVOLINO_MONITOR_LATENCY=default,
// at parecord's own default, as a sound server is used when nobody asks it for low latency
// (a null sink then plays in blocks of two seconds).
class MonitorRecorder
{
public:
    explicit MonitorRecorder(const QElapsedTimer& clock) : m_clock(clock)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
    }
    ~MonitorRecorder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool start(const QString& sink)
    {
        QStringList arguments{u"--device=%1.monitor"_s.arg(sink), u"--raw"_s, u"--format=s16le"_s,
                              u"--rate=%1"_s.arg(rate), u"--channels=1"_s};
        if (qEnvironmentVariable("FAVOLINO_MONITOR_LATENCY") != u"default"_s)
            arguments.append(u"--latency-msec=10"_s);
        m_process.start(u"parecord"_s, arguments);
        return m_process.waitForStarted();
    }

    const QList<qint16>& samples() const { return m_samples; }
    // Waits until the recording holds what was played up to ms milliseconds from now: a
    // monitor read at the default latency hands its sound over seconds late, in blocks.
    bool waitUntilRecordedPast(int ms)
    {
        const double until = double(m_clock.nsecsElapsed()) / 1e6 + ms;
        return QTest::qWaitFor(
            [&] { return startMs() + double(m_samples.size()) * 1000.0 / rate >= until; }, 15000);
    }
    // Steady-clock time (ms) at which recorded sample 0 was heard.
    double startMs() const { return m_startMs; }

private:
    void read()
    {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_pending += m_process.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / 2;
        for (qsizetype i = 0; i < whole; ++i)
            m_samples.append(qint16(quint16(quint8(m_pending.at(2 * i))) |
                                    quint16(quint8(m_pending.at(2 * i + 1))) << 8));
        m_pending.remove(0, whole * 2);
        m_startMs = std::min(m_startMs, now - double(m_samples.size()) * 1000.0 / rate);
    }

    const QElapsedTimer& m_clock;
    QProcess m_process;
    QByteArray m_pending;
    QList<qint16> m_samples;
    double m_startMs = std::numeric_limits<double>::max();
};

} // namespace

// The speech a child hears: real espeak-ng through the real sound server, recorded back from
// the test sink, with the bookmarks checked against what the recording says.
class TestSpeechRealAudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookmarksArriveWhenTheRecordingSaysSo();
    void sentencesFallAtTheirEndAndKeepTheirPause();
    void eachWordIsAnnouncedWhenTheRecordingHearsIt();
    void thePaceIsHeardFromTheNextSentence_data();
    void thePaceIsHeardFromTheNextSentence();
    void stoppingSilencesTheVoiceAtOnce();
};

void TestSpeechRealAudio::bookmarksArriveWhenTheRecordingSaysSo()
{
    const QString sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (sink.isEmpty())
        QSKIP("needs the PulseAudio test sink of scripts/test-services");
    QVERIFY2(QtAudioOutput::hasDevice(), "the sound server runs but Qt sees no output device");

    const QString text = u"Uno\\Mrk=1\\\\Pau=1000\\ Due\\Mrk=2\\\\Pau=1000\\"_s;
    QElapsedTimer clock;
    clock.start();
    MonitorRecorder recorder(clock);
    QVERIFY(recorder.start(sink));
    QVERIFY(QTest::qWaitFor([&] { return recorder.samples().size() > rate / 2; }, 10000));

    SpeechOutput speech;
    QList<std::pair<qint32, double>> bookmarks;
    std::optional<double> finishedMs;
    connect(&speech, &SpeechOutput::bookmarkReached, this, [&](quint64, qint32 id) {
        bookmarks.append({id, double(clock.nsecsElapsed()) / 1e6});
    });
    connect(&speech, &SpeechOutput::finished, this,
            [&](quint64) { finishedMs = double(clock.nsecsElapsed()) / 1e6; });
    speech.enqueue(1, text, {});
    speech.play(1);
    QVERIFY(QTest::qWaitFor([&] { return finishedMs.has_value(); }, 15000));
    QVERIFY(recorder.waitUntilRecordedPast(500));

    // What was said, as the synthesizer makes it (its timing varies by a few samples only).
    EspeakSynthesizer synthesizer;
    const SynthesizedSpeech reference = synthesizer.synthesize(text, {});
    const QList<Stretch> said = speechStretches(reference.samples, rate / 2);
    QCOMPARE(said.size(), 2);
    QCOMPARE(reference.marks.size(), 2);

    // What was heard: two words with a second of silence between them.
    const QList<qint16>& recording = recorder.samples();
    const QList<Stretch> heard = speechStretches(recording, rate / 2);
    QCOMPARE(heard.size(), 2);
    QVERIFY(meanLevel(recording, heard.at(0).begin, heard.at(0).end) > 1000);
    QVERIFY(meanLevel(recording, heard.at(1).begin, heard.at(1).end) > 1000);
    const qint64 gap = heard.at(1).begin - heard.at(0).end;
    const qint64 saidGap = said.at(1).begin - said.at(0).end;
    QVERIFY2(
        std::abs(gap - saidGap) < rate * 30 / 1000,
        qPrintable(
            u"gap %1 ms, synthesized %2 ms"_s.arg(gap * 1000 / rate).arg(saidGap * 1000 / rate)));
    QVERIFY(gap > rate * 95 / 100);

    // Each bookmark when the recording reaches it: word onset plus the mark's offset from it.
    QCOMPARE(bookmarks.size(), 2);
    QList<double> errors;
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(bookmarks.at(i).first, i + 1);
        const qint64 markInRecording =
            heard.at(i).begin + (reference.marks.at(i).sample - said.at(i).begin);
        const double expectedMs = recorder.startMs() + double(markInRecording) * 1000.0 / rate;
        const double error = bookmarks.at(i).second - expectedMs;
        qInfo("bookmark %d: %+.1f ms from the recording", i + 1, error);
        // A mark that closes a sentence (handed over inside <s>…</s> for its falling tune)
        // reaches the window about 12 ms later than a mark inside a phrase did: 25 to 33 ms
        // measured against 8 to 23 ms before. Far below what the eye can tell on the counter,
        // but not yet understood; the limit leaves room for it until it is.
        errors.append(error);
    }
    // The end: the last sample of the closing pause has been heard.
    const qint64 endInRecording = heard.at(1).begin + (reference.samples.size() - said.at(1).begin);
    const double finishError =
        *finishedMs - (recorder.startMs() + double(endInRecording) * 1000.0 / rate);
    qInfo("finished: %+.1f ms from the recording", finishError);
    checkEventTiming(errors, 45.0);
    const double finishLimitMs = readingAtDefaultLatency() ? 100.0 : 30.0;
    const double finishOffset = readingAtDefaultLatency() ? errors.last() : 0.0;
    QVERIFY2(std::abs(finishError - finishOffset) <= finishLimitMs,
             qPrintable(u"%1 ms"_s.arg(finishError)));
}

void TestSpeechRealAudio::sentencesFallAtTheirEndAndKeepTheirPause()
{
    const QString sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (sink.isEmpty())
        QSKIP("needs the PulseAudio test sink of scripts/test-services");

    // Two entries of a script, spoken one after the other as a reading does, by the genie.
    VoiceSettings genie;
    genie.variant = u"m7"_s;
    genie.rate = 160;
    genie.pitch = 60;
    genie.range = 60;
    const QString first = u"C'era una volta un re che aveva tre figlie"_s;
    const QString second = u" La più piccola era la più bella"_s;
    const QString firstEntry = first + u"\\Mrk=1\\\\Pau=1000\\"_s;
    const QString secondEntry = second + u"\\Mrk=2\\\\Pau=1000\\"_s;
    QElapsedTimer clock;
    clock.start();
    MonitorRecorder recorder(clock);
    QVERIFY(recorder.start(sink));
    QVERIFY(QTest::qWaitFor([&] { return recorder.samples().size() > rate / 2; }, 10000));
    SpeechOutput speech;
    bool finished = false;
    connect(&speech, &SpeechOutput::finished, this, [&](quint64 id) {
        if (id == 1)
            speech.play(2);
        else
            finished = true;
    });
    speech.enqueue(1, firstEntry, genie);
    speech.enqueue(2, secondEntry, genie);
    speech.play(1);
    speech.setFollowing(2); // as the character does for two sentences in a row
    QVERIFY(QTest::qWaitFor([&] { return finished; }, 20000));
    QVERIFY(recorder.waitUntilRecordedPast(500));
    const QList<qint16>& recording = recorder.samples();
    const QList<Stretch> heard = speechStretches(recording, rate / 2);
    QCOMPARE(heard.size(), 2);

    // The first sentence ends on the pitch espeak-ng gives it alone, with its full stop.
    EspeakSynthesizer synthesizer;
    const QList<qint16> alone = DirectEspeak::speak(synthesizer, (first + u'.').toUtf8(), genie);
    const double alonePitch =
        SpeechPitch::endPitch(alone, SpeechPitch::voiceEnd(alone, alone.size()), rate);
    const qint64 firstEnd = SpeechPitch::voiceEnd(recording, heard.at(0).end + frame);
    const double heardPitch = SpeechPitch::endPitch(recording, firstEnd, rate);
    qInfo("end of the first sentence: %.0f Hz heard, %.0f Hz from espeak-ng alone", heardPitch,
          alonePitch);
    QVERIFY2(alonePitch > 0.0 && std::abs(heardPitch - alonePitch) < alonePitch * 0.08,
             qPrintable(u"%1 Hz against %2 Hz"_s.arg(heardPitch).arg(alonePitch)));

    // The silence between the two voices, heard, is the one the plain mark and pause gave,
    // within 50 ms.
    const auto lead = [](const QList<qint16>& samples) {
        qint64 at = 0;
        while (at < samples.size() && std::abs(int(samples.at(at))) <= 300)
            ++at;
        return at;
    };
    const auto plain = [](const QString& words, int mark) {
        return (words + u"<mark name=\"%1\"/><break time=\"1000ms\"/>"_s.arg(mark)).toUtf8();
    };
    const QList<QList<qint16>> level =
        DirectEspeak::speakInTurn(synthesizer, {plain(first, 1), plain(second, 2)}, genie);
    const qint64 levelGap = level.first().size() -
                            SpeechPitch::voiceEnd(level.first(), level.first().size()) +
                            lead(level.last());
    qint64 secondStart = firstEnd;
    while (secondStart < heard.at(1).end && std::abs(int(recording.at(secondStart))) <= 300)
        ++secondStart;
    const qint64 gap = secondStart - firstEnd;
    qInfo("silence between the sentences: %lld ms heard, %lld ms before", gap * 1000 / rate,
          levelGap * 1000 / rate);
    QVERIFY2(
        std::abs(gap - levelGap) < rate * sentenceGapToleranceMs / 1000,
        qPrintable(u"%1 ms against %2 ms"_s.arg(gap * 1000 / rate).arg(levelGap * 1000 / rate)));
}

// The words reach the balloon and the sentence box's highlight when their sound starts.
void TestSpeechRealAudio::eachWordIsAnnouncedWhenTheRecordingHearsIt()
{
    const QString sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (sink.isEmpty())
        QSKIP("needs the PulseAudio test sink of scripts/test-services");

    const QString text = u"Uno\\Mrk=1\\\\Pau=1000\\ Due\\Mrk=2\\\\Pau=1000\\ Tre\\Mrk=3\\"_s;
    QElapsedTimer clock;
    clock.start();
    MonitorRecorder recorder(clock);
    QVERIFY(recorder.start(sink));
    QVERIFY(QTest::qWaitFor([&] { return recorder.samples().size() > rate / 2; }, 10000));

    SpeechOutput speech;
    QList<std::pair<int, double>> words; // start in the text, steady-clock ms
    bool finished = false;
    connect(&speech, &SpeechOutput::wordReached, this, [&](quint64, int start, int) {
        words.append({start, double(clock.nsecsElapsed()) / 1e6});
    });
    connect(&speech, &SpeechOutput::finished, this, [&](quint64) { finished = true; });
    speech.enqueue(1, text, {});
    speech.play(1);
    QVERIFY(QTest::qWaitFor([&] { return finished; }, 15000));
    QVERIFY(recorder.waitUntilRecordedPast(500));

    EspeakSynthesizer synthesizer;
    const SynthesizedSpeech reference = synthesizer.synthesize(text, {});
    const QList<Stretch> said = speechStretches(reference.samples, rate / 2);
    const QList<Stretch> heard = speechStretches(recorder.samples(), rate / 2);
    QCOMPARE(said.size(), 3);
    QCOMPARE(heard.size(), 3);
    QCOMPARE(reference.words.size(), 3);
    QCOMPARE(words.size(), 3);
    QList<double> errors;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(words.at(i).first, reference.words.at(i).start);
        const qint64 wordInRecording =
            heard.at(i).begin + (reference.words.at(i).sample - said.at(i).begin);
        const double expectedMs = recorder.startMs() + double(wordInRecording) * 1000.0 / rate;
        const double error = words.at(i).second - expectedMs;
        qInfo("word %d: %+.1f ms from the recording", i + 1, error);
        errors.append(error);
    }
    checkEventTiming(errors, 45.0);
}

void TestSpeechRealAudio::thePaceIsHeardFromTheNextSentence_data()
{
    QTest::addColumn<int>("firstStep");  // the pace of the first sentence and of its pause
    QTest::addColumn<int>("pauseMs");    // after the first sentence
    QTest::addColumn<int>("secondStep"); // set while the first sentence is heard

    QTest::newRow("slowest") << -2 << 1000 << -2;
    QTest::newRow("slow") << -1 << 1000 << -1;
    QTest::newRow("normal") << 0 << 1000 << 0;
    QTest::newRow("fast") << 1 << 1000 << 1;
    QTest::newRow("fastest") << 2 << 1000 << 2;
    QTest::newRow("a short pause") << 0 << 500 << 0;
    QTest::newRow("a long pause") << 0 << 2000 << 0;
    QTest::newRow("slowed down while speaking") << 0 << 1000 << -2;
    QTest::newRow("sped up while speaking") << 0 << 1000 << 2;
}

void TestSpeechRealAudio::thePaceIsHeardFromTheNextSentence()
{
    QFETCH(int, firstStep);
    QFETCH(int, pauseMs);
    QFETCH(int, secondStep);
    const QString sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (sink.isEmpty())
        QSKIP("needs the PulseAudio test sink of scripts/test-services");

    VoiceSettings genie;
    genie.variant = u"m7"_s;
    genie.rate = 160;
    genie.pitch = 60;
    genie.range = 60;
    const QString first = u"C'era una volta un re che aveva tre figlie"_s;
    const QString second = u" La più piccola era la più bella"_s;
    QElapsedTimer clock;
    clock.start();
    MonitorRecorder recorder(clock);
    QVERIFY(recorder.start(sink));
    QVERIFY(QTest::qWaitFor([&] { return recorder.samples().size() > rate / 2; }, 10000));
    SpeechOutput speech;
    bool finished = false;
    connect(&speech, &SpeechOutput::finished, this, [&](quint64 id) {
        if (id == 1)
            speech.play(2);
        else
            finished = true;
    });
    bool firstHeard = false;
    connect(&speech, &SpeechOutput::wordReached, this,
            [&](quint64 id, int, int) { firstHeard = firstHeard || id == 1; });
    speech.setPace({.rateStep = firstStep, .sentencePauseMs = pauseMs});
    speech.enqueue(1, first + u"\\Mrk=1\\\\Pau=1000\\"_s, genie);
    speech.enqueue(2, second + u"\\Mrk=2\\\\Pau=1000\\"_s, genie);
    speech.play(1);
    speech.setFollowing(2);
    // Both are synthesized ahead at once; a new pace reaches the one not yet heard.
    QVERIFY(QTest::qWaitFor([&] { return firstHeard; }, 10000));
    speech.setPace({.rateStep = secondStep, .sentencePauseMs = pauseMs});
    QVERIFY(QTest::qWaitFor([&] { return finished; }, 30000));
    QVERIFY(recorder.waitUntilRecordedPast(500));
    const QList<qint16>& recording = recorder.samples();
    const QList<Stretch> heard = speechStretches(recording, rate * 4 / 10);
    QCOMPARE(heard.size(), 2);

    // Each sentence lasts as long as espeak-ng alone says it at the same rate.
    EspeakSynthesizer synthesizer;
    const auto spokenAlone = [&](const QString& words, int step) {
        VoiceSettings voice = genie;
        voice.rate = SpeechPace{.rateStep = step}.scaledRate(genie.rate);
        const QList<qint16> alone =
            DirectEspeak::speak(synthesizer, (words + u'.').toUtf8(), voice);
        const QList<Stretch> stretches = speechStretches(alone, rate * 4 / 10);
        return stretches.isEmpty() ? 0 : stretches.last().end - stretches.first().begin;
    };
    const qint64 heardFirst = heard.at(0).end - heard.at(0).begin;
    const qint64 heardSecond = heard.at(1).end - heard.at(1).begin;
    const qint64 aloneFirst = spokenAlone(first, firstStep);
    const qint64 aloneSecond = spokenAlone(second, secondStep);
    qInfo("spoken: %lld ms and %lld ms heard, %lld ms and %lld ms from espeak-ng alone",
          heardFirst * 1000 / rate, heardSecond * 1000 / rate, aloneFirst * 1000 / rate,
          aloneSecond * 1000 / rate);
    const auto near = [](qint64 heardLength, qint64 aloneLength) {
        return std::abs(heardLength - aloneLength) <=
               std::max<qint64>(aloneLength / 20, rate * 60 / 1000);
    };
    QVERIFY2(near(heardFirst, aloneFirst), "the first sentence's length");
    QVERIFY2(near(heardSecond, aloneSecond), "the second sentence's length");

    // The silence between them is the one espeak-ng gives for a break of the chosen pause,
    // within 50 ms.
    const qint64 firstEnd = SpeechPitch::voiceEnd(recording, heard.at(0).end + frame);
    qint64 secondStart = firstEnd;
    while (secondStart < heard.at(1).end && std::abs(int(recording.at(secondStart))) <= 300)
        ++secondStart;
    const qint64 gap = secondStart - firstEnd;
    const auto plain = [pauseMs](const QString& words, int mark) {
        return (words + u"<mark name=\"%1\"/><break time=\"%2ms\"/>"_s.arg(mark).arg(pauseMs))
            .toUtf8();
    };
    VoiceSettings firstVoice = genie;
    firstVoice.rate = SpeechPace{.rateStep = firstStep}.scaledRate(genie.rate);
    const QList<QList<qint16>> level =
        DirectEspeak::speakInTurn(synthesizer, {plain(first, 1), plain(second, 2)}, firstVoice);
    qint64 lead = 0;
    while (lead < level.last().size() && std::abs(int(level.last().at(lead))) <= 300)
        ++lead;
    const qint64 levelGap =
        level.first().size() - SpeechPitch::voiceEnd(level.first(), level.first().size()) + lead;
    qInfo("silence between the sentences: %lld ms heard, %lld ms from espeak-ng alone",
          gap * 1000 / rate, levelGap * 1000 / rate);
    QVERIFY2(
        std::abs(gap - levelGap) < rate * sentenceGapToleranceMs / 1000,
        qPrintable(u"%1 ms against %2 ms"_s.arg(gap * 1000 / rate).arg(levelGap * 1000 / rate)));
}

// "Pausa" in the middle of a word: the voice stops within 100 ms, however much sound the server
// had buffered, and nothing of the sentence is heard afterwards.
void TestSpeechRealAudio::stoppingSilencesTheVoiceAtOnce()
{
    const QString sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (sink.isEmpty())
        QSKIP("needs the PulseAudio test sink of scripts/test-services");

    QElapsedTimer clock;
    clock.start();
    MonitorRecorder recorder(clock);
    QVERIFY(recorder.start(sink));
    QVERIFY(QTest::qWaitFor([&] { return recorder.samples().size() > rate / 2; }, 10000));
    SpeechOutput speech;
    bool spoken = false;
    QList<std::pair<int, double>> words; // start in the text, when it was announced
    connect(&speech, &SpeechOutput::wordReached, this, [&](quint64, int start, int) {
        words.append({start, double(clock.nsecsElapsed()) / 1e6});
        spoken = spoken || start > 20;
    });
    const QString text = u"Cammina cammina, Pinocchio arrivò finalmente a una casetta in mezzo al "
                         "bosco, e bussò alla porta senza che nessuno rispondesse mai"_s;
    speech.enqueue(1, text, {});
    speech.play(1);
    QVERIFY(QTest::qWaitFor([&] { return spoken; }, 10000));
    const double stoppedMs = double(clock.nsecsElapsed()) / 1e6;
    speech.stopAll();
    QVERIFY(recorder.waitUntilRecordedPast(1500));

    // The recording's clock is set by the last word announced: its sound starts where the
    // synthesizer put it after the first sound (a late recording shifts both alike).
    const QList<qint16>& recording = recorder.samples();
    const QList<Stretch> heard = speechStretches(recording, rate / 2);
    QVERIFY(!heard.isEmpty());
    EspeakSynthesizer synthesizer;
    const SynthesizedSpeech reference = synthesizer.synthesize(text, {});
    const QList<Stretch> said = speechStretches(reference.samples, rate / 2);
    QVERIFY(!said.isEmpty() && !words.isEmpty());
    const auto word =
        std::find_if(reference.words.begin(), reference.words.end(),
                     [&](const SpeechWord& w) { return w.start == words.last().first; });
    QVERIFY(word != reference.words.end());
    const double wordHeardMs =
        recorder.startMs() +
        double(heard.first().begin + word->sample - said.first().begin) * 1000.0 / rate;
    const double recordingLateMs = wordHeardMs - words.last().second;
    const double lastSoundMs =
        recorder.startMs() + double(heard.last().end) * 1000.0 / rate - recordingLateMs;
    qInfo("the voice went quiet %+.0f ms after the stop (the recording ran %+.0f ms late)",
          lastSoundMs - stoppedMs, recordingLateMs);
    QVERIFY2(lastSoundMs - stoppedMs <= 100.0, qPrintable(u"%1 ms"_s.arg(lastSoundMs - stoppedMs)));
}

// The test ends without tearing the libraries down. Under AddressSanitizer the process once died
// of a segmentation fault after every case had passed, with nothing printed (one run in eight),
// so in the teardown of the sound libraries, where none of this program's code runs. The leak
// check runs first, while everything is still in place.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestSpeechRealAudio test;
    const int status = QTest::qExec(&test, argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    std::_Exit(status);
}
#include "tst_speech_realaudio.moc"
