// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

// Delivers an agent's events through the event loop, one per turn of the loop and never while
// another is being handled (not even when a handler runs a nested loop, such as a message
// box): a handler always runs to its end before the next event. Events are tagged with the
// request they belong to, so that the events of dropped requests can be withdrawn. The queue
// may be destroyed by the very handler it calls.
class AgentEventQueue : public QObject
{
    Q_OBJECT

public:
    using Delivery = std::function<void()>;

    using QObject::QObject;

    void post(quint64 requestId, Delivery delivery);
    void withdraw(const QSet<quint64>& requestIds);
    bool isEmpty() const { return m_pending.isEmpty(); }

private:
    struct Pending
    {
        quint64 requestId = 0;
        Delivery delivery;
    };

    void schedule();
    void deliverNext();

    QList<Pending> m_pending;
    bool m_scheduled = false;
    bool m_delivering = false;
};
