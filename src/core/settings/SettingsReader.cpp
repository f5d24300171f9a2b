// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsReader.h"

#include "core/settings/IniManager.h"
#include "core/settings/ReadingOptions.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsNumbers.h"

using namespace Qt::Literals::StringLiterals;
using SettingsNumbers::parseNumber;

namespace {

// Fills a MainSettings from the options section of an ini file and chooses the name of the
// character to use. LoadSettings and LoadCharacterSetting each point iniFile at the path and
// section before reading, so neither depends on the other having run, and iniFile stays set that
// way afterwards. The helpers read from whatever section is current and turn unusable values into
// a fallback, off or no delimiters.
std::optional<double> readNumber(const IniManager& iniFile, const QString& key,
                                 const QString& defaultValue)
{
    return parseNumber(iniFile.Leggi(key, defaultValue));
}

// The number rounded when it lies within [minimum, maximum] before rounding, else fallback.
qint32 readInRange(const IniManager& iniFile, const QString& key, const QString& defaultValue,
                   double minimum, double maximum, qint32 fallback)
{
    const auto number = readNumber(iniFile, key, defaultValue);
    // Tested before rounding, so a font size of "20.4" gives the fallback 14, not 20.
    if (number && *number >= minimum && *number <= maximum)
        return SettingsNumbers::toInt32(*number).value_or(fallback);
    return fallback;
}

// On only for a number equal to 1; 2, -1 or any text leave the switch off.
bool readSwitch(const IniManager& iniFile, const QString& key, const QString& defaultValue)
{
    const auto number = readNumber(iniFile, key, defaultValue);
    return number && *number == 1.0;
}

// The reading settings, read as the Options window reads them.
void readReadingSettings(const IniManager& iniFile, MainSettings& settings)
{
    const ReadingOptions options = ReadingOptions::read(iniFile);
    settings.Paragraphs = options.paragraphs;
    settings.SpeechRate = options.speechRate;
    settings.SentencePause = options.sentencePause;
    settings.HighlightWord = options.highlightWord;
}

// The extra delimiters of the bit set, in the order ";", ":", "-"; only codes 1 to 7 count.
QString extraDelimiters(const IniManager& iniFile)
{
    const auto number =
        readNumber(iniFile, SettingsKeys::AdditionalToken, SettingsDefaults::AdditionalToken);
    if (!number)
        return {};
    const auto code = SettingsNumbers::toInt16(*number);
    // Here rounding comes before the range test: "0.6" counts as code 1, while "7.5" becomes 8 and
    // adds nothing.
    if (!code || *code < 1 || *code > 7)
        return {};
    QString extras;
    if (*code & 1)
        extras += u';';
    // Bit 4 is tested before bit 2 to keep the order of the result: code 6 gives ":-" and code 5
    // gives ";:".
    if (*code & 4)
        extras += u':';
    if (*code & 2)
        extras += u'-';
    return extras;
}

} // namespace

void LoadSettings(IniManager& iniFile, const QString& iniPath, MainSettings& settings)
{
    iniFile.setNome(iniPath);
    iniFile.setSezione(SettingsKeys::OptionsSection);

    // Assigned, not appended, so loading again into the same settings does not pile up delimiters.
    // Code 3 ends up as ".;-" followed by CR and LF.
    settings.SentenceDelimiters = u"."_s;

    // Text that is not a number leaves the balloon switch as it was.
    if (const auto ballon = readNumber(iniFile, SettingsKeys::Ballon, SettingsDefaults::Ballon)) {
        // The rounded number is kept as it is, not reduced to 0 or 1. One too large for qint32
        // leaves the old value, but a missing key reads as "0" and overwrites it.
        if (const auto rounded = SettingsNumbers::toInt32(*ballon))
            settings.BalloonOn = *rounded;
    }
    settings.BalloonLines =
        readInRange(iniFile, SettingsKeys::LineBallon, SettingsDefaults::LineBallon, 1, 3, 2);
    settings.SkipComments = readSwitch(iniFile, SettingsKeys::Comment, SettingsDefaults::Comment);
    settings.TextFontSize =
        readInRange(iniFile, SettingsKeys::FontSize, SettingsDefaults::FontSize, 10, 20, 14);
    settings.FullScreen =
        readSwitch(iniFile, SettingsKeys::FullScreen, SettingsDefaults::FullScreen);
    // A missing key leaves this on through its default "1", but text that is no number turns it
    // off.
    settings.SmartSplitting =
        readSwitch(iniFile, SettingsKeys::SmartSplitting, SettingsDefaults::SmartSplitting);
    readReadingSettings(iniFile, settings);
    settings.SentenceDelimiters += extraDelimiters(iniFile);
    settings.SentenceDelimiters += u"\r\n"_s;
}

QString LoadCharacterSetting(IniManager& iniFile, const QString& iniPath,
                             const QStringList& installedCharacters,
                             const QString& currentCharacterName)
{
    iniFile.setNome(iniPath);
    iniFile.setSezione(SettingsKeys::OptionsSection);

    const QString agent = iniFile.Leggi(SettingsKeys::Agent, SettingsDefaults::Agent);
    // The match is exact, so a name stored in other letter case counts as not installed.
    if (installedCharacters.contains(agent, Qt::CaseSensitive))
        return agent;
    // The current character is returned without being looked up in the installed list, and it
    // comes before Merlin.
    if (!currentCharacterName.isEmpty())
        return currentCharacterName;
    const QString merlin = u"Merlin"_s;
    if (installedCharacters.contains(merlin, Qt::CaseSensitive))
        return merlin;
    // With no characters installed, value(0) gives an empty string where at(0) would be out of
    // range, so callers must expect an empty name.
    return installedCharacters.value(0);
}
