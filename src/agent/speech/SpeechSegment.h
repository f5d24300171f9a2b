// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One piece of a tagged speech text: a run of words, a bookmark or a pause.
struct SpeechSegment
{
    enum class Kind
    {
        Text,
        Mark,
        Pause,
    };

    Kind kind = Kind::Text;
    QString text;          // Text: the words as shown, "\\" already turned into one backslash
    int plainStart = 0;    // Text: where text begins in SpeechText::plainText() of the same input
    qint32 bookmarkId = 0; // Mark: the number N of the bookmark tag
    int pauseMs = 0;       // Pause: milliseconds of silence, 0..SpeechText::maxPauseMs

    friend bool operator==(const SpeechSegment&, const SpeechSegment&) = default;
};
