// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Finds which of the supported speaking characters are installed: a character is the file
// <Name>.fav in the characters folder. Names and the extension are recognised in any letter case;
// only files count (no folders, no hidden files), in order of their names, each character once.
// A missing folder holds no character.
//
// installedCharacters is replaced by the names found, each spelt as in knownCharacters. True when
// at least one was found.
bool FindInstalledCharacters(const QString& charactersFolder, const QStringList& knownCharacters,
                             QStringList& installedCharacters);

// First letter of every word upper case, every other letter lower case ("mERLIN" -> "Merlin").
QString ProperCase(const QString& text);
