// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Puts a launcher on the user's desktop that starts the program on one text.
class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;

    // name: the text's file name as the list shows it; textPath: its full path, handed to the
    // program as its only argument. True when the launcher was saved.
    virtual bool CreateDesktopShortcut(const QString& name, const QString& textPath) = 0;
};
