// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// A one-shot alarm on an AnimationClock: it fires once when the clock reaches the time it was
// started for. Restarting replaces the previous time.
class AnimationTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AnimationTimer() override = default;

    virtual void startAt(qint64 dueMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};
