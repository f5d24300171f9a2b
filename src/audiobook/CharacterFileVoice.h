// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/VoiceSettings.h"

#include <QString>

#include <optional>

// The voice a character speaks a reading with, as its character file gives it (variant, rate,
// pitch, range), in Italian. Nothing when the file cannot be loaded; error then says why.
std::optional<VoiceSettings> CharacterFileVoice(const QString& charactersFolder,
                                                const QString& characterName, QString* error);
