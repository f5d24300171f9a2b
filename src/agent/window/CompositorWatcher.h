// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QTimer;

// Follows the desktop's compositor as it comes and goes while the program runs, so that the
// character's windows can switch between real transparency and an opaque, shape-cut drawing
// the moment it changes (a translucent window without a compositor shows black where it is
// transparent). On X11 the server reports every change of the _NET_WM_CM_S<screen> selection's
// owner through XFixes; without XFixes the owner is asked again once a second. Other platforms
// always compose and never change.
class CompositorWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit CompositorWatcher(QObject* parent = nullptr);
    ~CompositorWatcher() override;

    bool isActive() const { return m_active; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void activeChanged(bool active);

private:
    void recheck();

    bool m_active = true;
    bool m_filtering = false;
    quint32 m_selection = 0;         // the selection's atom
    int m_selectionNotifyEvent = -1; // XFixes' selection-notify event code
    QTimer* m_poll = nullptr;
};
