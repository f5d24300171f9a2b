// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompositionRoot.h"

#include "agent/AnimatedAgent.h"
#include "app/LockFileStartupServices.h"
#include "app/PlatformFactories.h"
#include "core/reading/RandomInRange.h"
#include "core/startup/Startup.h"
#include "core/text/TextFileReader.h"
#include "platform/qt/ThreadPoolRunner.h"
#include "ui/about/FavolinoMessageBox.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

int CompositionRoot::run(QApplication& application)
{
    LockFileStartupServices startup;
    ProgramState state;
    if (!Main(startup, application.arguments().mid(1), state))
        return 1;

    const std::unique_ptr<SystemVolume> volume = makeSystemVolume();
    const std::unique_ptr<ScreenSaverInhibitor> screenSaver = makeScreenSaverInhibitor();
    const std::unique_ptr<DesktopLauncher> desktopLauncher = makeDesktopLauncher();
    const QString charactersFolder = state.CharactersFolder;

    MainWindowServices services{
        .makeAgent = [charactersFolder]() -> std::unique_ptr<Agent> {
            return std::make_unique<AnimatedAgent>(charactersFolder);
        },
        .volume = *volume,
        .screenSaver = *screenSaver,
        .desktopLauncher = *desktopLauncher,
        .makeOptionsWindow = makeOptionsWindow,
        .makeAboutWindow = makeAboutWindow,
        .messageBox =
            [](MessageIcon icon, const QString& text) {
                return ShowFavolinoMessage(QApplication::activeWindow(), icon, text);
            },
        // The texts of the folder the program was started in.
        .textFolder = QDir::currentPath(),
        .readText = ReadTextFile,
        .runInBackground = RunOnThreadPool,
        .randomInRange = [](qint32 low, qint32 high) { return RandomInRange(low, high); },
    };

    frmMain window(state, std::move(services));
    QObject::connect(&window, &frmMain::unloaded, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!window.Form_Load())
        return 1;
    window.show();
    const int status = application.exec();
    // A text still being read in the background is finished with before anything goes away.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
