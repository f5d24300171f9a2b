// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/animation/AnimationTimer.h"

#include <QObject>

#include <memory>

// The time that the character's movement follows, in milliseconds from an arbitrary start.
// The program uses the system's monotonic clock; tests drive a clock of their own, so every
// animation, move and balloon delay can be checked without waiting.
class AnimationClock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AnimationClock() override = default;

    virtual qint64 nowMs() const = 0;
    virtual std::unique_ptr<AnimationTimer> createTimer() = 0;
};
