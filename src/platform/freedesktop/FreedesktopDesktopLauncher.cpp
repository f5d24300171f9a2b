// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/FreedesktopDesktopLauncher.h"

#include "platform/freedesktop/DesktopEntryEscaping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;
using DesktopEntryEscaping::escapeValue;
using DesktopEntryEscaping::quoteExecArgument;

const QString FreedesktopDesktopLauncher::ThemeIconName = u"favolino-storia"_s;

namespace {

constexpr QFileDevice::Permissions ExecutableFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

bool writeWhole(const QString& path, const QByteArray& contents, QFileDevice::Permissions mode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk shows at the flush, not at the commit (see PrivateProfileStore).
    if (file.write(contents) != contents.size() || !file.flush())
        return false;
    if (!file.setPermissions(mode))
        return false;
    return file.commit();
}

} // namespace

FreedesktopDesktopLauncher::FreedesktopDesktopLauncher(Places places) : m_places(std::move(places))
{}

QString FreedesktopDesktopLauncher::userDesktopFolder()
{
    // XDG_DESKTOP_DIR set in the environment wins over the user-dirs file Qt reads.
    const QString fromEnvironment = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString FreedesktopDesktopLauncher::launcherText(const QString& name, const QString& textPath,
                                                 const QString& programPath,
                                                 const QString& workingFolder, const QString& icon)
{
    QString exec = quoteExecArgument(programPath) + u' ' + quoteExecArgument(textPath);
    if (programPath.contains(u'%')) {
        // GLib looks for the program of an Exec line before it turns "%%" back into "%", and
        // refuses the whole launcher when it is not there. /bin/sh starts it instead, taking the
        // path as a positional parameter: never as shell syntax.
        exec = u"/bin/sh -c "_s + quoteExecArgument(u"exec \"$0\" \"$@\""_s) + u' ' + exec;
    }
    QString text;
    text += u"[Desktop Entry]\n"_s;
    text += u"Type=Application\n"_s;
    text += u"Version=1.0\n"_s;
    text += u"Name="_s + escapeValue(name) + u'\n';
    text += u"Comment="_s + escapeValue(name) + u'\n';
    text += u"Exec="_s + escapeValue(exec) + u'\n';
    text += u"Path="_s + escapeValue(workingFolder) + u'\n';
    text += u"Icon="_s + escapeValue(icon) + u'\n';
    text += u"Terminal=false\n"_s;
    return text;
}

// The icon as a file of its own, copied once from what the program ships, so that the desktop
// finds it wherever the program runs from (installed or in a build folder).
QString FreedesktopDesktopLauncher::installedIcon() const
{
    if (m_places.iconSource.isEmpty() || m_places.iconFolder.isEmpty())
        return ThemeIconName;
    QFile source(m_places.iconSource);
    if (!source.open(QIODevice::ReadOnly))
        return ThemeIconName;
    const QByteArray picture = source.readAll();
    const QString target =
        QDir(m_places.iconFolder)
            .filePath(ThemeIconName + u'.' + QFileInfo(m_places.iconSource).suffix());
    QFile existing(target);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == picture)
        return target;
    existing.close();
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!QDir().mkpath(m_places.iconFolder) || !writeWhole(target, picture, readable))
        return ThemeIconName;
    return target;
}

bool FreedesktopDesktopLauncher::CreateDesktopShortcut(const QString& name, const QString& textPath)
{
    if (name.isEmpty() || name.contains(u'/') || m_places.desktopFolder.isEmpty())
        return false;
    if (!QDir().mkpath(m_places.desktopFolder))
        return false;
    const QString text =
        launcherText(name, textPath, m_places.programPath, m_places.workingFolder, installedIcon());
    const QString path = QDir(m_places.desktopFolder).filePath(name + u".desktop"_s);
    return writeWhole(path, text.toUtf8(), ExecutableFile);
}
