// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One line of the user's pronunciation list ("Lessico"): how a word, an abbreviation or a name
// written in a story is to be read aloud.
struct LexiconEntry
{
    QString written;        // as it stands in the text: "Paolo VI", "ONU"
    QString spoken;         // as the voice should say it: "Paolo sesto", "o enne u"
    bool wholeWord = true;  // only where no letter or digit touches it on either side
    bool matchCase = false; // "ONU" but not "onu"

    friend bool operator==(const LexiconEntry&, const LexiconEntry&) = default;
};
