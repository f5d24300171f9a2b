// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The volume bar's scale: one bar step is ten units of the mixer control. The bar's left end
// (Min, the larger number) stands for silence and its right end (Max) for full volume, so the
// value falls from left to right. Bounds whose tenth does not fit a 16-bit bar are not provided
// for.

struct VolumeBarSetup
{
    qint32 Min = 0; // left end
    qint32 Max = 0; // right end
    qint32 LargeChange = 0;
    qint32 SmallChange = 0;
    qint32 Value = 0;
};

// The bar for a control with the given bounds and current level. For bounds 0 and 65535: Min
// 6554, Max 0, LargeChange 655, SmallChange 327.
VolumeBarSetup VolumeBarSetupFor(qint32 volumeMin, qint32 volumeMax, qint32 volumeLevel);

// Highest left end the bar keeps once it has been moved: 6553 steps, a level of at most 65530.
inline constexpr qint32 VolumeBarLeftEndLimit = 6553;

struct VolumeBarChange
{
    qint32 Min = 0;   // the bar's left end from now on
    qint32 Level = 0; // the level to give the mixer control
};

// What a change of the bar's value does: its left end is lowered to 6553 when above, the value
// is kept within it, and the level is ten times the distance of the value from the left end.
VolumeBarChange VolumeBarChangeFor(qint32 barMin, qint32 value);
