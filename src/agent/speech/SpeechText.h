// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechSegment.h"

#include <QList>
#include <QString>

// Reads the tags of a speech text. \Mrk=N\ is bookmark N (32-bit), \Pau=N\ a pause of N ms,
// "\\" one literal backslash; any other tag \Name=value\ is accepted and ignored. Tag names
// match without regard to case. A known tag with a value it cannot use (\Mrk=\, \Mrk=abc\) is
// dropped; a backslash that does not open a complete tag is kept as text, so nothing a story
// contains can make the speech fail.
class SpeechText
{
public:
    static constexpr int maxPauseMs = 60000;

    static QList<SpeechSegment> parse(const QString& tagged);
    // The words as the balloon shows them: tags removed, "\\" turned into "\".
    static QString plainText(const QString& tagged);
};
