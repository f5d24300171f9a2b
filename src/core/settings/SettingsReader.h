// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/MainSettings.h"

#include <QString>
#include <QStringList>

class IniManager;

// Reads the "Opzioni" section of iniPath into settings, key by key, with the main window's
// strict rules: a bad or missing value gives that setting's default, except "Ballon", which
// keeps the value settings already holds when the file's text is not a number.
void LoadSettings(IniManager& iniFile, const QString& iniPath, MainSettings& settings);

// The character to read with: the "Agent" value when it names an installed character
// exactly (letter case counts); otherwise, at start-up (currentCharacterName empty), Merlin if
// installed, else the first installed character; otherwise the character already in use.
QString LoadCharacterSetting(IniManager& iniFile, const QString& iniPath,
                             const QStringList& installedCharacters,
                             const QString& currentCharacterName);
