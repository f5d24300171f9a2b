// SPDX-License-Identifier: GPL-3.0-or-later
// Audiobook export figures: seconds of audio written per second of wall time when "Piccoli eroi"
// is saved as OGG Vorbis and as MP3 with Merlin's voice, how the time splits between espeak-ng's
// synthesis and the encoder, and the peak memory (VmHWM) before and after each export. To keep
// the run short in CI only the book's first part is exported (its size is printed).
#include "agent/speech/SpeechOutput.h"
#include "audiobook/AudiobookExporter.h"
#include "audiobook/CharacterFileVoice.h"
#include "audiobook/SndfileAudioWriter.h"
#include "core/text/TextFileReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cuts a bounded part from the book, writes it to a temporary folder and exports it twice with one
// exporter and one voice, printing a row of figures after each. The exporter receives its reader,
// synthesis and writer as functions, and reads the part back from disk like any story. The two
// requests differ just in the target path, so its extension is what decides the format.
constexpr qsizetype exportedCharacters = 40000;

// The peak does not fall when memory is freed, so the figure after the MP3 also covers the OGG
// export before it. Gives text with its unit, such as "51200 kB", or "?" if it cannot be read.
QString peakMemory()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return u"?"_s;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).simplified());
    }
    return u"?"_s;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString book = QStringLiteral(FAVOLINO_TESTDATA_DIR) +
                         u"/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s;
    const std::optional<QString> text = ReadTextFile(book);
    if (!text) {
        std::printf("cannot read %s\n", qPrintable(book));
        return 1;
    }
    QTemporaryDir folder;
    const QString part = folder.filePath(u"Piccoli eroi - Cordelia.txt"_s);
    QFile partFile(part);
    if (!partFile.open(QIODevice::WriteOnly))
        return 1;
    // The smaller of the two sizes keeps first() within a text shorter than the limit. The limit
    // counts UTF-16 units, so accented letters make the UTF-8 file larger than 40000 bytes.
    partFile.write(text->first(std::min(exportedCharacters, text->size())).toUtf8());
    // Closing flushes the text to disk before the exporter opens the file by its path.
    partFile.close();
    std::printf("Piccoli eroi: the first %lld of its %lld characters are exported (a bounded "
                "part, to keep the run short)\n",
                static_cast<long long>(std::min(exportedCharacters, text->size())),
                static_cast<long long>(text->size()));

    QString problem;
    const std::optional<VoiceSettings> voice = CharacterFileVoice(
        QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/characters"_s, u"Merlin"_s, &problem);
    if (!voice) {
        std::printf("%s\n", qPrintable(problem));
        return 1;
    }
    std::printf("VmHWM before any export: %s\n", qPrintable(peakMemory()));
    const AudiobookExporter exporter(ReadTextFile, SpeechOutput::espeakSynthesis(),
                                     [] { return std::make_unique<SndfileAudioWriter>(); });
    for (const QString& name : {u"eroi.ogg"_s, u"eroi.mp3"_s}) {
        AudiobookRequest request;
        request.storyPath = part;
        request.targetPath = folder.filePath(name);
        request.voice = *voice;
        request.sentenceDelimiters = u".!?\r\n"_s;
        request.rules = SplittingRules::Smart;
        request.paragraphs = ParagraphMode::Automatic;
        // Stays false, so a run ends by finishing or by failing.
        const std::atomic_bool cancel{false};
        const AudiobookResult result = exporter.run(request, cancel);
        // A failed format is reported and the next one is still tried; the exit status stays 0.
        if (!result.finished()) {
            std::printf("%s: failed: %s\n", qPrintable(name), qPrintable(result.message));
            continue;
        }
        const double wall = std::chrono::duration<double>(result.totalTime).count();
        const double encoding = std::chrono::duration<double>(result.encodingTime).count();
        // What is left after encoding, so reading and splitting the text count here too. With 10 s
        // in total and 2 s of encoding it is 8 s; 1200 s of audio then give 120x overall, 150x for
        // synthesis and 600x for encoding.
        const double synthesis = wall - encoding;
        const qint64 bytes = QFile(result.files.first()).size();
        std::printf("%s: %.0f s of audio in %.2f s = %.0fx real time; synthesis %.2f s (%.0f%%, "
                    "%.0fx), encoding %.2f s (%.0f%%, %.0fx); %.1f MB; VmHWM %s\n",
                    qPrintable(name), result.audioSeconds(), wall, result.audioSeconds() / wall,
                    synthesis, 100.0 * synthesis / wall, result.audioSeconds() / synthesis,
                    encoding, 100.0 * encoding / wall, result.audioSeconds() / encoding,
                    double(bytes) / 1e6, qPrintable(peakMemory()));
    }
    return 0;
}
