// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

bool QtShell::openUrl(const QUrl& url)
{
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    // The address is one argument of its own: nothing in it can reach a shell.
    if (!gio.isEmpty() &&
        QProcess::startDetached(gio, {u"open"_s, QString::fromUtf8(url.toEncoded())}))
        return true;
    return QDesktopServices::openUrl(url);
}
