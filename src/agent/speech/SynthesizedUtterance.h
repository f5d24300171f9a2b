// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechMark.h"
#include "agent/speech/SpeechWord.h"
#include "agent/speech/VoiceSettings.h"

#include <QList>
#include <QString>

// One utterance on its way from the synthesis thread to the loudspeaker. The fields below the
// line are shared between the two threads and guarded by the SpeechSynthesisQueue's lock.
struct SynthesizedUtterance
{
    quint64 id = 0;
    QString text;
    VoiceSettings voice;
    quint64 generation = 0;

    // ---- guarded by the queue's lock
    QList<qint16> samples; // the utterance's samples [base, base + samples.size())
    qint64 base = 0;       // samples already heard and released from memory
    QList<SpeechMark> marks;
    QList<SpeechWord> words;
    qint64 played = 0;     // position heard, reported by the player
    bool started = false;  // the synthesis thread has taken it
    bool done = false;     // synthesis has ended (complete or stopped)
    bool dropped = false;  // nobody will play it: stop synthesizing
    bool reserved = false; // being written out behind the utterance playing: keeps its pace

    qint64 synthesizedEnd() const { return base + samples.size(); }
};
