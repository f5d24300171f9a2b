// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/OptionsReader.h"

#include "core/settings/IniManager.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsNumbers.h"

namespace {

// The value as a rounded 16-bit number; nothing for text or for a number beyond that range.
std::optional<qint16> readInt16(const IniManager& iniFile, const QString& key,
                                const QString& defaultValue)
{
    const auto number = SettingsNumbers::parseNumber(iniFile.Leggi(key, defaultValue));
    if (!number)
        return std::nullopt;
    return SettingsNumbers::toInt16(*number);
}

// Ticked for any number that rounds to a nonzero value: 2 ticks the box, 0.5 does not.
bool readLooseSwitch(const IniManager& iniFile, const QString& key, const QString& defaultValue)
{
    const auto value = readInt16(iniFile, key, defaultValue);
    return value && *value != 0;
}

// The button whose caption is the value: value − 1, rounded. A value that names no button
// selects "2", the number of lines the main window then uses.
int readLineBallonButton(const IniManager& iniFile)
{
    constexpr int twoLinesButton = 1;
    const auto number = SettingsNumbers::parseNumber(
        iniFile.Leggi(SettingsKeys::LineBallon, SettingsDefaults::LineBallon));
    if (!number)
        return twoLinesButton;
    const auto index = SettingsNumbers::toInt16(*number - 1.0);
    if (!index || *index < 0 || *index > 2)
        return twoLinesButton;
    return *index;
}

int readFontSize(const IniManager& iniFile)
{
    const auto number = SettingsNumbers::parseNumber(
        iniFile.Leggi(SettingsKeys::FontSize, SettingsDefaults::FontSize));
    if (number && *number >= 10.0 && *number <= 20.0)
        return static_cast<int>(SettingsNumbers::roundHalfToEven(*number));
    return 14;
}

// The selection follows the character in use, and only while some character is installed.
int selectedCharacterButton(const QStringList& installedCharacters,
                            const QStringList& knownCharacters, const QString& characterName)
{
    if (installedCharacters.isEmpty())
        return -1;
    const qsizetype index = knownCharacters.indexOf(characterName);
    return (index >= 0 && index <= 3) ? static_cast<int>(index) : -1;
}

std::array<bool, 3> readTokenBoxes(const IniManager& iniFile)
{
    std::array<bool, 3> boxes{};
    const auto code =
        readInt16(iniFile, SettingsKeys::AdditionalToken, SettingsDefaults::AdditionalToken);
    if (!code || *code < 1 || *code > 7)
        return boxes;
    boxes[0] = (*code & 1) != 0; // ";"
    boxes[1] = (*code & 2) != 0; // "-"
    boxes[2] = (*code & 4) != 0; // ":"
    return boxes;
}

} // namespace

OptionsValues LoadOptionsValues(IniManager& optionsIniFile, const QString& iniPath,
                                const QStringList& installedCharacters,
                                const QStringList& knownCharacters, const QString& characterName)
{
    optionsIniFile.setNome(iniPath);
    optionsIniFile.setSezione(SettingsKeys::OptionsSection);

    OptionsValues values;
    values.chkVisualizzaFumetto =
        readLooseSwitch(optionsIniFile, SettingsKeys::Ballon, SettingsDefaults::Ballon);
    values.optLineBallon = readLineBallonButton(optionsIniFile);
    values.chkSkipPresentazione =
        readLooseSwitch(optionsIniFile, SettingsKeys::Comment, SettingsDefaults::Comment);
    values.HDimFont = readFontSize(optionsIniFile);
    values.chkFullScreen =
        readLooseSwitch(optionsIniFile, SettingsKeys::FullScreen, SettingsDefaults::FullScreen);
    values.optChar = selectedCharacterButton(installedCharacters, knownCharacters, characterName);
    values.ChkToken = readTokenBoxes(optionsIniFile);
    return values;
}

std::array<bool, 4> EnabledCharacterButtons(const QStringList& installedCharacters,
                                            const QStringList& knownCharacters)
{
    std::array<bool, 4> enabled{};
    for (qsizetype j = 0; j < 4 && j < knownCharacters.size(); ++j)
        enabled[static_cast<std::size_t>(j)] = installedCharacters.contains(knownCharacters.at(j));
    return enabled;
}
