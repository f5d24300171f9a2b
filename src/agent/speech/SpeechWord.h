// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A spoken word: it starts being heard at sample and stands at [start, start + length) of the
// utterance's plain text (SpeechText::plainText), in UTF-16 code units.
struct SpeechWord
{
    qint64 sample = 0; // from the first sample of the utterance
    int start = 0;
    int length = 0;

    friend bool operator==(const SpeechWord&, const SpeechWord&) = default;
};
