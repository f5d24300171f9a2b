// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The Italian voice a character file asks for: an espeak-ng variant and its settings.
struct CharacterVoice
{
    QString variant; // empty: the plain Italian voice
    int rate = 165;  // words per minute
    int pitch = 50;  // 0..99
    int range = 50;  // 0 (monotone)..99
};
