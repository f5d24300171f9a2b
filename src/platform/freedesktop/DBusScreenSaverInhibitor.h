// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/ScreenSaverInhibitor.h"

#include <QString>

// Keeps the screen saver off through the desktop's org.freedesktop.ScreenSaver service on the
// session bus (Inhibit, then UnInhibit with the cookie it gave). Without a session bus or
// without the service nothing happens and nothing is shown. An inhibition still held when the
// object goes is lifted then.
class DBusScreenSaverInhibitor : public ScreenSaverInhibitor
{
public:
    // service: the bus name to talk to; tests pass one of their own.
    explicit DBusScreenSaverInhibitor(
        QString service = QStringLiteral("org.freedesktop.ScreenSaver"));
    ~DBusScreenSaverInhibitor() override;

    DBusScreenSaverInhibitor(const DBusScreenSaverInhibitor&) = delete;
    DBusScreenSaverInhibitor& operator=(const DBusScreenSaverInhibitor&) = delete;

    bool setScreenSaverActive(bool active) override;

    bool isInhibiting() const { return m_inhibited; }

private:
    bool inhibit();
    bool unInhibit();

    QString m_service;
    bool m_inhibited = false;
    uint m_cookie = 0;
};
