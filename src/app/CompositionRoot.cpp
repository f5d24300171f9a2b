// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompositionRoot.h"

#include "agent/AnimatedAgent.h"
#include "agent/speech/SpeechOutput.h"
#include "agent/speech/VoiceDataCheck.h"
#include "app/LockFileStartupServices.h"
#include "app/PlatformFactories.h"
#include "app/StoryHandoffServer.h"
#include "app/TerminationSignal.h"
#include "audiobook/CharacterFileVoice.h"
#include "core/reading/RandomInRange.h"
#include "core/startup/ProgramPaths.h"
#include "core/startup/Startup.h"
#include "core/startup/StoryFolder.h"
#include "documents/DocumentLibrary.h"
#include "platform/qt/ThreadPoolRunner.h"
#include "ui/about/FavolinoMessageBox.h"
#include "ui/audiobook/AudiobookSaveDialog.h"
#include "ui/audiobook/StoryAudioSaver.h"
#include "ui/mainwindow/DocumentProgressWindow.h"
#include "ui/mainwindow/ReadingPlaceKeeper.h"
#include "ui/mainwindow/ResumeQuestionBox.h"
#include "ui/mainwindow/StoryDropTarget.h"
#include "ui/mainwindow/StoryFolderChooser.h"
#include "ui/mainwindow/StoryFolderLink.h"
#include "ui/mainwindow/StoryOpener.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/readingview/StoryTextLink.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

namespace {

// A portable copy shows the folder it was started in; an installed one the folder chosen last,
// or our sample stories while that folder holds none.
QString startingStoryFolder(const QString& appFolder, const ProgramState& state)
{
    const bool installed = IsInstalledCopy(appFolder);
    const QString folder = StartingStoryFolder(
        installed, RememberedStoryFolder(state.IniPath, state.SystemIniPath), QDir::currentPath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
    // Only an installed copy may fall back on the samples; a portable one keeps its folder even
    // when it holds no stories.
    if (!installed)
        return folder;
    return FolderOrSamples(folder, StoryFolderLink::samplesFolder(state.DataFolder));
}

} // namespace

// The order of the locals matters, since they are destroyed in reverse: startup comes first and so
// holds the lock until everything else is gone, and the window goes before the state and the
// services it was given. The helpers are attached between Form_Load and show(), and stories from
// outside are let in only once there is an opener to take them.
int CompositionRoot::run(QApplication& application)
{
    LockFileStartupServices startup;
    ProgramState state;
    // mid(1) drops the program's own name. When start-up says no, a story handed to the running
    // copy still counts as success and gives 0; any other refusal gives 1.
    if (!Main(startup, application.arguments().mid(1), state))
        return state.HandedOver ? 0 : 1;
    if (const QString voiceProblem = VoiceDataCheck::problem(); !voiceProblem.isEmpty()) {
        // There is no main window yet, so the message goes through startup, which shows it without
        // a parent.
        startup.showMessage(voiceProblem, MessageIcon::Critical);
        return 1;
    }

    // The window is given the objects behind these pointers, not the pointers themselves.
    // Ownership stays here, so they must be declared before the window in order to outlive it.
    const std::unique_ptr<SystemVolume> volume = makeSystemVolume();
    const std::unique_ptr<ScreenSaverInhibitor> screenSaver = makeScreenSaverInhibitor();
    const std::unique_ptr<DesktopLauncher> desktopLauncher = makeDesktopLauncher();
    const QString charactersFolder = state.CharactersFolder;

    // Stories are texts or documents; a long document (a scan read by OCR) shows its progress
    // and can be cancelled.
    const auto documentProgress = std::make_shared<DocumentProgressWindow::Channel>();
    // The channel is captured as a shared pointer because the reader, its report callback and the
    // progress window all use it, and a reading may go on in the background. It lives until the
    // last of them lets go.
    const TextReader readStory = [documentProgress](const QString& path) {
        DocumentProgress progress;
        // A bare pointer into the channel: it stays valid during the reading because this lambda
        // holds the channel too.
        progress.cancelled = &documentProgress->cancelFlag();
        progress.report = [documentProgress](int done, int total) {
            documentProgress->progressed(done, total);
        };
        // started() and finished() enclose the reading whatever its result, so a failed or
        // cancelled document also closes its progress.
        documentProgress->started(path);
        TextReadResult text = DocumentLibrary::readText(path, DocumentLimits{}, progress);
        documentProgress->finished();
        return text;
    };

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
                // The active window is looked up when the message is shown, so a message raised
                // from a dialog belongs to that dialog rather than to the main window behind it.
                return ShowFavolinoMessage(QApplication::activeWindow(), icon, text);
            },
        .textFolder = startingStoryFolder(startup.appFolder(), state),
        .readText = readStory,
        .runInBackground = RunOnThreadPool,
        .randomInRange = [](qint32 low, qint32 high) { return RandomInRange(low, high); },
    };

    frmMain window(state, std::move(services));
    // Queued, so that quit() runs from the event loop after the code that emitted unloaded has
    // returned. A direct quit() before exec() would have no effect, while a queued one waits for
    // the loop to start.
    QObject::connect(&window, &frmMain::unloaded, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Comes after the connection above and before the helpers below, which are made only for a
    // window that has loaded.
    if (!window.Form_Load())
        return 1;
    new ReadingPlaceKeeper(window, ReadingPlaceKeeper::userPlacesPath(),
                           [&window](MessageIcon, const QString& text) {
                               return ResumeQuestionBox::ask(window, text);
                           });
    // The other end of the channel readStory writes to; with a different one the window would show
    // nothing and its cancelling would not reach the reading.
    new DocumentProgressWindow(window, documentProgress);
    auto* opener = new StoryOpener(window);
    new StoryDropTarget(window, *opener);
    // The path is copied into the callback, while the folder to remember arrives at each call.
    auto* chooser = new StoryFolderChooser(
        window, StoryFolderChooser::askWithDesktopDialog,
        [iniPath = state.IniPath](const QString& folder) { RememberStoryFolder(iniPath, folder); });
    new StoryFolderLink(window, *chooser, StoryFolderLink::samplesFolder(state.DataFolder));
    auto* audioSaver = new StoryAudioSaver(
        window,
        [&state](QString* problem) {
            // state is captured by reference, so the voice is that of the character named when the
            // saver asks, not of the one named at start-up.
            return CharacterFileVoice(state.CharactersFolder, state.CharacterName, problem);
        },
        AudiobookSaveDialog::ask,
        [](MessageIcon icon, const QString& text) {
            return ShowFavolinoMessage(QApplication::activeWindow(), icon, text);
        },
        SpeechOutput::espeakSynthesis());
    // A reader of its own, without the channel: text read for saving audio neither opens the
    // progress window nor answers to its cancel flag.
    audioSaver->setTextReader([](const QString& path) { return DocumentLibrary::readText(path); });
    new StoryTextLink(window, state.IniPath);
    // The connection must come before deliver(), which at once emits the stories kept since the
    // lock was taken; without a listener they would be lost.
    if (StoryHandoffServer* handoff = startup.handoffServer()) {
        QObject::connect(handoff, &StoryHandoffServer::storyReceived, opener, &StoryOpener::open);
        handoff->deliver();
    }
    // A shutdown or a kill mid-reading ends the program as "Esci" does, the place kept.
    TerminationSignal termination;
    // Slots run in the order they were connected, so the window handles its close first. The
    // queued quit() then ends the loop even if closing the window did not.
    QObject::connect(&termination, &TerminationSignal::received, &window, &QWidget::close);
    QObject::connect(&termination, &TerminationSignal::received, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    // The zero timer fires once exec() is running, so the file is opened with the window already
    // shown. With opener as context, the call is dropped if opener is gone by then.
    if (!state.OpenFile.isEmpty()) // "Apri con": as if chosen in the window
        QTimer::singleShot(0, opener, [opener, path = state.OpenFile] { opener->open(path); });
    const int status = application.exec();
    // A text still being read in the background is finished with before anything goes away.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
