// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"

#include <QString>

// The voice of one character: which espeak-ng voice variant it speaks with and how.
struct VoiceSettings
{
    QString variant; // espeak-ng variant such as "m3"; empty means the plain language voice
    int rate = 165;  // words per minute
    int pitch = 50;  // 0..99
    int range = 50;  // 0..99, 0 is a monotone
    qint32 languageId = 1040; // Windows language id; 1040 = Italian (voice "it")
    // The pause after a sentence of the script (a pause right after a bookmark) in ms; -1 keeps
    // the pause the text asks for.
    int sentencePauseMs = -1;
    // The user's pronunciations, applied to what this voice says.
    Lexicon lexicon;

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};
