// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/AgentCharacters.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class AnimatedCharacter;
struct CharacterDefinition;

// The characters an AnimatedAgent has loaded, by id (ids match without regard to case). Loading
// finds the file in the characters folder whatever the letter case of its name, validates it,
// and has the agent make the character.
class AnimatedAgentCharacters : public AgentCharacters
{
public:
    using Maker = std::function<std::unique_ptr<AnimatedCharacter>(const QString& id,
                                                                   CharacterDefinition definition)>;

    AnimatedAgentCharacters(QString charactersFolder, Maker maker);
    ~AnimatedAgentCharacters() override;

    bool Load(const QString& id, const QString& file, QString* errorMessage = nullptr) override;
    AgentCharacter* Character(const QString& id) override;

    AnimatedCharacter* animatedCharacter(const QString& id) const;
    void clear();

    // The file in folder whose name matches `file` without regard to case ("" when none).
    static QString findFile(const QString& folder, const QString& file);

private:
    QString m_folder;
    Maker m_maker;
    std::map<QString, std::unique_ptr<AnimatedCharacter>> m_characters; // by lower-case id
};
