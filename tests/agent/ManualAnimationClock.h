// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/animation/AnimationClock.h"

#include <QList>

#include <algorithm>
#include <memory>

// An animation clock that only moves when a test says so. advance() walks through every timer
// that falls due on the way, in time order, with the clock set to each timer's moment, so the
// code under test sees exactly the times it would see in real life.
class ManualAnimationClock : public AnimationClock
{
public:
    class Timer : public AnimationTimer
    {
    public:
        explicit Timer(ManualAnimationClock& clock) : m_clock(clock)
        {
            m_clock.m_timers.append(this);
        }
        ~Timer() override { m_clock.m_timers.removeOne(this); }

        void startAt(qint64 dueMs) override
        {
            m_due = dueMs;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        qint64 due() const { return m_due; }
        void fire()
        {
            m_active = false;
            Q_EMIT timeout();
        }

    private:
        ManualAnimationClock& m_clock;
        qint64 m_due = 0;
        bool m_active = false;
    };

    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<AnimationTimer> createTimer() override
    {
        return std::make_unique<Timer>(*this);
    }

    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (int guard = 0; guard < 1000000; ++guard) {
            Timer* next = nullptr;
            for (Timer* timer : std::as_const(m_timers)) {
                if (timer->isActive() && timer->due() <= target &&
                    (!next || timer->due() < next->due()))
                    next = timer;
            }
            if (!next)
                break;
            m_now = std::max(m_now, next->due());
            next->fire();
        }
        m_now = target;
    }

private:
    qint64 m_now = 0;
    QList<Timer*> m_timers;
};
