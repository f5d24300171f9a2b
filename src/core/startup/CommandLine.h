// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command line of automatic mode: the arguments after the program name form one path, the
// text to read at once. It is not split at spaces, quotation marks stay part of it and its
// extension is not looked at.

// The arguments joined by single spaces, without leading and trailing spaces.
QString CommandLineText(const QStringList& argumentsAfterProgramName);

// The file to read at start-up: the command-line text when it is longer than 8 characters and
// names a file that can be opened, else "".
QString AutoStartFileFor(const QString& commandLineText);
