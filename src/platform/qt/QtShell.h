// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/Shell.h"

// Opens addresses with the desktop's own programs. GLib's opener (gio) comes first when it is
// installed: it hands a browser the whole address, so a page of the guide opens at its topic,
// where xdg-open's generic path turns a file address into a bare path and drops the "#topic".
// Qt's own opener (xdg-open and its kin) serves where gio is missing or cannot be started.
class QtShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
};
