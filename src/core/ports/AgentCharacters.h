// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class AgentCharacter;

// The characters an Agent has loaded, found by the id they were loaded under.
class AgentCharacters
{
public:
    virtual ~AgentCharacters() = default;

    // Loads the character file named file (for example "Merlin.fav") from the agent's
    // characters folder and keeps it under id. On failure returns false and, when errorMessage
    // is given, a sentence naming the file and the problem.
    virtual bool Load(const QString& id, const QString& file, QString* errorMessage = nullptr) = 0;
    // The character loaded under id, or nullptr. The Agent owns it.
    virtual AgentCharacter* Character(const QString& id) = 0;
};
