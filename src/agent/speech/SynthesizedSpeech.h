// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechMark.h"
#include "agent/speech/SpeechWord.h"

#include <QList>

// One utterance turned into sound: 16-bit mono samples with its bookmarks and words.
struct SynthesizedSpeech
{
    QList<qint16> samples;
    int sampleRate = 22050;
    QList<SpeechMark> marks; // in order of sample
    QList<SpeechWord> words; // in order of sample
};
