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

bool SaveSettings(IniManager& optionsIniFile, const OptionsValues& values,
                  const QStringList& knownCharacters)
{
    // The first write that fails skips the rest: they would fail the same way.
    bool saved = true;
    const auto write = [&](const QString& key, const QString& value) {
        saved = saved && optionsIniFile.Scrivi(key, value) != 0;
    };
    optionsIniFile.setSezione(SettingsKeys::WarningSection);
    write(SettingsKeys::WarningKey, SettingsKeys::WarningValue);

    optionsIniFile.setSezione(SettingsKeys::OptionsSection);
    write(SettingsKeys::Ballon, flag(values.chkVisualizzaFumetto));
    if (values.optLineBallon >= 0 && values.optLineBallon <= 2)
        write(SettingsKeys::LineBallon, QString::number(values.optLineBallon + 1));
    if (values.optChar >= 0 && values.optChar <= 3 && values.optChar < knownCharacters.size())
        write(SettingsKeys::Agent, knownCharacters.at(values.optChar));
    write(SettingsKeys::Comment, flag(values.chkSkipPresentazione));
    write(SettingsKeys::FontSize, QString::number(values.HDimFont));
    write(SettingsKeys::FullScreen, flag(values.chkFullScreen));
    write(SettingsKeys::AdditionalToken, QString::number(additionalTokenCode(values.ChkToken)));
    return saved;
}
