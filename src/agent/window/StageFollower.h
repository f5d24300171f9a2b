// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// Watches where a widget (the stage the character stands on) is on the screen: it moves when
// its window is moved by the user or the window manager, and when the layout of the window
// moves it inside (a full-screen layout centres the panel that holds it). Qt tells only the
// widget that moved, so the stage and every parent up to its window are watched; each change
// of the stage's screen position is reported once, as the distance it moved. A window manager
// may confirm a window's place after Qt has already taken it for granted, without a further
// event: a look a moment after the last event catches that too.
class QTimer;

class StageFollower : public QObject
{
    Q_OBJECT

public:
    explicit StageFollower(QWidget* stage, QObject* parent = nullptr);

    QWidget* stage() const { return m_stage; }
    // The stage's top-left corner on the screen as last seen.
    QPoint lastSeen() const { return m_lastSeen; }

Q_SIGNALS:
    void stageMoved(QPoint delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchChain();
    void check();

    QPointer<QWidget> m_stage;
    QList<QPointer<QWidget>> m_watched;
    QPoint m_lastSeen;
    QTimer* m_settle = nullptr;
};
