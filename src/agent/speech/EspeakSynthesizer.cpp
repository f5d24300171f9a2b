// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"

#include "agent/speech/SpeechText.h"
#include "agent/speech/SsmlDocument.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// espeak-ng hands its sound over in pieces of about this many milliseconds.
constexpr int chunkMs = 40;

// The library is process-global: it is initialised once and every synthesis holds this lock.
std::mutex& libraryLock()
{
    static std::mutex lock;
    return lock;
}

// espeak-ng trusts its data files: a damaged one (a truncated phoneme table or index) crashes
// it while it loads or speaks. So the library is first tried in a child process, on a sentence
// with most Italian sounds; when the child does not come through, the program goes on without
// a voice, as when no voice data is installed, instead of ending.
bool voiceDataWorks()
{
    const pid_t child = fork();
    if (child < 0)
        return true; // cannot try it first: trust the data as before
    if (child == 0) {
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMs, nullptr, 0) <= 0 ||
            espeak_SetVoiceByName("it") != EE_OK)
            _exit(1);
        espeak_SetSynthCallback([](short*, int, espeak_EVENT*) { return 0; });
        static const char sentence[] = "Cinque gnomi sciocchi, zio Ugo: perché già chiedi quel "
                                       "gelato? Hanno fatto bene, Lorenzo; ecco la luna!";
        espeak_Synth(sentence, sizeof sentence, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     nullptr);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return true;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool initialiseLibrary()
{
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        if (!voiceDataWorks())
            return;
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMs, nullptr, 0);
        available = rate == EspeakSynthesizer::sampleRate;
    });
    return available;
}

// What the callback needs to know about the utterance being synthesized. Only one synthesis
// runs at a time (under libraryLock), so the callback finds it in currentRun.
struct SynthesisRun
{
    const SsmlDocument* document = nullptr;
    const EspeakSynthesizer::ChunkHandler* handler = nullptr;
    int lastWordEnd = 0; // in the plain text
    bool stopped = false;
};

SynthesisRun* currentRun = nullptr;

void collectWord(const espeak_EVENT& event, SynthesisRun* run, QList<SpeechWord>* words)
{
    const SsmlDocument& document = *run->document;
    int start = document.plainPosition(event.text_position - 1);
    int reportedEnd = document.plainPosition(qsizetype(event.text_position) - 1 + event.length);
    if (start < run->lastWordEnd) {
        // Reported inside the word before (espeak-ng does so for "è" after "Questa"): it is
        // the next word of the text.
        start = document.nextWordStart(run->lastWordEnd);
        reportedEnd = start;
    }
    const int end =
        std::max(document.wordEnd(start), std::min(reportedEnd, document.blankAfter(start)));
    if (end <= start)
        return;
    words->append({.sample = event.sample, .start = start, .length = end - start});
    run->lastWordEnd = end;
}

void collectEvent(const espeak_EVENT& event, SynthesisRun* run, QList<SpeechMark>* marks,
                  QList<SpeechWord>* words)
{
    if (event.type == espeakEVENT_MARK && event.id.name != nullptr) {
        bool ok = false;
        const qint32 id = QByteArray(event.id.name).toInt(&ok);
        if (ok)
            marks->append({.bookmarkId = id, .sample = event.sample});
    } else if (event.type == espeakEVENT_WORD && event.length > 0 && event.text_position > 0) {
        collectWord(event, run, words);
    }
}

int synthCallback(short* wav, int sampleCount, espeak_EVENT* events)
{
    SynthesisRun* run = currentRun;
    if (run == nullptr || run->stopped)
        return 1;
    QList<SpeechMark> marks;
    QList<SpeechWord> words;
    for (const espeak_EVENT* event = events;
         event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event)
        collectEvent(*event, run, &marks, &words);
    const qsizetype count = wav != nullptr ? std::max(sampleCount, 0) : 0;
    if (count == 0 && marks.isEmpty() && words.isEmpty())
        return 0;
    if (!(*run->handler)(wav, count, marks, words)) {
        run->stopped = true;
        return 1;
    }
    return 0;
}

QByteArray languageVoice(qint32 languageId)
{
    switch (languageId) {
    case 1031:
        return "de";
    case 1033:
        return "en-us";
    case 2057:
        return "en";
    case 1034:
    case 3082:
        return "es";
    case 1036:
        return "fr";
    default:
        // The program reads Italian stories; any other language speaks Italian.
        return "it";
    }
}

void applyVoice(const VoiceSettings& voice)
{
    static QByteArray currentName;
    const QByteArray name = EspeakSynthesizer::voiceName(voice).toUtf8();
    if (name != currentName) {
        if (espeak_SetVoiceByName(name.constData()) != EE_OK)
            espeak_SetVoiceByName(languageVoice(voice.languageId).constData());
        currentName = name;
    }
    // Changing the voice leaves rate and pitch as they were: set every parameter each time.
    espeak_SetParameter(espeakRATE, std::clamp(voice.rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM),
                        0);
    espeak_SetParameter(espeakPITCH, std::clamp(voice.pitch, 0, 99), 0);
    espeak_SetParameter(espeakRANGE, std::clamp(voice.range, 0, 99), 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakWORDGAP, 0, 0);
    espeak_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    espeak_SetParameter(espeakCAPITALS, 0, 0);
}

// Without a working espeak-ng the pauses and bookmarks still pass in time.
bool synthesizeSilently(const QList<SpeechSegment>& segments,
                        const EspeakSynthesizer::ChunkHandler& handler)
{
    qint64 position = 0;
    for (const SpeechSegment& segment : segments) {
        if (segment.kind == SpeechSegment::Kind::Mark) {
            if (!handler(nullptr, 0, {{.bookmarkId = segment.bookmarkId, .sample = position}}, {}))
                return false;
        } else if (segment.kind == SpeechSegment::Kind::Pause) {
            const QList<qint16> silence(
                qsizetype(segment.pauseMs) * EspeakSynthesizer::sampleRate / 1000, 0);
            if (!handler(silence.constData(), silence.size(), {}, {}))
                return false;
            position += silence.size();
        }
    }
    return true;
}

qint64 leadingSamples(const QList<SpeechSegment>& segments)
{
    qint64 samples = 0;
    for (const SpeechSegment& segment : segments) {
        if (segment.kind == SpeechSegment::Kind::Pause)
            samples += qint64(segment.pauseMs) * EspeakSynthesizer::sampleRate / 1000;
    }
    return samples;
}

} // namespace

EspeakSynthesizer::EspeakSynthesizer()
{
    const std::lock_guard lock(libraryLock());
    initialiseLibrary();
}

EspeakSynthesizer::~EspeakSynthesizer() = default;

bool EspeakSynthesizer::isAvailable() const
{
    const std::lock_guard lock(libraryLock());
    return initialiseLibrary();
}

QString EspeakSynthesizer::voiceName(const VoiceSettings& voice)
{
    const QString language = QString::fromLatin1(languageVoice(voice.languageId));
    if (voice.variant.isEmpty())
        return language;
    return language + u'+' + voice.variant;
}

SynthesizedSpeech EspeakSynthesizer::synthesize(const QString& taggedText,
                                                const VoiceSettings& voice)
{
    SynthesizedSpeech speech;
    speech.sampleRate = sampleRate;
    synthesize(taggedText, voice,
               [&speech](const qint16* samples, qsizetype count, const QList<SpeechMark>& marks,
                         const QList<SpeechWord>& words) {
                   if (count > 0)
                       speech.samples.append(QList<qint16>(samples, samples + count));
                   speech.marks += marks;
                   speech.words += words;
                   return true;
               });
    return speech;
}

bool EspeakSynthesizer::synthesize(const QString& taggedText, const VoiceSettings& voice,
                                   const ChunkHandler& handler)
{
    const QList<SpeechSegment> segments = SpeechText::parse(taggedText);
    const std::lock_guard lock(libraryLock());
    if (!initialiseLibrary())
        return synthesizeSilently(segments, handler);

    // espeak-ng drops a break that comes before the first word ("\Pau=150\ e premi..."):
    // the pauses and marks before it are laid down here, and espeak-ng's own sample positions
    // are shifted by their length.
    const qsizetype firstText = std::distance(
        segments.begin(), std::find_if(segments.begin(), segments.end(), [](const auto& s) {
            return s.kind == SpeechSegment::Kind::Text;
        }));
    const QList<SpeechSegment> leading = segments.first(firstText);
    if (!synthesizeSilently(leading, handler))
        return false;
    if (firstText == segments.size())
        return true;
    const qint64 offset = leadingSamples(leading);
    const ChunkHandler shifted = [&handler, offset](const qint16* samples, qsizetype count,
                                                    QList<SpeechMark> marks,
                                                    QList<SpeechWord> words) {
        for (SpeechMark& mark : marks)
            mark.sample += offset;
        for (SpeechWord& word : words)
            word.sample += offset;
        return handler(samples, count, marks, words);
    };

    const SsmlDocument document = SsmlDocument::fromSegments(segments.mid(firstText), voice.rate);
    const QByteArray ssml = document.text().toUtf8();
    applyVoice(voice);

    SynthesisRun run{.document = &document, .handler = offset > 0 ? &shifted : &handler};
    currentRun = &run;
    espeak_SetSynthCallback(synthCallback);
    espeak_Synth(ssml.constData(), size_t(ssml.size()) + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    currentRun = nullptr;
    return !run.stopped;
}
