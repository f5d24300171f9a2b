// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class Agent;
class AgentCharacter;
class IniManager;
class MainWindowControls;
class QWidget;
class ReadingController;
struct MainSettings;
struct MainWindowServices;
struct ProgramState;

// The speaking character's life on the main window: it is loaded with the window (the colours
// of the window go with it), greets the user at the window's first activation, starts the
// automatic reading when it first appears, goes back home after the user has dragged it away,
// steps aside while the window is minimised or a modal window is open, is replaced when another
// one is chosen, and leaves when the window unloads. What it says and how its balloon is set up
// are the core's (CharacterLifecycle); this class knows the window it stands beside.
class MainWindowCharacter : public QObject
{
    Q_OBJECT

public:
    // What the settings just read did to the character.
    enum class Change
    {
        None,
        Replaced,
        // The chosen character could not be loaded; the user has been told and the window must
        // close.
        Failed,
    };

    MainWindowCharacter(QWidget& window, MainWindowControls& controls, ReadingController& reading,
                        ProgramState& state, const MainSettings& settings, IniManager& iniFile,
                        const MainWindowServices& services);
    ~MainWindowCharacter() override;

    // Reads which character the settings name and loads it: false when it could not be loaded;
    // the user has been told why.
    bool load();
    // After the settings have been read again: the balloon set up anew, or another character
    // loaded and shown at home.
    Change applySettings();
    // Steps aside and comes back (the window minimised, a modal window open).
    void hide();
    void show();
    // The window unloads: the character stops at once and leaves the screen; it greets no more.
    void leave();

    // Pixels from the window's top-left corner on the screen to where the character stands.
    QPoint home() const;

    Agent* agent() const { return m_agent.get(); }
    AgentCharacter* character() const { return m_character; }
    int colourScheme() const { return m_colourScheme; }
    bool greeted() const { return m_greeted; }

protected:
    // The window's first showing and activation bring the greeting.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loadCharacter();
    void release();
    void configureBalloon();
    void windowActivated();
    void greet();
    bool selectFirstFile();
    void returnHome();
    void firstShown();
    void settleHome();

    QWidget& m_window;
    MainWindowControls& m_controls;
    ReadingController& m_reading;
    ProgramState& m_state;
    const MainSettings& m_settings;
    IniManager& m_iniFile;
    const MainWindowServices& m_services;
    std::unique_ptr<Agent> m_agent;
    AgentCharacter* m_character = nullptr;
    int m_colourScheme = 1;

    bool m_windowShown = false;
    bool m_greeted = false;
    bool m_firstShowSeen = false;
    bool m_leaving = false;
    // After the window changes state (maximised, restored) its window manager may still move
    // it for a while; once it has stood still, the character is placed at home again.
    QTimer m_homeAfterStateChange;
};
