// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/Shell.h"

// Opens addresses with the desktop's own programs through Qt (xdg-open and its kin).
class QtShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override;
};
