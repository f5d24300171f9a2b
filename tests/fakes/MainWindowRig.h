// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/IniManager.h"
#include "core/settings/SettingsKeys.h"
#include "core/startup/ProgramState.h"
#include "core/text/TextFileReader.h"
#include "fakes/FakeAgent.h"
#include "fakes/FakeDesktopLauncher.h"
#include "fakes/FakeScreenSaverInhibitor.h"
#include "fakes/FakeSystemVolume.h"
#include "fakes/ScriptedDialog.h"
#include "ui/mainwindow/frmMain.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

// The main window with everything around it faked: a scripted character for each load, a mixer,
// a screen saver and a desktop launcher that remember what they were asked, Options and About
// windows that run a test's action instead of waiting, message boxes answered at once, and its
// own folder of texts and settings file in a temporary folder.
struct MainWindowRig
{
    // The texts and the settings file live in here. It is declared first, so it is destroyed after
    // the other members and its files outlast the window.
    QTemporaryDir folder;
    QString texts;
    ProgramState state;
    FakeSystemVolume volume{0, 65535, 32768};
    FakeScreenSaverInhibitor screenSaver;
    FakeDesktopLauncher launcher;
    // The window side owns the agents, so these pointers turn null when an agent is destroyed.
    // Entries are not removed, and the last one is the agent made most recently.
    QList<QPointer<FakeAgent>> agents;
    QStringList releasedCharacters;
    // Copied into each agent as it is made, so fill it before load() for it to affect the first
    // agent.
    QSet<QString> failingCharacterFiles;
    QList<std::pair<MessageIcon, QString>> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Read each time the Options window is asked for, so a test can set or change it after load().
    // Left empty, the dialog just closes as accepted.
    std::function<void()> whileOptionsOpen;
    std::function<void()> whileAboutOpen;
    int optionsOpened = 0;
    int aboutOpened = 0;
    // Returned whatever range is asked for, so a test must pick a number the caller can use.
    qint32 randomPick = 0;
    // Empty: a chosen text is read and split at once, inside the click.
    ReadingController::BackgroundRunner runInBackground;
    bool unloaded = false;
    std::unique_ptr<frmMain> window;

    MainWindowRig()
    {
        // Keeps paths asked from QStandardPaths away from the user's real settings and data.
        QStandardPaths::setTestModeEnabled(true);
        texts = folder.filePath(QStringLiteral("testi"));
        QDir().mkpath(texts);
        state.InstalledCharacters = state.KnownCharacters;
        state.IniPath = folder.filePath(QStringLiteral("Favolino.ini"));
    }

    // The service functions capture this rig, so the window has to go while the other members are
    // still alive.
    ~MainWindowRig() { window.reset(); }

    void setting(const QString& key, const QString& value)
    {
        IniManager ini(folder.path() + QStringLiteral("/"));
        ini.setNome(state.IniPath);
        ini.setSezione(SettingsKeys::OptionsSection);
        ini.Scrivi(key, value);
    }

    void addText(const QString& name, const QString& content)
    {
        QFile file(QDir(texts).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content.toUtf8());
    }

    // Fields read inside the lambdas (answer, randomPick, the two dialog actions) can change while
    // the window lives. The runner is handed over when load() builds this struct, so set it
    // beforehand.
    MainWindowServices services()
    {
        return MainWindowServices{
            .makeAgent = [this]() -> std::unique_ptr<Agent> {
                auto agent = std::make_unique<FakeAgent>(&releasedCharacters);
                agent->characters.failingFiles = failingCharacterFiles;
                // The plain pointer is noted before ownership moves to the caller with the return.
                agents << agent.get();
                return agent;
            },
            .volume = volume,
            .screenSaver = screenSaver,
            .desktopLauncher = launcher,
            .makeOptionsWindow = [this](const ProgramState&,
                                        QWidget* parent) -> std::unique_ptr<QDialog> {
                ++optionsOpened;
                return std::make_unique<ScriptedDialog>(parent, whileOptionsOpen);
            },
            .makeAboutWindow = [this](const ProgramState&,
                                      QWidget* parent) -> std::unique_ptr<QDialog> {
                ++aboutOpened;
                return std::make_unique<ScriptedDialog>(parent, whileAboutOpen);
            },
            .messageBox =
                [this](MessageIcon icon, const QString& text) {
                    messages.append({icon, text});
                    return icon == MessageIcon::Question ? answer : QMessageBox::Ok;
                },
            .textFolder = texts,
            .readText = ReadTextFile,
            .runInBackground = runInBackground,
            .randomInRange = [this](qint32, qint32) { return randomPick; },
        };
    }

    bool load()
    {
        window = std::make_unique<frmMain>(state, services());
        // Connected before Form_Load(), so a window that unloads while it is still loading is
        // noticed too.
        QObject::connect(window.get(), &frmMain::unloaded, [this] { unloaded = true; });
        return window->Form_Load();
    }

    // Loads and shows the window and waits for its greeting.
    bool open()
    {
        if (!load())
            return false;
        window->show();
        // Events keep running until the greeting is over or the default wait of five seconds has
        // passed, which gives false.
        return QTest::qWaitFor([this] { return window->greeted(); });
    }

    // Needs an agent that has been made and is still alive, so call it after load().
    FakeAgent& agent() { return *agents.last(); }
    FakeCharacter& character() { return *agent().character(state.CharacterName); }
    MainWindowControls& controls() { return window->controls(); }
    ReadingController& reading() { return window->reading(); }
    // The enum value is the index into cmdControl, so both must keep the same order.
    QPushButton* button(ReadingButton which) { return controls().cmdControl.at(int(which)); }

    // Selects a text of the list and presses "Leggi".
    void read(const QString& name)
    {
        const auto items = controls().fileLista->findItems(name, Qt::MatchExactly);
        if (!items.isEmpty()) {
            controls().fileLista->setCurrentItem(items.first());
            items.first()->setSelected(true);
        }
        // click() does nothing on a disabled button, so it is enabled first, whatever state the
        // window left it in. A name missing from the list leaves the selection as it was, and the
        // click still happens.
        controls().cmdLeggiFile->setEnabled(true);
        controls().cmdLeggiFile->click();
    }

    static bool showsIcon(const QLabel* label, const QString& path)
    {
        // Pixmaps have no comparison of their own, so the pixels are compared as images. The label
        // must hold its icon at 32 by 32 for a match.
        return label->pixmap().toImage() == QIcon(path).pixmap(32, 32).toImage();
    }
};
