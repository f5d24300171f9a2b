// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/StartupServices.h"

#include "core/startup/ProgramPaths.h"

// Supplies the defaults an implementation may keep: the real settings path, no way to reach a
// running copy, and no problem with any character.
QString StartupServices::settingsPath(const QString& appFolder)
{
    return SettingsPath(appFolder);
}

// With false, Main falls back to the message that the program is already running.
bool StartupServices::handOverToRunningCopy(const QString& /*path*/)
{
    return false;
}

QString StartupServices::characterProblem(const QString& /*charactersFolder*/,
                                          const QString& /*name*/)
{
    return {};
}
