// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/animation/AnimationClock.h"

#include <QElapsedTimer>

// The real clock: monotonic time, and timers that are precise single-shot QTimers.
class SystemAnimationClock : public AnimationClock
{
    Q_OBJECT

public:
    explicit SystemAnimationClock(QObject* parent = nullptr);

    qint64 nowMs() const override;
    std::unique_ptr<AnimationTimer> createTimer() override;

private:
    QElapsedTimer m_elapsed;
};
