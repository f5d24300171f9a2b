// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works out where the program's files are, starting from the folder of the executable. DataFolder
// chooses between the installed layout and that folder itself, and IsInstalledCopy,
// CharactersFolder and SettingsPath build on its answer. Folders pass through WithTrailingSlash,
// so names can simply be appended and two folders compared as text. No result is kept, so an
// answer can change when the disk does.
const QString settingsFileName = u"Favolino.ini"_s;

// Really creating a file is the only test that also sees read-only mounts and ACLs.
bool isWritableFolder(const QString& folder)
{
    // Qt replaces the XXXXXX to get a name not in use, and the file is removed when probe goes out
    // of scope.
    QTemporaryFile probe(folder + u".Favolino-XXXXXX"_s);
    return probe.open();
}

} // namespace

QString WithTrailingSlash(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    // Strips every slash and adds one back: "/usr//" becomes "/usr/", and "/" shrinks to nothing
    // and becomes "/" again.
    qsizetype end = folder.size();
    while (end > 0 && folder.at(end - 1) == u'/')
        --end;
    return folder.left(end) + u'/';
}

QString AppFolder()
{
    // applicationDirPath needs an application object; without one the current folder stands in.
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return WithTrailingSlash(folder);
}

bool FileExists(const QString& path)
{
    // The type is checked before opening, since opening a pipe can block until something writes to
    // it.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    file.close();
    return opened;
}

QString DataFolder(const QString& appFolder)
{
    const QString folder = WithTrailingSlash(appFolder);
    // "/usr/bin/" leads to "/usr/share/favolino"; cleanPath drops the final slash, so it is added
    // again.
    const QString installed = WithTrailingSlash(QDir::cleanPath(folder + u"../share/favolino"_s));
    // The characters folder is the mark of an installed copy; a bare share/favolino is not enough.
    if (QFileInfo(installed + u"characters"_s).isDir())
        return installed;
    return folder;
}

bool IsInstalledCopy(const QString& appFolder)
{
    const QString folder = WithTrailingSlash(appFolder);
    // DataFolder hands back the same text when there is no installed data, so comparing the
    // strings is enough.
    return !folder.isEmpty() && DataFolder(folder) != folder;
}

QString CharactersFolder(const QString& appFolder)
{
    return DataFolder(appFolder) + u"characters/"_s;
}

QString SettingsPath(const QString& appFolder)
{
    const QString folder = WithTrailingSlash(appFolder);
    // A portable copy keeps its settings beside itself; an installed one (its data lives in
    // ../share/favolino) never writes into a system folder such as /usr/bin, even as root.
    if (!folder.isEmpty() && !IsInstalledCopy(folder) && isWritableFolder(folder))
        return folder + settingsFileName;
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // With no configuration folder to be had, the program folder is used although the test above
    // turned it down.
    if (configFolder.isEmpty())
        return folder + settingsFileName;
    QDir().mkpath(configFolder);
    return WithTrailingSlash(configFolder) + settingsFileName;
}

QString SystemSettingsPath()
{
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::AppConfigLocation);
    for (const QString& folder : folders) {
        // The list of standard locations includes the user's own folder; without this skip the
        // user's settings could be taken for the system-wide defaults.
        if (folder == userFolder)
            continue;
        const QString path = WithTrailingSlash(folder) + settingsFileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
