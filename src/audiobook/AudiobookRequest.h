// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/VoiceSettings.h"
#include "core/reading/ParagraphJoiner.h"
#include "core/reading/SpeechPace.h"
#include "core/reading/SpeechScriptBuilder.h"

#include <QString>

// What to save as audio and how it should sound: the same settings a reading of the story takes
// (the character's voice, the pace, the sentence delimiters and the paragraph mode).
struct AudiobookRequest
{
    QString storyPath;
    QString targetPath; // ".ogg" is added when the file name has no extension
    bool filePerChapter = false;
    VoiceSettings voice; // the character's own voice, before the pace
    SpeechPace pace;
    QString sentenceDelimiters = QStringLiteral(".\r\n");
    SplittingRules rules = SplittingRules::Original;
    ParagraphMode paragraphs = ParagraphMode::Never;
};
