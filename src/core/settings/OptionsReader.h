// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/OptionsValues.h"

#include <QString>
#include <QStringList>

#include <array>

class IniManager;

// Fills the Options window's controls from the "Opzioni" section of iniPath. The switches
// are read more loosely than the main window reads them: any number that rounds to a nonzero
// 16-bit value ticks its box. The selected character is the one in use (characterName), not
// the file's "Agent" value; nothing is selected when no character is installed. A "LineBallon"
// that names no button selects "2", as the main window would then use 2 lines; a number beyond
// the 16-bit range ticks nothing.
OptionsValues LoadOptionsValues(IniManager& optionsIniFile, const QString& iniPath,
                                const QStringList& installedCharacters,
                                const QStringList& knownCharacters, const QString& characterName);

// Which of the four character buttons can be chosen: those whose character is installed.
std::array<bool, 4> EnabledCharacterButtons(const QStringList& installedCharacters,
                                            const QStringList& knownCharacters);
