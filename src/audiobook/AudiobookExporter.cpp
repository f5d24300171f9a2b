// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/AudiobookExporter.h"

#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/PacedVoice.h"
#include "audiobook/ChapterSplitter.h"
#include "audiobook/TemporaryAudioFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

// Turns a story into one or more audio files. The run reads the text, cuts it into chapters if
// asked, prepares a script for each, then speaks every script into a writer on a temporary file.
// One OutputFile carries a chapter from its script to its finished file. Nothing is committed
// until all the sound has been written and every writer closed.
struct OutputFile
{
    QString finalPath;
    QString chapterTitle;
    AudioTags tags;
    ReadingScript script;
    std::unique_ptr<TemporaryAudioFile> temporary;
};

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

AudiobookResult failed(const QString& message)
{
    AudiobookResult result;
    result.outcome = AudiobookResult::Outcome::Failed;
    result.message = message;
    return result;
}

} // namespace

AudiobookExporter::AudiobookExporter(TextReader readText, SpeechSynthesis synthesis,
                                     WriterFactory makeWriter)
    : m_readText(std::move(readText)), m_synthesis(std::move(synthesis)),
      m_makeWriter(std::move(makeWriter))
{}

AudiobookResult AudiobookExporter::run(const AudiobookRequest& request,
                                       const std::atomic_bool& cancel,
                                       const ProgressHandler& progress) const
{
    const auto started = Clock::now();
    // The extension is settled before the format is looked up, and an unknown one is refused
    // before the story is even read.
    const QString target = AudioPathWithExtension(request.targetPath);
    const std::optional<AudioFormat> format = AudioFormatOfPath(target);
    if (!format)
        return failed(UnknownFormatMessage(target));

    const TextReadResult story = m_readText ? m_readText(request.storyPath) : TextReadResult();
    if (!story) {
        // The reader's own explanation goes out as it is; the general sentence below is for a
        // failure without one.
        if (!story.problem.isEmpty())
            return failed(story.problem);
        return failed(
            u"Impossibile leggere la storia \"%1\": il file non esiste o non è un testo."_s.arg(
                shown(request.storyPath)));
    }

    // Without filePerChapter the whole story becomes a single untitled chapter, so the steps below
    // handle both cases alike.
    const QList<StoryChapter> chapters = request.filePerChapter
                                             ? ChapterSplitter::split(*story)
                                             : QList<StoryChapter>{{QString(), *story}};
    const AudioTags storyTags = AudioTags::fromStoryPath(request.storyPath);
    std::vector<OutputFile> outputs;
    qint64 charactersTotal = 0;
    for (const StoryChapter& chapter : chapters) {
        // The reading's own preparation of a text, fed with the chapter's text.
        const TextReader chapterText = [&chapter](const QString&) {
            // The path argument is ignored: PrepareText is given the story's path, but this reader
            // answers with the chapter's text.
            return std::optional<QString>(chapter.text);
        };
        PreparedText prepared =
            PrepareText(chapterText, request.storyPath, request.sentenceDelimiters, request.rules,
                        request.paragraphs);
        // A chapter with nothing to speak gets no file, and so takes no number either.
        if (prepared.script.isEmpty())
            continue;
        // The last cumulative length is the whole script's: scripts of 300 and 500 characters make
        // a total of 800.
        charactersTotal += prepared.script.CumulativeLength.last();
        OutputFile output;
        output.tags = storyTags;
        output.script = std::move(prepared.script);
        // Provisional: replaced below when more than one file is to be written.
        output.finalPath = target;
        output.chapterTitle = chapter.title;
        outputs.push_back(std::move(output));
    }
    if (outputs.empty()) {
        return failed(
            u"La storia \"%1\" non ha niente da leggere."_s.arg(shown(request.storyPath)));
    }
    // A single output keeps the requested path and the story's own title, even when a file per
    // chapter was asked for.
    if (outputs.size() > 1) {
        // Chapter numbers follow the files actually written.
        for (size_t i = 0; i < outputs.size(); ++i) {
            OutputFile& output = outputs[i];
            output.finalPath = ChapterSplitter::chapterPath(
                target, qsizetype(i), qsizetype(outputs.size()), output.chapterTitle);
            // "Pinocchio" with the chapter "CAPITOLO I" is tagged "Pinocchio - CAPITOLO I"; an
            // untitled chapter keeps the story's title.
            if (!output.chapterTitle.isEmpty())
                output.tags.title = storyTags.title + u" - "_s + output.chapterTitle;
        }
    }

    const VoiceSettings voice = PacedVoice(request.voice, request.pace);
    AudiobookResult result;
    result.sampleRate = EspeakSynthesizer::sampleRate;
    // Shared by all the files and not reset between them, so progress runs once from start to end
    // over the whole export.
    AudiobookProgress state{.charactersDone = 0,
                            .charactersTotal = charactersTotal,
                            .samplesWritten = 0,
                            .sampleRate = EspeakSynthesizer::sampleRate};
    std::chrono::nanoseconds encoding{0};

    for (OutputFile& output : outputs) {
        // Kept in outputs, not in the loop, because the commit pass below still needs it; an early
        // return destroys it together with outputs.
        output.temporary = std::make_unique<TemporaryAudioFile>(output.finalPath);
        if (!output.temporary->create()) {
            return failed(
                u"Impossibile salvare \"%1\": nella cartella \"%2\" non si può scrivere."_s.arg(
                    shown(output.finalPath), shown(QFileInfo(output.finalPath).absolutePath())));
        }
        // Local to the loop body, so on an early return the writer is destroyed before the
        // temporary file it writes to.
        const std::unique_ptr<AudioFileWriter> writer = m_makeWriter();
        const QString writeFailure = u"Impossibile salvare \"%1\": %2"_s;
        if (!writer->open(output.temporary->writePath(), *format, EspeakSynthesizer::sampleRate,
                          output.tags))
            return failed(writeFailure.arg(shown(output.finalPath), writer->errorString()));

        // The callback returns false both for a cancel and for a failed write; this flag tells the
        // two apart afterwards.
        bool writeFailed = false;
        // CumulativeLength starts afresh in each script, so the characters of earlier files are
        // added back: 300 done before and 40 in this script report 340.
        const qint64 doneBefore = state.charactersDone;
        const ReadingScript& script = output.script;
        // LastSentence is an index, not a count, hence the inclusive bound.
        for (qint32 i = 0; i <= script.LastSentence; ++i) {
            const bool completed =
                m_synthesis(script.SpeechScript.at(i), voice,
                            [&](const qint16* samples, qsizetype count, const QList<SpeechMark>&,
                                const QList<SpeechWord>&) {
                                if (cancel.load())
                                    return false;
                                // Only the time inside the writer is measured; synthesis runs
                                // between these calls and is left out.
                                const auto before = Clock::now();
                                if (!writer->write(samples, count)) {
                                    writeFailed = true;
                                    return false;
                                }
                                encoding += Clock::now() - before;
                                state.samplesWritten += count;
                                return true;
                            });
            // Must come before the check for cancellation: a failed write also stops the synthesis
            // and would otherwise be reported as a cancel.
            if (writeFailed)
                return failed(writeFailure.arg(shown(output.finalPath), writer->errorString()));
            // cancel is read again because it may have been set after the sentence's last piece of
            // sound.
            if (!completed || cancel.load()) {
                result.outcome = AudiobookResult::Outcome::Cancelled;
                return result; // the temporary files go with outputs
            }
            state.charactersDone = doneBefore + script.CumulativeLength.at(i);
            if (progress)
                progress(state);
        }
        const auto before = Clock::now();
        // Closing writes what is still buffered, so it can fail like any write, and it has to
        // happen before the file is committed.
        if (!writer->close())
            return failed(writeFailure.arg(shown(output.finalPath), writer->errorString()));
        encoding += Clock::now() - before;
    }

    // A second pass on purpose: if chapter 5 fails while being spoken, chapters 1 to 4 have not
    // yet taken their final names.
    for (OutputFile& output : outputs) {
        if (!output.temporary->commit()) {
            // Those already committed are complete files and stay.
            return failed(u"Impossibile salvare \"%1\": il file non si può sostituire."_s.arg(
                shown(output.finalPath)));
        }
        result.files.append(output.finalPath);
    }
    // The outcome and totals are filled in only here, once every commit has succeeded.
    result.outcome = AudiobookResult::Outcome::Finished;
    result.samples = state.samplesWritten;
    result.encodingTime = encoding;
    result.totalTime = Clock::now() - started;
    return result;
}
