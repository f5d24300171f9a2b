// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtShell.h"

#include <QDesktopServices>

bool QtShell::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
