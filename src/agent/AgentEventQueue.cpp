// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/AgentEventQueue.h"

#include <QPointer>

// Runs posted callbacks in first-in, first-out order, one per queued call. Posting schedules a
// turn, and each finished delivery schedules the next while entries remain. Two flags keep a turn
// from being scheduled twice or started inside a running handler.
void AgentEventQueue::post(quint64 requestId, Delivery delivery)
{
    m_pending.append({requestId, std::move(delivery)});
    schedule();
}

void AgentEventQueue::withdraw(const QSet<quint64>& requestIds)
{
    // Id 0 marks events tied to no request, so a withdrawal leaves them in place.
    m_pending.removeIf([&requestIds](const Pending& pending) {
        return pending.requestId != 0 && requestIds.contains(pending.requestId);
    });
}

void AgentEventQueue::schedule()
{
    if (m_scheduled || m_delivering || m_pending.isEmpty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &AgentEventQueue::deliverNext, Qt::QueuedConnection);
}

void AgentEventQueue::deliverNext()
{
    m_scheduled = false;
    if (m_delivering || m_pending.isEmpty())
        return; // a nested event loop inside a handler: wait until that handler returns
    const Pending next = m_pending.takeFirst();
    const QPointer<AgentEventQueue> alive(this);
    m_delivering = true;
    next.delivery();
    // The handler may have destroyed this queue, so no member may be touched before this check.
    if (!alive)
        return;
    m_delivering = false;
    schedule();
}
