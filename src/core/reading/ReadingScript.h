// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

// The speech script of one text: one entry per sentence (the sentence, its bookmark tag and a
// one-second pause) and the running count of characters per sentence that the text progress bar
// is drawn from. A text without any sentence gives an empty script (LastSentence -1), which the
// reading treats as an empty document.
struct ReadingScript
{
    QStringList SpeechScript;
    qint32 LastSentence = -1; // last index of SpeechScript
    QList<qint32> CumulativeLength;

    bool isEmpty() const { return SpeechScript.isEmpty(); }
};
