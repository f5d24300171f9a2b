// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/CharacterFileVoice.h"

#include "agent/character/CharacterFile.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

// Loads the character's ".fav" file from the folder and copies its four voice values into a
// VoiceSettings, where anything else keeps its default; error is handed to loadCharacterFile, and
// a failed load returns nothing.
std::optional<VoiceSettings> CharacterFileVoice(const QString& charactersFolder,
                                                const QString& characterName, QString* error)
{
    const std::optional<CharacterDefinition> definition =
        loadCharacterFile(QDir(charactersFolder).filePath(characterName + u".fav"_s), error);
    if (!definition)
        return std::nullopt;
    VoiceSettings voice;
    voice.variant = definition->voice.variant;
    voice.rate = definition->voice.rate;
    voice.pitch = definition->voice.pitch;
    voice.range = definition->voice.range;
    return voice;
}
