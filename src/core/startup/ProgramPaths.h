// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program's own files are. Folders returned here always end in exactly one "/".
//
// The program folder is the folder of the executable. The data folder (characters, help) is
// <program folder>/../share/favolino/ for an installed copy and the program folder itself in a
// build tree or a portable copy. The settings file lives in the program folder when that can be
// written to, else in the user's configuration folder.

// The folder of the executable, ending in "/" (also at the root).
QString AppFolder();

// The folder with exactly one "/" at its end; an empty path stays empty.
QString WithTrailingSlash(const QString& folder);

// True when path names a file that can be opened for reading. It is opened and closed again;
// nothing is read. Folders, special files (pipes, devices), an empty path and unreadable files
// give False.
bool FileExists(const QString& path);

QString DataFolder(const QString& appFolder);
// True for a program installed into the system (its data in ../share/favolino), false for a
// portable copy or a build tree.
bool IsInstalledCopy(const QString& appFolder);
QString CharactersFolder(const QString& appFolder);

// appFolder + "Favolino.ini" when the program folder is writable; else Favolino.ini in the
// user's configuration folder, which is created when missing.
QString SettingsPath(const QString& appFolder);

// The lab-wide settings file whose keys are every user's defaults: the first Favolino.ini in the
// program's folders of the system configuration folders (XDG_CONFIG_DIRS, else /etc/xdg), as in
// /etc/xdg/Favolino/Favolino.ini; empty when there is none.
QString SystemSettingsPath();
