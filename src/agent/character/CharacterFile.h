// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/CharacterDefinition.h"

#include <QImage>
#include <QString>

#include <optional>

// Reads a character file from disk and validates it (see docs/character-format.md). On failure
// returns nothing and, when error is given, one sentence that names the file and the problem.
// Never follows a reference outside the file; refuses oversized input before reading it.
std::optional<CharacterDefinition> loadCharacterFile(const QString& path, QString* error);

// One frame of the named animation (any letter case) `ms` milliseconds in, drawn offscreen at
// the character's size on a transparent background; a null image when there is no such
// animation. For contact sheets and tests; needs a QGuiApplication.
QImage renderCharacterFrame(const CharacterDefinition& character, const QString& animation, int ms);
