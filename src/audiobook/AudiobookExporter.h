// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechSynthesis.h"
#include "audiobook/AudioFileWriter.h"
#include "audiobook/AudiobookProgress.h"
#include "audiobook/AudiobookRequest.h"
#include "audiobook/AudiobookResult.h"
#include "core/reading/PreparedText.h"

#include <atomic>
#include <functional>
#include <memory>

// Saves a story as an audiobook: the story is read with the reader a reading uses and made into
// the same speech script (PrepareText), each entry of the script is spoken by the same synthesis
// with the voice at the reading's pace, and its sound goes into the audio file as it comes, so
// memory holds a piece of a sentence, never the book. The character's remarks (greeting, closing
// phrases) are not part of a script and so are not saved. Each file is written as a
// TemporaryAudioFile and takes its real name only when the whole export has succeeded;
// cancelled, failed or killed, it leaves nothing behind. Runs on the caller's thread, blocking;
// the windows run it on a worker thread and the command line on its own.
class AudiobookExporter
{
public:
    using WriterFactory = std::function<std::unique_ptr<AudioFileWriter>()>;
    // Called on the exporting thread after every sentence.
    using ProgressHandler = std::function<void(const AudiobookProgress&)>;

    AudiobookExporter(TextReader readText, SpeechSynthesis synthesis, WriterFactory makeWriter);

    // cancel may be set from any thread; the export then stops within a piece of sound.
    AudiobookResult run(const AudiobookRequest& request, const std::atomic_bool& cancel,
                        const ProgressHandler& progress = {}) const;

private:
    TextReader m_readText;
    SpeechSynthesis m_synthesis;
    WriterFactory m_makeWriter;
};
