// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsWriter.h"

#include "core/settings/IniManager.h"
#include "core/settings/ProfileChanges.h"
#include "core/settings/ReadingOptions.h"
#include "core/settings/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the values of the Options window into key changes and sends them to the settings file as
// one batch. AddSettings fills a ProfileChanges section by section, and both save functions start
// from it; SaveOptions puts the reading options into the same batch before its single writeAll
// call. Tick boxes become "1" or "0" and numbers become decimal text.
QString flag(bool ticked)
{
    return ticked ? u"1"_s : u"0"_s;
}

// The three ticks are packed as bits worth 1, 2 and 4, so each combination has its own number from
// 0 to 7: first and third ticked give 1 + 4 = 5.
int additionalTokenCode(const std::array<bool, 3>& chkToken)
{
    return (chkToken[0] ? 1 : 0) + (chkToken[1] ? 2 : 0) + (chkToken[2] ? 4 : 0);
}

} // namespace

void AddSettings(ProfileChanges& changes, const OptionsValues& values,
                 const QStringList& knownCharacters)
{
    changes.setSection(SettingsKeys::WarningSection);
    changes.write(SettingsKeys::WarningKey, SettingsKeys::WarningValue);

    // The writes below go into the section set last, so this has to stand between the warning key
    // and the option keys.
    changes.setSection(SettingsKeys::OptionsSection);
    changes.write(SettingsKeys::Ballon, flag(values.chkVisualizzaFumetto));
    // The buttons count from 0 and the file from 1: button 2 is stored as "3".
    if (values.optLineBallon >= 0 && values.optLineBallon <= 2)
        changes.write(SettingsKeys::LineBallon, QString::number(values.optLineBallon + 1));
    // The size test keeps at() inside the list: with two known characters, button 3 writes
    // nothing.
    if (values.optChar >= 0 && values.optChar <= 3 && values.optChar < knownCharacters.size())
        changes.write(SettingsKeys::Agent, knownCharacters.at(values.optChar));
    changes.write(SettingsKeys::Comment, flag(values.chkSkipPresentazione));
    changes.write(SettingsKeys::FontSize, QString::number(values.HDimFont));
    changes.write(SettingsKeys::FullScreen, flag(values.chkFullScreen));
    changes.write(SettingsKeys::AdditionalToken,
                  QString::number(additionalTokenCode(values.ChkToken)));
}

bool SaveSettings(IniManager& optionsIniFile, const OptionsValues& values,
                  const QStringList& knownCharacters)
{
    ProfileChanges changes;
    AddSettings(changes, values, knownCharacters);
    optionsIniFile.setSezione(SettingsKeys::OptionsSection);
    return optionsIniFile.writeAll(changes) != 0;
}

bool SaveOptions(IniManager& optionsIniFile, const OptionsValues& values,
                 const ReadingOptions& readingOptions, const QStringList& knownCharacters)
{
    ProfileChanges changes;
    AddSettings(changes, values, knownCharacters);
    readingOptions.addTo(changes);
    optionsIniFile.setSezione(SettingsKeys::OptionsSection);
    return optionsIniFile.writeAll(changes) != 0;
}
