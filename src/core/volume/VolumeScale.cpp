// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/volume/VolumeScale.h"

#include <algorithm>
#include <cmath>

namespace {
// Nearest whole number, halves to the even neighbour (the default rounding mode).
qint32 roundToEven(double value)
{
    return static_cast<qint32>(std::nearbyint(value));
}
} // namespace

VolumeBarSetup VolumeBarSetupFor(qint32 volumeMin, qint32 volumeMax, qint32 volumeLevel)
{
    VolumeBarSetup bar;
    bar.Max = volumeMin;
    bar.Min = roundToEven(static_cast<double>(volumeMax) / 10.0);
    bar.LargeChange = (bar.Min - bar.Max) / 10;
    bar.SmallChange = (bar.Min - bar.Max) / 20;
    // The level counts up from silence while the bar counts down: with Min 6554, level 32768 gives
    // 6554 - 3276.8 = 3277.2, so Value is 3277.
    bar.Value = roundToEven(static_cast<double>(bar.Min) - static_cast<double>(volumeLevel) / 10.0);
    return bar;
}

VolumeBarChange VolumeBarChangeFor(qint32 barMin, qint32 value)
{
    VolumeBarChange change;
    change.Min = std::min(barMin, VolumeBarLeftEndLimit);
    // A value beyond the left end counts as silence, so Level never goes below 0; barMin 6554 and
    // value 3277 give (6553 - 3277) * 10 = 32760.
    const qint32 v = std::min(value, change.Min);
    change.Level = (change.Min - v) * 10;
    return change;
}
