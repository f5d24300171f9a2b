// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSet>
#include <QString>
#include <QtGlobal>

// Where a character hands the events it raises: the agent queues them and delivers them
// through the event loop, one at a time. Every event of a request carries that request's id,
// so the events of requests dropped by StopAll can be taken back before anyone sees them.
class AgentEventSink
{
public:
    virtual ~AgentEventSink() = default;

    virtual quint64 newRequestId() = 0;
    virtual void postBookmark(quint64 requestId, qint32 bookmarkId) = 0;
    virtual void postWord(quint64 requestId, qint32 start, const QString& word) = 0;
    virtual void postRequestComplete(quint64 requestId) = 0;
    virtual void postDragComplete(const QString& characterId, int button, int shift,
                                  QPoint cursor) = 0;
    virtual void postShow(const QString& characterId, quint64 requestId, int cause) = 0;
    virtual void dropEventsOf(const QSet<quint64>& requestIds) = 0;
};
