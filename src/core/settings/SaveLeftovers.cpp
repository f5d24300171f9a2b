// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// How many random characters a temporary file's name ends with.
constexpr qsizetype randomLength = 6;

// True for exactly six ASCII letters or digits with at least one capital or digit among them:
// "aB3xYz" passes, "abcxyz" does not.
bool isRandomSuffix(QStringView suffix)
{
    if (suffix.size() != randomLength)
        return false;
    bool allLowerCase = true;
    for (const QChar c : suffix) {
        const bool lower = c >= u'a' && c <= u'z';
        if (!lower && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9'))
            return false;
        allLowerCase = allLowerCase && lower;
    }
    return !allLowerCase;
}

} // namespace

int RemoveSaveLeftovers(const QString& filePath)
{
    // An empty path would leave "." as the prefix and match dot files in the current folder.
    if (filePath.isEmpty())
        return 0;
    const QFileInfo settings(filePath);
    const QString prefix = settings.fileName() + u'.';
    const QDir folder = settings.absoluteDir();
    int removed = 0;
    const QStringList candidates =
        folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : candidates) {
        // The name filter ignores letter case by default, so the prefix is compared again exactly.
        // This also guarantees that sliced starts within the name.
        if (name.startsWith(prefix) && isRandomSuffix(QStringView(name).sliced(prefix.size())) &&
            QFile::remove(folder.filePath(name)))
            ++removed;
    }
    return removed;
}
