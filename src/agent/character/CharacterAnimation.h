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
    // The character stays in the last frame (reading from an open book, say) until something
    // else moves it, instead of going back to rest at the end.
    bool holdsLastPose = false;
};
