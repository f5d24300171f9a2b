// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/DesktopLauncher.h"
#include "core/ports/ScreenSaverInhibitor.h"
#include "core/ports/SystemVolume.h"
#include "core/startup/ProgramState.h"

#include <QDialog>

#include <memory>

class QWidget;

// The composition root's choice of real implementations for the windows' ports, and the two
// dialogs the main window opens, made with everything they need. Make a new dialog for every
// opening (it loads its state when made) and let it go before its parent does.

// The speakers' volume of the ALSA "default" mixer; an unavailable volume when there is none.
std::unique_ptr<SystemVolume> makeSystemVolume();

// The desktop's screen-saver service on the session bus; a do-nothing one without a bus.
std::unique_ptr<ScreenSaverInhibitor> makeScreenSaverInhibitor();

// Freedesktop launchers on the user's desktop that start this program on one text.
std::unique_ptr<DesktopLauncher> makeDesktopLauncher();

// The Options window (modal, run with exec()); it reads and writes state.IniPath.
std::unique_ptr<QDialog> makeOptionsWindow(const ProgramState& state, QWidget* parent);

// The About window (modal, run with exec()), with the program's version, the help file of
// state.DataFolder, the desktop's browser and mail program and the default printer.
std::unique_ptr<QDialog> makeAboutWindow(const ProgramState& state, QWidget* parent);
