// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The two conventions every command-line program keeps: "--help" (or "-h") and "--version" print
// a short text in Italian and end the program before any window opens. A command line that names
// an existing file is always a story, even when the file is called like an option. Any other
// command line that starts with "-" and is not "--apri STORIA" is a mistake: the usage is
// printed on standard error and the program ends with status 2.

enum class CommandLineRequest
{
    Run,           // start the program (with a story when the command line names one)
    Help,          // print HelpText() and end
    Version,       // print VersionText() and end
    Export,        // "--esporta STORIA FILE_AUDIO": save a story as audio, without any window
    UnknownOption, // print UnknownOptionText() and HelpText() on standard error, end with 2
};

inline constexpr QStringView ExportOption = u"--esporta";

CommandLineRequest RequestOf(const QStringList& argumentsAfterProgramName);

// "--apri STORIA": the story is opened in the program's window, as if chosen there and "Leggi"
// pressed (a kept place is offered), rather than read at once in automatic mode. The desktop's
// "Apri con" uses it; the program's own desktop shortcuts give the bare path.
inline const QString OpenInWindowOption = QStringLiteral("--apri");

// Whether the command line is "--apri" followed by a story (and not a file of that name).
bool OpensInWindow(const QStringList& argumentsAfterProgramName);

// The arguments that name the story: without "--apri" when OpensInWindow.
QStringList StoryArguments(const QStringList& argumentsAfterProgramName);

// What "--help" prints, ending in a line break.
QString HelpText();

// The line that names the unknown option, ending in a line break.
QString UnknownOptionText(const QStringList& argumentsAfterProgramName);

// What "--version" prints, ending in a line break.
QString VersionText(const QString& version);
