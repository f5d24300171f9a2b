// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ParagraphJoiner.h"

#include <QString>
#include <QtGlobal>

// The settings as the main window uses them, filled by LoadSettings. The initial values are
// those the window has before the first reading.
struct MainSettings
{
    qint32 BalloonOn = 0;       // the balloon is shown only when this is 1
    qint32 BalloonLines = 2;    // 1 to 3 after a reading
    bool SkipComments = false;  // skip the greeting and the closing remarks
    qint32 TextFontSize = 14;   // points, 10 to 20 after a reading
    bool FullScreen = false;    // full-screen layout of the main window
    QString SentenceDelimiters; // "." then the chosen extras, then CR and LF
    bool SmartSplitting = true; // numbers, abbreviations and initials keep their sentence
    ParagraphMode Paragraphs = ParagraphMode::Automatic; // line breaks inside a paragraph
    qint32 SpeechRate = 0;       // voice speed in steps around the character's own: -2 to 2
    qint32 SentencePause = 1000; // milliseconds after each sentence, 250 to 3000
    bool HighlightWord = true;   // the word being spoken is highlighted in the sentence box
};
