// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/animation/SystemAnimationClock.h"

#include <QTimer>

#include <algorithm>

namespace {

// A precise QTimer that counts down to a time of the owning clock.
class SystemAnimationTimer : public AnimationTimer
{
public:
    explicit SystemAnimationTimer(const SystemAnimationClock& clock) : m_clock(clock)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &AnimationTimer::timeout);
    }

    void startAt(qint64 dueMs) override
    {
        // QTimer wants a delay, not a time: due at 5000 with the clock at 4200 waits 800 ms. A
        // time already past waits 0 and fires from the event loop, not inside startAt(). The upper
        // limit of one day keeps the value within int.
        m_timer.start(int(std::clamp<qint64>(dueMs - m_clock.nowMs(), 0, 24 * 3600 * 1000)));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    // Held by reference, so the clock must outlive its timers.
    const SystemAnimationClock& m_clock;
    QTimer m_timer;
};

} // namespace

SystemAnimationClock::SystemAnimationClock(QObject* parent) : AnimationClock(parent)
{
    // Zero for nowMs(), which needs the timer running.
    m_elapsed.start();
}

qint64 SystemAnimationClock::nowMs() const
{
    return m_elapsed.elapsed();
}

std::unique_ptr<AnimationTimer> SystemAnimationClock::createTimer()
{
    return std::make_unique<SystemAnimationTimer>(*this);
}
