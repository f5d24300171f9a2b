// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/AnimatedAgentCharacters.h"

#include "agent/AnimatedCharacter.h"
#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterFileReader.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Keeps loaded characters in a map keyed by lower-case id and resolves their files by name. A load
// finds the path, parses the definition and only then replaces the map entry with what the maker
// returns, so a failed load leaves an earlier character under that id untouched. Lookups return
// pointers that the map still owns; they dangle after a reload of the same id or a clear.
AnimatedAgentCharacters::AnimatedAgentCharacters(QString charactersFolder, Maker maker)
    : m_folder(std::move(charactersFolder)), m_maker(std::move(maker))
{}

AnimatedAgentCharacters::~AnimatedAgentCharacters() = default;

QString AnimatedAgentCharacters::findFile(const QString& folder, const QString& file)
{
    // An exact name wins; the folder is scanned only when that fails, so "robot.x" can still find
    // "Robot.x" on a case-sensitive file system.
    const QFileInfo requested(QDir(folder), file);
    if (requested.isFile())
        return requested.filePath();
    const QDir directory = requested.dir();
    const QStringList entries = directory.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(requested.fileName(), Qt::CaseInsensitive) == 0)
            return directory.filePath(entry);
    }
    return {};
}

bool AnimatedAgentCharacters::Load(const QString& id, const QString& file, QString* errorMessage)
{
    const QString path = findFile(m_folder, file);
    if (path.isEmpty()) {
        if (errorMessage) {
            *errorMessage = CharacterFileReader::fileProblem(
                file, u"il file non c'è nella cartella dei personaggi (%1)"_s.arg(
                          QDir::toNativeSeparators(m_folder)));
        }
        return false;
    }
    QString error;
    std::optional<CharacterDefinition> definition = loadCharacterFile(path, &error);
    if (!definition) {
        if (errorMessage)
            *errorMessage = error;
        return false;
    }
    // A second load under the same id replaces the character.
    m_characters.erase(id.toLower());
    // emplace doesn't overwrite an existing key, so without the erase above the old character
    // would stay.
    m_characters.emplace(id.toLower(), m_maker(id, std::move(*definition)));
    return true;
}

AgentCharacter* AnimatedAgentCharacters::Character(const QString& id)
{
    return animatedCharacter(id);
}

AnimatedCharacter* AnimatedAgentCharacters::animatedCharacter(const QString& id) const
{
    const auto found = m_characters.find(id.toLower());
    return found == m_characters.end() ? nullptr : found->second.get();
}

void AnimatedAgentCharacters::clear()
{
    m_characters.clear();
}
