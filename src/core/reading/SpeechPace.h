// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How fast the character reads: its voice's speed as a step around the character's own rate, and
// the pause after each sentence of a reading. The default is the character's own rate and the
// script's one-second pause.
struct SpeechPace
{
    static constexpr qint32 slowestStep = -2;
    static constexpr qint32 fastestStep = 2;
    static constexpr qint32 defaultSentencePauseMs = 1000;

    qint32 rateStep = 0; // slowestStep .. fastestStep; 0 is the character's own rate
    qint32 sentencePauseMs = defaultSentencePauseMs;

    // The voice's speed at a step, in percent of the character's own rate: 70, 85, 100, 120, 140.
    // Slower steps are closer together, since a slowed voice soon sounds drawn out.
    static constexpr qint32 ratePercent(qint32 step)
    {
        constexpr qint32 percents[] = {70, 85, 100, 120, 140};
        const qint32 index = step < slowestStep   ? 0
                             : step > fastestStep ? fastestStep - slowestStep
                                                  : step - slowestStep;
        return percents[index];
    }
    // The character's words per minute at this pace.
    qint32 scaledRate(qint32 ownRate) const { return (ownRate * ratePercent(rateStep) + 50) / 100; }

    friend bool operator==(const SpeechPace&, const SpeechPace&) = default;
};
