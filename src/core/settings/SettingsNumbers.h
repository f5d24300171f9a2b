// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How a settings value is read as a number. A number is an optional "+" or "-", then decimal
// digits with at most one "." among them (at least one digit in all), with blanks allowed
// around it: "3", " 12 ", "2.5", "-1", ".5" and "4." are numbers; "", "1,5", "1e3", "0x10",
// "12a" and "1 2" are not. A number too large for any range stays a number, just out of range.
// Whole numbers come from rounding to the nearest, halves to the even neighbour.
namespace SettingsNumbers {

std::optional<double> parseNumber(const QString& text);

// 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double roundHalfToEven(double value);

// The value rounded, or nothing when the rounded value does not fit.
std::optional<qint16> toInt16(double value);
std::optional<qint32> toInt32(double value);

} // namespace SettingsNumbers
