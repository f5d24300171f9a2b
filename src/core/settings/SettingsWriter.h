// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/OptionsValues.h"

#include <QStringList>

class IniManager;
class ProfileChanges;
struct ReadingOptions;

// Adds the warning section and the seven option keys from the Options window's controls to
// changes, leaving them set to the options section. A line-count or character button that is
// not selected leaves its key as the file has it.
void AddSettings(ProfileChanges& changes, const OptionsValues& values,
                 const QStringList& knownCharacters);

// Writes those keys through optionsIniFile, whose nome the window has already set, in one
// rewrite of the file. Returns false when it failed (a read-only file, a folder in its place, a
// full disk): the file then still holds all its old values.
bool SaveSettings(IniManager& optionsIniFile, const OptionsValues& values,
                  const QStringList& knownCharacters);

// What the Options window saves: those keys and the reading options, all in one rewrite of
// the file, so that a save cut short leaves the old settings or the new ones, never a mix.
bool SaveOptions(IniManager& optionsIniFile, const OptionsValues& values,
                 const ReadingOptions& readingOptions, const QStringList& knownCharacters);
