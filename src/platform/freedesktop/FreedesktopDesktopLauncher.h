// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/DesktopLauncher.h"

#include <QString>

// Makes desktop shortcuts as freedesktop launchers: "<name>.desktop" in the user's desktop
// folder, executable, starting the program with the text's full path as its only argument, in
// the program's folder, with the open-book-and-wand icon. The file is replaced as a whole, so a
// launcher made twice is one file and a failed write leaves no half-written launcher. Every
// value taken from a file name is escaped, so a name can never run anything.
class FreedesktopDesktopLauncher : public DesktopLauncher
{
public:
    struct Places
    {
        QString desktopFolder; // where launchers are written; made when missing
        QString programPath;   // absolute path of the program
        QString workingFolder; // the program's folder
        QString iconSource;    // the launcher icon as shipped, e.g. a Qt resource
        QString iconFolder;    // where the icon is copied for the desktop to find it
    };

    // The icon's name in the icon theme, used when its file cannot be written.
    static const QString ThemeIconName;

    explicit FreedesktopDesktopLauncher(Places places);

    bool CreateDesktopShortcut(const QString& name, const QString& textPath) override;

    // The launcher's text for one story.
    static QString launcherText(const QString& name, const QString& textPath,
                                const QString& programPath, const QString& workingFolder,
                                const QString& icon);

    // The desktop folder as the user's desktop settings give it.
    static QString userDesktopFolder();

private:
    QString installedIcon() const;

    Places m_places;
};
