// SPDX-License-Identifier: GPL-3.0-or-later
// Any sentence the whole way to the voice: made a speech-script entry (or taken as tagged text),
// turned into our SSML and synthesised by espeak-ng with the voice of one of the four characters.
// No crash, no hang, and every bookmark comes back, in order, inside the sound.
// The first byte chooses the character and whether the rest is a story's sentence or tagged text.

#include "FuzzCheck.h"

#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/SpeechText.h"
#include "core/reading/SpeechScriptBuilder.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<VoiceSettings>* voices = nullptr;
EspeakSynthesizer* synthesizer = nullptr;

// The voice element of a character file as the program's characters have it.
VoiceSettings voiceOf(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"voice"_s) {
            const auto attributes = xml.attributes();
            VoiceSettings voice;
            voice.variant = attributes.value(u"variant"_s).toString();
            voice.rate = attributes.value(u"rate"_s).toInt();
            voice.pitch = attributes.value(u"pitch"_s).toInt();
            voice.range = attributes.value(u"range"_s).toInt();
            return voice;
        }
    }
    FUZZ_CHECK(!"a character file without a voice");
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    voices = new QList<VoiceSettings>;
    const QDir characters(QStringLiteral(FAVOLINO_SOURCE_DIR "/characters"));
    for (const QString& name : characters.entryList({u"*.fav"_s}, QDir::Files, QDir::Name))
        voices->append(voiceOf(characters.filePath(name)));
    FUZZ_CHECK(voices->size() == 4);
    synthesizer = new EspeakSynthesizer;
    FUZZ_CHECK(synthesizer->isAvailable());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const unsigned selector = data[0];
    const VoiceSettings& voice = voices->at(selector % 4);
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QString tagged;
    QList<qint32> expectedMarks;
    if (selector & 4) {
        tagged = input;
        qint64 pauseMs = 0;
        for (const SpeechSegment& segment : SpeechText::parse(tagged)) {
            if (segment.kind == SpeechSegment::Kind::Mark)
                expectedMarks.append(segment.bookmarkId);
            pauseMs += segment.pauseMs;
        }
        // Hours of silence asked for by the program's own tags are not the voice's problem.
        if (pauseMs > 120000)
            return 0;
    } else {
        const qint32 bookmark = qint32(selector >> 3) + 1;
        tagged = SpeechEntry(input, bookmark);
        expectedMarks.append(bookmark);
    }

    const SynthesizedSpeech speech = synthesizer->synthesize(tagged, voice);
    QList<qint32> marks;
    qint64 previous = 0;
    for (const SpeechMark& mark : speech.marks) {
        marks.append(mark.bookmarkId);
        FUZZ_CHECK(mark.sample >= previous && mark.sample <= speech.samples.size());
        previous = mark.sample;
    }
    if (marks != expectedMarks) {
        std::fprintf(stderr, "marks: expected %lld, got %lld\n",
                     static_cast<long long>(expectedMarks.size()),
                     static_cast<long long>(marks.size()));
    }
    FUZZ_CHECK(marks == expectedMarks);
    return 0;
}
