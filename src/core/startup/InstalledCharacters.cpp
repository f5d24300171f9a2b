// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/InstalledCharacters.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Matches the file names in the characters folder against the known characters. The extension is
// cut off, ProperCase evens out the letter case, and the result must equal a known name exactly,
// so a known name not itself in that form would not be found.
const QString characterFileExtension = u".fav"_s;

} // namespace

QString ProperCase(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& character : result) {
        if (wordStart && character.isLetter())
            character = character.toUpper();
        // Only white space starts a new word, so "anna-maria" becomes "Anna-maria". A word that
        // begins with a digit gets no capital: "2merlin" stays as it is.
        wordStart = character.isSpace();
    }
    return result;
}

bool FindInstalledCharacters(const QString& charactersFolder, const QStringList& knownCharacters,
                             QStringList& installedCharacters)
{
    // Emptied before the first return, so that a false result comes with an empty list.
    installedCharacters.clear();
    const QDir folder(charactersFolder);
    // An empty path has to be refused by itself, because QDir takes it as the current folder.
    if (charactersFolder.isEmpty() || !folder.exists())
        return false;

    // Hidden files and special files (pipes, sockets, devices) are left out by these filters.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        if (fileName.size() <= characterFileExtension.size() ||
            !fileName.endsWith(characterFileExtension, Qt::CaseInsensitive))
            continue;
        const QString name = ProperCase(fileName.chopped(characterFileExtension.size()));
        // Where file names are case-sensitive, "Merlin.fav" and "MERLIN.FAV" can both be there;
        // both give "Merlin" and the second is skipped.
        if (knownCharacters.contains(name) && !installedCharacters.contains(name))
            installedCharacters.append(name);
    }
    return !installedCharacters.isEmpty();
}
