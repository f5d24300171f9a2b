// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/startup/MessageIcon.h"

#include <QString>

// What start-up needs from the world outside the core: the one-copy check, a message box and the
// program's folders. The application implements it with a lock file and QMessageBox; tests fake
// it. The settings path has a working default that tests may replace.
class StartupServices
{
public:
    virtual ~StartupServices() = default;

    // True when another copy of the program is running. Asked before anything else; an
    // implementation that takes a lock keeps it for the life of the process.
    virtual bool isAnotherInstanceRunning() = 0;

    // A modal message box with the title "Favolino" and an OK button; returns when it is closed.
    virtual void showMessage(const QString& text, MessageIcon icon) = 0;

    // The folder of the executable, ending in "/".
    virtual QString appFolder() const = 0;

    // Full path of Favolino.ini for a program in appFolder.
    virtual QString settingsPath(const QString& appFolder);

    // Why the named character's file in charactersFolder cannot be loaded (one sentence that
    // names the file), or nothing when it can. The default trusts every file.
    virtual QString characterProblem(const QString& charactersFolder, const QString& name);

    // Asks the running copy to read the story at path as if the user had chosen it; true when
    // that copy took it. The default has no way to reach another copy.
    virtual bool handOverToRunningCopy(const QString& path);
};
