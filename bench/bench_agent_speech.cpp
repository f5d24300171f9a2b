// SPDX-License-Identifier: GPL-3.0-or-later
// Speech figures: how fast espeak-ng speaks compared with real time (per voice), and how soon
// after play() the first sample of a sentence reaches the audio sink, both when the sentence
// was queued ahead (as the character does) and when it is played the moment it is queued.
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/QtAudioOutput.h"
#include "agent/speech/SilentAudioOutput.h"
#include "agent/speech/SpeechOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Registered benchmarks measure synthesis alone, without a sink; main then measures latency by
// sending sentences one at a time through a new SpeechOutput. For that, playLatency wraps the sink
// in a TimedOutput, which writes the moments of the first start and the first accepted sample into
// variables of playLatency, against a clock they share. reportLatencies repeats this over the
// story's sentences and prints medians. Both halves take their text from here, and it is never
// empty, which the medians rely on.
QStringList storySentences()
{
    QFile file(QStringLiteral(FAVOLINO_TESTDATA_DIR) +
               u"/texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s);
    QStringList sentences;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& piece : QString::fromUtf8(file.readAll()).split(u'.')) {
            const QString sentence = piece.simplified();
            // Drops scraps such as the empty pieces that a row of full stops leaves; a sentence
            // needs at least 21 characters.
            if (sentence.size() > 20)
                sentences.append(sentence);
        }
    }
    if (sentences.isEmpty())
        sentences.append(u"C'era una volta un orco che viveva in un castello in cima al monte"_s);
    return sentences;
}

// The synthesizer and the text are prepared outside the timed loop. Fewer than 20 sentences are
// accepted, since mid takes what there is.
void synthesisSpeed(benchmark::State& state, const QString& variant)
{
    EspeakSynthesizer synthesizer;
    VoiceSettings voice;
    voice.variant = variant;
    const QString text = storySentences().mid(0, 20).join(u"\\Mrk=1\\\\Pau=1000\\"_s);
    qint64 samples = 0;
    for (auto _ : state) {
        const SynthesizedSpeech speech = synthesizer.synthesize(text, voice);
        samples += speech.samples.size();
        benchmark::DoNotOptimize(speech.samples.constData());
    }
    // The samples of all iterations become seconds of audio, and kIsRate divides them by the
    // elapsed time: 10 iterations of 60 s of audio in 3 s give 200.
    state.counters["audio_s_per_s"] = benchmark::Counter(
        double(samples) / EspeakSynthesizer::sampleRate, benchmark::Counter::kIsRate);
}

// Wraps the real output and notes when the first sample is handed to it.
class TimedOutput : public AudioOutput
{
public:
    // Takes ownership of the inner output but merely refers to the clock and the two results,
    // which must therefore outlive it.
    TimedOutput(std::unique_ptr<AudioOutput> inner, const QElapsedTimer& clock,
                std::optional<qint64>* firstWriteNs, std::optional<qint64>* startedNs)
        : m_inner(std::move(inner)), m_clock(clock), m_firstWriteNs(firstWriteNs),
          m_startedNs(startedNs)
    {
        connect(m_inner.get(), &AudioOutput::failed, this, &AudioOutput::failed);
    }
    bool start(int sampleRate) override
    {
        const bool started = m_inner->start(sampleRate);
        // Noted after the inner start returns, so the time to open the stream is included. A later
        // start leaves the first value alone.
        if (!m_startedNs->has_value())
            *m_startedNs = m_clock.nsecsElapsed();
        return started;
    }
    qint64 write(const qint16* samples, qint64 count) override
    {
        const qint64 taken = m_inner->write(samples, count);
        // A sink may take nothing when it has no room, so only a write that really took samples
        // counts as the first.
        if (taken > 0 && !m_firstWriteNs->has_value())
            *m_firstWriteNs = m_clock.nsecsElapsed();
        return taken;
    }
    qint64 playedSamples() const override { return m_inner->playedSamples(); }
    void stop() override { m_inner->stop(); }

private:
    std::unique_ptr<AudioOutput> m_inner;
    const QElapsedTimer& m_clock;
    std::optional<qint64>* m_firstWriteNs;
    std::optional<qint64>* m_startedNs;
};

// Both times count from the call to play(), not from the creation of the output. streamOpenMs
// stays 0 if no start was noted.
struct Latency
{
    double firstSampleMs = 0;
    double streamOpenMs = 0;
};

// One sentence through a fresh speech output; queuedAheadMs < 0 plays it the moment it is queued.
Latency playLatency(const QString& sentence, int queuedAheadMs, bool realSound)
{
    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> firstWriteNs;
    std::optional<qint64> startedNs;
    const auto make = [&](bool real) {
        // real is copied because the parameter is gone once make returns; the clock and the
        // results are taken by reference and live until playLatency ends.
        return [&, real]() -> std::unique_ptr<AudioOutput> {
            std::unique_ptr<AudioOutput> inner;
            if (real)
                inner = std::make_unique<QtAudioOutput>();
            else
                inner = std::make_unique<SilentAudioOutput>();
            return std::make_unique<TimedOutput>(std::move(inner), clock, &firstWriteNs,
                                                 &startedNs);
        };
    };
    SpeechOutput speech(make(realSound), make(false));
    bool finished = false;
    QObject::connect(&speech, &SpeechOutput::finished, [&finished] { finished = true; });
    speech.enqueue(1, sentence + u"\\Mrk=1\\"_s, {});
    // The wait runs an event loop so that the speech output can go on preparing the sentence. With
    // -1 there is no wait.
    if (queuedAheadMs > 0) {
        QEventLoop wait;
        QTimer::singleShot(queuedAheadMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Read just before play(), so the time spent queueing and waiting is left out.
    const qint64 playNs = clock.nsecsElapsed();
    speech.play(1);
    while (!firstWriteNs.has_value())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The first sample is all that is needed, so the rest of the sentence is not played out.
    speech.stopAll();
    return {double(*firstWriteNs - playNs) / 1e6,
            startedNs ? double(*startedNs - playNs) / 1e6 : 0.0};
}

void reportLatencies(bool realSound)
{
    const QStringList sentences = storySentences().mid(0, 15);
    for (const int ahead : {100, -1}) {
        QList<double> first;
        QList<double> open;
        for (const QString& sentence : sentences) {
            const Latency latency = playLatency(sentence, ahead, realSound);
            first.append(latency.firstSampleMs);
            open.append(latency.streamOpenMs);
        }
        // Sorting puts the median in the middle and the worst last: of 15 values, index 7 is the
        // eighth. With an even count it is the upper of the two middle ones.
        std::sort(first.begin(), first.end());
        std::sort(open.begin(), open.end());
        std::printf("play() to first sample in the %s sink, %s: median %.2f ms, worst %.2f ms "
                    "(opening the stream: median %.2f ms) over %lld sentences\n",
                    realSound ? "Qt/PulseAudio" : "silent",
                    ahead > 0 ? "queued 100 ms ahead" : "played as soon as queued",
                    first.at(first.size() / 2), first.last(), open.at(open.size() / 2),
                    static_cast<long long>(first.size()));
    }
}

} // namespace

// UseRealTime makes the rate count wall time, so audio_s_per_s really compares with real time.
BENCHMARK_CAPTURE(synthesisSpeed, it_m3, u"m3"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(synthesisSpeed, it_f4, u"f4"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(synthesisSpeed, it_m7, u"m7"_s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(synthesisSpeed, it_robosoft, u"robosoft"_s)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Synthesis speed: audio_s_per_s is seconds of speech made per second, "
                "that is the multiple of real time.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportLatencies(false);
    // The silent sink comes first and needs no device, so there are latency figures even on a
    // machine without sound.
    if (QtAudioOutput::hasDevice())
        reportLatencies(true);
    else
        std::printf("No audio output device: latency to a real sink not measured.\n");
    return 0;
}
