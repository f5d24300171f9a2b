// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The program-wide state fixed at start-up and shared by the windows. Only CharacterName
// changes later (when the settings are read).
struct ProgramState
{
    // The supported characters, always in this order; the index is a character's number.
    QStringList KnownCharacters{QStringLiteral("Merlin"), QStringLiteral("Peedy"),
                                QStringLiteral("Genie"), QStringLiteral("Robby")};
    QStringList InstalledCharacters; // 1 to 4 of KnownCharacters, none twice
    QString CharacterName;           // the character in use
    bool AutoStart = false;          // started with a text file on the command line
    QString AutoStartFile;           // that file's full path, else empty
    QString OpenFile;                // "--apri STORIA": read in the window as if chosen there
    QString IniPath;                 // full path of Favolino.ini
    QString SystemIniPath;           // the lab-wide defaults under it, else empty
    QString CharactersFolder;        // where the character files are
    QString DataFolder;              // characters/ and help/ live below it
    bool HandedOver = false;         // a second copy gave its story to the running one
    // Characters whose file is there but cannot be loaded, each with a sentence that names the
    // file and the problem; they are not among InstalledCharacters.
    QMap<QString, QString> DamagedCharacters;
};
