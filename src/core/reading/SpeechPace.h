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

    // The words per minute of "molto lenta" for every character, a beginning reader's pace.
    static constexpr qint32 slowestRate = 100;

    // The faster steps in percent of the character's own rate: 120 and 140.
    static constexpr qint32 ratePercent(qint32 step)
    {
        constexpr qint32 percents[] = {70, 85, 100, 120, 140};
        const qint32 index = step < slowestStep   ? 0
                             : step > fastestStep ? fastestStep - slowestStep
                                                  : step - slowestStep;
        return percents[index];
    }
    // The character's words per minute at this pace. The slow steps are in words per minute, the
    // same for every character: "molto lenta" is slowestRate (or the character's own rate when
    // that is slower still), "lenta" halfway between it and the character's own rate.
    qint32 scaledRate(qint32 ownRate) const
    {
        const qint32 slowest = ownRate < slowestRate ? ownRate : slowestRate;
        if (rateStep <= slowestStep)
            return slowest;
        if (rateStep == slowestStep + 1)
            return (slowest + ownRate + 1) / 2;
        return (ownRate * ratePercent(rateStep) + 50) / 100;
    }

    friend bool operator==(const SpeechPace&, const SpeechPace&) = default;
};
