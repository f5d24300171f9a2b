// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Tries up to three places in order and returns the first that madePrivate() accepts, or an empty
// string. path() supplies the real locations, and choose() works only on what it is given. An
// existing folder is checked but never altered, so one with the wrong owner or mode is passed
// over.
QString UserRuntimeFolder::path()
{
    return choose(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                  QDir::tempPath(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

QString UserRuntimeFolder::choose(const QString& runtimeLocation, const QString& tempFolder,
                                  const QString& cacheFolder)
{
    if (!runtimeLocation.isEmpty() && !madePrivate(runtimeLocation).isEmpty())
        return runtimeLocation;
    const QString ownName = u"favolino-"_s + QString::number(::getuid());
    if (!tempFolder.isEmpty())
        if (QString folder = madePrivate(QDir(tempFolder).filePath(ownName)); !folder.isEmpty())
            return folder;
    // mkdir() in madePrivate() creates just the last folder of a path, so the parents must exist
    // first.
    if (!cacheFolder.isEmpty() && QDir().mkpath(cacheFolder))
        return madePrivate(QDir(cacheFolder).filePath(ownName));
    return {};
}

QString UserRuntimeFolder::madePrivate(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    // lstat() looks at the name itself, so a symbolic link is refused even when it leads to a
    // private folder. A mode of 0755 is refused too, for its group and other bits.
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return folder;
}
