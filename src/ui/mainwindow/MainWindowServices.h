// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/AgentFactory.h"
#include "core/reading/ReadingController.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QString>

#include <functional>
#include <memory>

class DesktopLauncher;
class QDialog;
class QWidget;
class ScreenSaverInhibitor;
class SystemVolume;
struct ProgramState;

// Makes one of the program's modal windows (Options, About) owned by parent.
using DialogFactory =
    std::function<std::unique_ptr<QDialog>(const ProgramState& state, QWidget* parent)>;

// What the main window needs from outside: the speaking character, the platform's services, its
// two modal windows, message boxes, and where the texts are. The composition root fills it with
// the real things, tests with fakes. The referenced objects must outlive the window.
struct MainWindowServices
{
    AgentFactory makeAgent;
    SystemVolume& volume;
    ScreenSaverInhibitor& screenSaver;
    DesktopLauncher& desktopLauncher;
    DialogFactory makeOptionsWindow;
    DialogFactory makeAboutWindow;
    // Shows a message box titled "Favolino" and returns the button pressed.
    MessageBoxFunction messageBox;
    // The folder whose stories (texts and documents) the list offers and from which a chosen one is
    // read.
    QString textFolder;
    ReadingController::TextReader readText;
    // Where a chosen text is read and split; left empty, it happens at once on the window's thread.
    ReadingController::BackgroundRunner runInBackground;
    ReadingController::RandomSource randomInRange;
};
