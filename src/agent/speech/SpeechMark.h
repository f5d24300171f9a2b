// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A bookmark of synthesized speech: bookmark bookmarkId is reached when playback reaches sample.
struct SpeechMark
{
    qint32 bookmarkId = 0;
    qint64 sample = 0; // from the first sample of the utterance

    friend bool operator==(const SpeechMark&, const SpeechMark&) = default;
};
