// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/AnimationKey.h"

#include <QList>

// The key frames that move one part during an animation, in time order.
struct AnimationTrack
{
    int partIndex = 0;
    QList<AnimationKey> keys;
};
