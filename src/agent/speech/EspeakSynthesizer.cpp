// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"

#include "agent/speech/SpeechText.h"
#include "agent/speech/SsmlDocument.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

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

bool initialiseLibrary()
{
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        // Without DONT_EXIT the library ends the whole process when its data are missing.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, chunkMs, nullptr,
                                           espeakINITIALIZE_DONT_EXIT);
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

// Marks and pauses laid down without espeak-ng, from position on (in samples of the stream).
bool laySilently(const QList<SpeechSegment>& segments,
                 const EspeakSynthesizer::ChunkHandler& handler, qint64* position)
{
    for (const SpeechSegment& segment : segments) {
        if (segment.kind == SpeechSegment::Kind::Mark) {
            if (!handler(nullptr, 0, {{.bookmarkId = segment.bookmarkId, .sample = *position}}, {}))
                return false;
        } else if (segment.kind == SpeechSegment::Kind::Pause) {
            const QList<qint16> silence(
                qsizetype(segment.pauseMs) * EspeakSynthesizer::sampleRate / 1000, 0);
            if (!handler(silence.constData(), silence.size(), {}, {}))
                return false;
            *position += silence.size();
        }
    }
    return true;
}

// The pause of a sentence of the script is the one right after its bookmark
// ("sentence\Mrk=N\\Pau=1000\", 1600 at a paragraph's end): it is scaled so that the one-second
// pause becomes pauseMs and a paragraph's end keeps its share more; other pauses of the text stay
// as written.
void setSentencePauses(QList<SpeechSegment>& segments, int pauseMs)
{
    for (qsizetype i = 1; i < segments.size(); ++i) {
        if (segments.at(i).kind == SpeechSegment::Kind::Pause &&
            segments.at(i - 1).kind == SpeechSegment::Kind::Mark) {
            const qint64 scaled = qint64(segments.at(i).pauseMs) * pauseMs / 1000;
            segments[i].pauseMs = int(std::min<qint64>(scaled, SpeechText::maxPauseMs));
        }
    }
}

// Without a working espeak-ng the pauses and bookmarks still pass in time.
bool synthesizeSilently(const QList<SpeechSegment>& segments,
                        const EspeakSynthesizer::ChunkHandler& handler)
{
    qint64 position = 0;
    return laySilently(segments, handler, &position);
}

// One call of espeak-ng: the words from a first Text segment up to the marks that close a
// sentence of the script (words, marks, then a pause), or to the end.
struct SpokenRun
{
    qsizetype begin = 0;
    qsizetype end = 0;           // past the last segment handed to espeak-ng
    bool closesSentence = false; // segments[end] is the sentence's pause
    qsizetype marks = 0;
};

SpokenRun spokenRun(const QList<SpeechSegment>& segments, qsizetype firstText)
{
    SpokenRun run{.begin = firstText, .end = segments.size()};
    for (qsizetype i = firstText; i < segments.size(); ++i) {
        if (segments.at(i).kind == SpeechSegment::Kind::Mark)
            ++run.marks;
        const bool pauseAfterMark = segments.at(i).kind == SpeechSegment::Kind::Pause &&
                                    segments.at(i - 1).kind == SpeechSegment::Kind::Mark;
        if (pauseAfterMark) {
            run.end = i;
            run.closesSentence = true;
            break;
        }
    }
    return run;
}

// espeak-ng ends a sentence with a silence of its own, whose length depends on the rate and on
// the next sentence's first sound. The pause of the script replaces it: the sound after the
// sentence's last mark is held back, its voice (a breathy voice trails on after the mark) is
// passed on and its silence dropped, and the pause that follows counts from the mark.
class SentenceEnd
{
public:
    SentenceEnd(const EspeakSynthesizer::ChunkHandler& handler, qint64 offset, qsizetype marks)
        : m_handler(handler), m_offset(offset), m_marksLeft(marks)
    {}

    bool take(const qint16* samples, qsizetype count, QList<SpeechMark> marks,
              QList<SpeechWord> words)
    {
        for (SpeechMark& mark : marks) {
            mark.sample += m_offset;
            if (--m_marksLeft == 0)
                m_lastMark = mark.sample - m_offset;
        }
        for (SpeechWord& word : words)
            word.sample += m_offset;
        qsizetype passed = count;
        if (m_lastMark >= 0)
            passed = std::clamp<qsizetype>(m_lastMark - m_received, 0, count);
        m_received += count;
        if (passed < count)
            m_held.append(QList<qint16>(samples + passed, samples + count));
        m_passed += passed;
        if (passed == 0 && marks.isEmpty() && words.isEmpty())
            return true;
        return m_handler(samples, passed, marks, words);
    }

    // Passes on the voice held back after the last mark; returns the samples heard after it.
    std::optional<qint64> finish()
    {
        qsizetype voice = m_held.size();
        while (voice > 0 && std::abs(int(m_held.at(voice - 1))) <= silenceLevel)
            --voice;
        if (voice > 0 && !m_handler(m_held.constData(), voice, {}, {}))
            return std::nullopt;
        m_passed += voice;
        return m_lastMark < 0 ? 0 : m_passed - m_lastMark;
    }

    qint64 passed() const { return m_passed; }

private:
    static constexpr int silenceLevel = 64;

    const EspeakSynthesizer::ChunkHandler& m_handler;
    const qint64 m_offset;
    qsizetype m_marksLeft;
    qint64 m_lastMark = -1; // in the samples of this call
    qint64 m_received = 0;
    qint64 m_passed = 0;
    QList<qint16> m_held;
};

// Speaks segments (a run, see SpokenRun) through espeak-ng, its sound and events placed from
// position on; returns how much was heard after the sentence's last mark (0 when the run
// closes no sentence), or nothing when the handler stopped it.
std::optional<qint64> speakRun(const QList<SpeechSegment>& segments, const SpokenRun& spoken,
                               const VoiceSettings& voice,
                               const EspeakSynthesizer::ChunkHandler& handler, qint64* position)
{
    SentenceEnd sentenceEnd(handler, *position, spoken.closesSentence ? spoken.marks : -1);
    const EspeakSynthesizer::ChunkHandler taken =
        [&sentenceEnd](const qint16* samples, qsizetype count, QList<SpeechMark> marks,
                       QList<SpeechWord> words) {
            return sentenceEnd.take(samples, count, std::move(marks), std::move(words));
        };
    const SsmlDocument document = SsmlDocument::fromSegments(
        segments, voice.rate, spoken.closesSentence,
        voice.sentencePauseMs < 0 ? 1000 : voice.sentencePauseMs, voice.lexicon);
    const QByteArray ssml = document.text().toUtf8();
    SynthesisRun run{.document = &document, .handler = &taken};
    currentRun = &run;
    espeak_SetSynthCallback(synthCallback);
    espeak_Synth(ssml.constData(), size_t(ssml.size()) + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    currentRun = nullptr;
    if (run.stopped)
        return std::nullopt;
    const std::optional<qint64> heard = sentenceEnd.finish();
    *position += sentenceEnd.passed();
    return heard;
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

QString EspeakSynthesizer::dataFolder()
{
    const std::lock_guard lock(libraryLock());
    initialiseLibrary();
    const char* folder = nullptr;
    espeak_Info(&folder);
    return folder != nullptr ? QString::fromLocal8Bit(folder) : QString();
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
    QList<SpeechSegment> segments = SpeechText::parse(taggedText);
    if (voice.sentencePauseMs >= 0)
        setSentencePauses(segments, voice.sentencePauseMs);
    const std::lock_guard lock(libraryLock());
    if (!initialiseLibrary())
        return synthesizeSilently(segments, handler);

    applyVoice(voice);
    qint64 position = 0;
    qsizetype next = 0;
    while (next < segments.size()) {
        // espeak-ng drops a break that comes before the first word ("\Pau=150\ e premi..."):
        // the pauses and marks before the words are laid down here.
        const auto firstText = std::find_if(segments.begin() + next, segments.end(), [](auto& s) {
            return s.kind == SpeechSegment::Kind::Text;
        });
        const qsizetype text = std::distance(segments.begin(), firstText);
        if (!laySilently(segments.mid(next, text - next), handler, &position))
            return false;
        if (text == segments.size())
            return true;
        const SpokenRun spoken = spokenRun(segments, text);
        const std::optional<qint64> heard =
            speakRun(segments.mid(spoken.begin, spoken.end - spoken.begin), spoken, voice, handler,
                     &position);
        if (!heard)
            return false;
        next = spoken.end;
        if (spoken.closesSentence) {
            // The sentence's pause counts from its last mark, as espeak-ng's own break did;
            // that break came with 0 to 8400 / rate ms of espeak-ng's silence, half of which is
            // added so the pause heard stays what it was.
            const qint64 pause =
                (qint64(segments.at(next).pauseMs) + SsmlDocument::sentenceEndPauseMs(voice.rate)) *
                EspeakSynthesizer::sampleRate / 1000;
            const QList<qint16> silence(std::max<qint64>(pause - *heard, 0), 0);
            if (!handler(silence.constData(), silence.size(), {}, {}))
                return false;
            position += silence.size();
            ++next;
        }
    }
    return true;
}
