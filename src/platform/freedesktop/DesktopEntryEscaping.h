// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The escaping rules of freedesktop desktop entries, for values that come from file names and
// must reach the program exactly as they are, never as commands.
namespace DesktopEntryEscaping {

// A string value: backslash, line feed, carriage return and tab as \\ \n \r \t, and a leading
// blank as \s so that it is not taken for spacing around the "=".
QString escapeValue(const QString& value);

// One argument of an Exec line, before the whole line is escaped as a string value: in double
// quotes, with ", `, $ and \ preceded by a backslash and % doubled, so that no character of it
// is taken for a field code or reaches a shell as syntax.
QString quoteExecArgument(const QString& argument);

} // namespace DesktopEntryEscaping
