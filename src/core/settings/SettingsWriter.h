// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/OptionsValues.h"

#include <QStringList>

class IniManager;

// Writes the warning section and the seven option keys from the Options window's controls
// through optionsIniFile, whose nome the window has already set; only sezione is changed.
// A line-count or character button that is not selected leaves its key as the file has it.
// Returns false when a write failed (a read-only file, a folder in its place, a full disk): each
// write replaces the file whole, so it then still holds its old values for the keys not yet
// written.
bool SaveSettings(IniManager& optionsIniFile, const OptionsValues& values,
                  const QStringList& knownCharacters);
