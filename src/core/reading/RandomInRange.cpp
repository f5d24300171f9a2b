// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/RandomInRange.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cmath>

// Scales a fraction onto a range and rounds it; the two-argument form only supplies the fraction.
qint32 RandomInRange(qint32 low, qint32 high, double r)
{
    // Doubles, since high - low can overflow qint32; 0, 2 and r = 0.75 give 1.5, then 2.
    const double value =
        r * (static_cast<double>(high) - static_cast<double>(low)) + static_cast<double>(low);
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // std::clamp needs its bounds in order, and low may exceed high.
    const double lowest = std::min(low, high);
    const double highest = std::max(low, high);
    return static_cast<qint32>(std::clamp(rounded, lowest, highest));
}

qint32 RandomInRange(qint32 low, qint32 high)
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the count, which change fastest.
    QRandomGenerator generator(
        static_cast<quint32>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return RandomInRange(low, high, generator.generateDouble());
}
