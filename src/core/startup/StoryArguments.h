// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The two ways a story comes on the command line. "favolino STORIA" (the desktop shortcuts the
// program makes) reads it at once and closes at the end: automatic mode. "favolino --apri STORIA"
// (the desktop entry, which the file manager's "Apri con Favolino" runs) opens the normal window
// on it and reads it there, and the window stays open. Which file the words name is left to
// CommandLineText and AutoStartFileFor.

inline const QString OpenInWindowOption = QStringLiteral("--apri");

// True when the command line is "--apri" followed by at least one more word.
bool OpensInWindow(const QStringList& argumentsAfterProgramName);

// The words that name the story: the arguments without a leading "--apri".
QStringList StoryArgumentsOf(const QStringList& argumentsAfterProgramName);
