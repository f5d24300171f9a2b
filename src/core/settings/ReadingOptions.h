// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ParagraphJoiner.h"

#include <QtGlobal>

#include <array>

class IniManager;
class ProfileChanges;

// The settings of how a story is read aloud: line breaks inside paragraphs, the voice's speed,
// the pause between sentences and the highlight of the word being spoken. The main window and
// the Options window read them with the same rules: a missing key, text, or a number outside
// its range gives the default; a number in range is rounded (halves to even).
struct ReadingOptions
{
    ParagraphMode paragraphs = ParagraphMode::Automatic;
    qint32 speechRate = 0;       // -2 very slow .. 2 very fast, 0 the character's own rate
    qint32 sentencePause = 1000; // milliseconds, 250 to 3000
    bool highlightWord = true;   // a number other than 1 turns it off

    // The pauses the Options window offers, in milliseconds.
    static constexpr std::array<qint32, 6> pauseSteps{250, 500, 1000, 1500, 2000, 3000};

    // From the section iniFile is set to.
    static ReadingOptions read(const IniManager& iniFile);

    // Writes the four keys into the section iniFile is set to, and "SmartSplitting": off when
    // line breaks are never joined (the text is then cut exactly as originally), on otherwise.
    // All in one rewrite of the file: false when it failed, and then none is written.
    bool write(IniManager& iniFile) const;
    // The same five writes added to changes, in the section they are set to.
    void addTo(ProfileChanges& changes) const;

    // The index in pauseSteps nearest to milliseconds (the shorter one on a tie).
    static int nearestPauseStep(qint32 milliseconds);
};
