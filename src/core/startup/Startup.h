// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/startup/ProgramState.h"
#include "core/startup/StartupServices.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The program's start: refuses a second copy, makes sure a speaking character is installed,
// fixes where the settings and the program's data are, and takes the text of automatic mode from
// the command line, filling the program-wide state in that order. Showing the main window is
// left to the caller.

inline constexpr QStringView AlreadyRunningMessage = u"Il programma è già attivo.";
inline constexpr QStringView NoCharacterMessage = u"Nessun personaggio installato.";
// Followed by one line for each character that cannot be loaded.
inline constexpr QStringView DamagedCharactersMessage =
    u"Questi personaggi non si possono caricare e non saranno usati:";
inline constexpr QStringView GoingOnWithOthersMessage = u"Favolino continua con gli altri.";
// A story named on the command line (%1) that is not there or cannot be read; the window opens
// without it.
inline const QString MissingStoryMessage =
    QStringLiteral("Non riesco ad aprire la storia «%1»: il file non c'è o non si può leggere.");

// True: the state is complete and the caller shows the main window. False: the process ends,
// either after a message or, for a second copy started with a story, once the running copy has
// taken the story (state.HandedOver). A second copy changes nothing else.
bool Main(StartupServices& services, const QStringList& argumentsAfterProgramName,
          ProgramState& state);
