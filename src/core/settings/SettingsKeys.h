// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The names that make up Favolino.ini: its two sections, the warning line that the Options
// window writes first, the seven option keys and the value each reader falls back on when a
// key is missing. Readers, the writer and the Options window all take them from here.
namespace SettingsKeys {

inline const QString WarningSection = QStringLiteral("ATTENZIONE IMPORTANTE");
inline const QString WarningKey = QStringLiteral(">");
inline const QString WarningValue = QStringLiteral("Non modificare manualmente questo file! =<");

inline const QString OptionsSection = QStringLiteral("Opzioni");

inline const QString Ballon = QStringLiteral("Ballon");
inline const QString LineBallon = QStringLiteral("LineBallon");
inline const QString Agent = QStringLiteral("Agent");
inline const QString Comment = QStringLiteral("Comment");
inline const QString FontSize = QStringLiteral("FontSize");
inline const QString FullScreen = QStringLiteral("FullScreen");
inline const QString AdditionalToken = QStringLiteral("AdditionalToken");
// 1: numbers, abbreviations and initials do not end a sentence; 0: cut at every delimiter.
inline const QString SmartSplitting = QStringLiteral("SmartSplitting");

} // namespace SettingsKeys

// The text each reader uses for a key that the file does not hold.
namespace SettingsDefaults {

inline const QString Ballon = QStringLiteral("0");
inline const QString LineBallon = QStringLiteral("2");
inline const QString Agent = QStringLiteral("Merlin");
inline const QString Comment = QStringLiteral("0");
inline const QString FontSize = QStringLiteral("14");
inline const QString FullScreen = QStringLiteral("0");
inline const QString AdditionalToken = QStringLiteral("0");
inline const QString SmartSplitting = QStringLiteral("1");

} // namespace SettingsDefaults
