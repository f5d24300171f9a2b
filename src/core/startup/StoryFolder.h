// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which folder's stories the file list shows. A portable copy shows the folder it was started
// in, as it always has. An installed copy shows the folder the user chose last, remembered in
// the settings file, or else the user's Documents folder (the home folder when there is none).
// A remembered folder that has gone away counts as none.

QString StartingStoryFolder(bool installedCopy, const QString& rememberedFolder,
                            const QString& startFolder, const QString& documentsFolder,
                            const QString& homeFolder);

// folder when it holds a story (a "*.txt", a PDF, an EPUB, a Word or LibreOffice document);
// else samplesFolder (our own sample stories) when that holds one; else folder.
QString FolderOrSamples(const QString& folder, const QString& samplesFolder);

// The folder remembered in the settings file at iniPath, else the one of the lab-wide settings
// at systemIniPath (empty for none), or "" when neither names one.
QString RememberedStoryFolder(const QString& iniPath, const QString& systemIniPath = {});

// Remembers folder in the settings file at iniPath; false when the file could not be written.
bool RememberStoryFolder(const QString& iniPath, const QString& folder);
