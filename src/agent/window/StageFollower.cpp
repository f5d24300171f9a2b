// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/StageFollower.h"

#include <QEvent>
#include <QTimer>

namespace {
// Counted from the last event, since each new one restarts the timer.
constexpr int kSettleMs = 300;
} // namespace

StageFollower::StageFollower(QWidget* stage, QObject* parent)
    : QObject(parent), m_stage(stage), m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &StageFollower::check);
    watchChain();
    // The starting position is taken without a signal, so the first stageMoved gives only the
    // distance moved since construction.
    if (m_stage)
        m_lastSeen = m_stage->mapToGlobal(QPoint(0, 0));
}

// The old filters come off first, so that parents the stage no longer has stop being watched;
// widgets deleted meanwhile have become null in m_watched and are skipped. The walk ends at the
// first window, because a window's own parent does not carry it along.
void StageFollower::watchChain()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget* widget = m_stage; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
        if (widget->isWindow())
            break;
    }
}

bool StageFollower::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        check();
        m_settle->start();
        break;
    case QEvent::ParentChange:
        watchChain();
        check();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void StageFollower::check()
{
    if (!m_stage)
        return;
    const QPoint now = m_stage->mapToGlobal(QPoint(0, 0));
    if (now == m_lastSeen)
        return;
    // m_lastSeen is updated before the signal goes out, so a slot that moves the stage again or
    // asks lastSeen() works from the new place. From (100, 50) to (130, 40) the delta is (30,
    // -10).
    const QPoint delta = now - m_lastSeen;
    m_lastSeen = now;
    Q_EMIT stageMoved(delta);
}
