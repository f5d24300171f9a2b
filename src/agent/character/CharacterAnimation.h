// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/AnimationTrack.h"

#include <QList>
#include <QString>

// A named, declarative animation of a character: tracks of key frames over a fixed duration.
// Parts without a track stay at rest.
struct CharacterAnimation
{
    QString name;
    int durationMs = 0;
    QList<AnimationTrack> tracks;
};
