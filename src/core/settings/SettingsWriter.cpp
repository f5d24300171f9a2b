// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsWriter.h"

#include "core/settings/IniManager.h"
#include "core/settings/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString flag(bool ticked)
{
    return ticked ? u"1"_s : u"0"_s;
}

int additionalTokenCode(const std::array<bool, 3>& chkToken)
{
    return (chkToken[0] ? 1 : 0) + (chkToken[1] ? 2 : 0) + (chkToken[2] ? 4 : 0);
}

} // namespace

void SaveSettings(IniManager& optionsIniFile, const OptionsValues& values,
                  const QStringList& knownCharacters)
{
    optionsIniFile.setSezione(SettingsKeys::WarningSection);
    optionsIniFile.Scrivi(SettingsKeys::WarningKey, SettingsKeys::WarningValue);

    optionsIniFile.setSezione(SettingsKeys::OptionsSection);
    optionsIniFile.Scrivi(SettingsKeys::Ballon, flag(values.chkVisualizzaFumetto));
    if (values.optLineBallon >= 0 && values.optLineBallon <= 2)
        optionsIniFile.Scrivi(SettingsKeys::LineBallon, QString::number(values.optLineBallon + 1));
    if (values.optChar >= 0 && values.optChar <= 3 && values.optChar < knownCharacters.size())
        optionsIniFile.Scrivi(SettingsKeys::Agent, knownCharacters.at(values.optChar));
    optionsIniFile.Scrivi(SettingsKeys::Comment, flag(values.chkSkipPresentazione));
    optionsIniFile.Scrivi(SettingsKeys::FontSize, QString::number(values.HDimFont));
    optionsIniFile.Scrivi(SettingsKeys::FullScreen, flag(values.chkFullScreen));
    optionsIniFile.Scrivi(SettingsKeys::AdditionalToken,
                          QString::number(additionalTokenCode(values.ChkToken)));
}
