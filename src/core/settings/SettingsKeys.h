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
// How a single line break inside a paragraph is read: 0 automatic (joined when the text is
// found to be hard-wrapped), 1 always joined, 2 never joined (every line break ends a sentence).
inline const QString ParagraphMode = QStringLiteral("ParagraphMode");
// Voice speed in steps around the character's own rate: -2 (very slow) .. 2 (very fast).
inline const QString SpeechRate = QStringLiteral("SpeechRate");
// Pause after each sentence, in milliseconds (250 .. 3000).
inline const QString SentencePause = QStringLiteral("SentencePause");
// 1: the word being spoken is highlighted in the sentence box; 0: no highlight.
inline const QString HighlightWord = QStringLiteral("HighlightWord");

} // namespace SettingsKeys

// Allowed values of the reading settings; a value outside them is read as the default.
namespace SettingsLimits {

inline constexpr int ParagraphModeAutomatic = 0;
inline constexpr int ParagraphModeAlways = 1;
inline constexpr int ParagraphModeNever = 2;
inline constexpr int SpeechRateMin = -2;
inline constexpr int SpeechRateMax = 2;
inline constexpr int SentencePauseMin = 250;
inline constexpr int SentencePauseMax = 3000;

} // namespace SettingsLimits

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
inline const QString ParagraphMode = QStringLiteral("0");
inline const QString SpeechRate = QStringLiteral("0");
inline const QString SentencePause = QStringLiteral("1000");
inline const QString HighlightWord = QStringLiteral("1");

} // namespace SettingsDefaults
