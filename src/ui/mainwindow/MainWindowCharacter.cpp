// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindowCharacter.h"

#include "core/ports/Agent.h"
#include "core/ports/AgentCharacter.h"
#include "core/ports/AgentCharacters.h"
#include "core/reading/CharacterLifecycle.h"
#include "core/reading/ReadingController.h"
#include "core/settings/SettingsReader.h"
#include "core/startup/ProgramState.h"
#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/MainWindowControls.h"
#include "ui/mainwindow/MainWindowServices.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where the character stands in its frame.
constexpr QPoint CharacterOffset(25, 50);
// How long the window must stand still after a change of state before the character is put
// back at home.
constexpr int HomeSettleMs = 500;

// Schemes 2 and 3 have their own strip colour; any other number, such as the 1 that m_colourScheme
// starts with, gets blue.
QColor stripColourOf(int scheme)
{
    switch (scheme) {
    case 2:
        return QColor(0, 255, 0);
    case 3:
        return QColor(192, 192, 192);
    default:
        return QColor(0, 0, 255);
    }
}

} // namespace

// The arguments are kept as references, so they must outlive this object. No character exists yet
// after construction: load() has to be called for that.
MainWindowCharacter::MainWindowCharacter(QWidget& window, MainWindowControls& controls,
                                         ReadingController& reading, ProgramState& state,
                                         const MainSettings& settings, IniManager& iniFile,
                                         const MainWindowServices& services)
    : m_window(window), m_controls(controls), m_reading(reading), m_state(state),
      m_settings(settings), m_iniFile(iniFile), m_services(services)
{
    m_window.installEventFilter(this);
    // Single shot, so that one quiet spell brings one settleHome(); starting the timer again while
    // it runs counts the interval from zero.
    m_homeAfterStateChange.setSingleShot(true);
    m_homeAfterStateChange.setInterval(HomeSettleMs);
    connect(&m_homeAfterStateChange, &QTimer::timeout, this, &MainWindowCharacter::settleHome);
}

// Defined here because the header only declares Agent, and the unique_ptr needs the whole type to
// destroy it.
MainWindowCharacter::~MainWindowCharacter() = default;

bool MainWindowCharacter::load()
{
    // The name goes into the shared state first, because loadCharacter() takes it from there.
    m_state.CharacterName = LoadCharacterSetting(
        m_iniFile, m_state.IniPath, m_state.InstalledCharacters, m_state.CharacterName);
    return loadCharacter();
}

// Expects m_character to be null on entry: success is judged by that pointer, so one left from an
// earlier character would make a failed load look good. A replacement therefore calls release()
// first.
bool MainWindowCharacter::loadCharacter()
{
    const QString name = m_state.CharacterName;
    QString problem;
    m_agent = m_services.makeAgent ? m_services.makeAgent() : nullptr;
    if (m_agent) {
        m_agent->setStage(m_controls.picAgent, {m_controls.txtTestoLetto});
        // Connected before the character is loaded, so that nothing it signals from then on is
        // missed. The connections belong to this agent and end with it; each new agent gets its
        // own.
        connect(m_agent.get(), &Agent::Bookmark, this,
                [this](qint32 bookmarkId) { m_reading.Agent1_Bookmark(bookmarkId); });
        connect(m_agent.get(), &Agent::RequestComplete, this,
                [this](AgentRequest request) { m_reading.Agent1_RequestComplete(request); });
        connect(m_agent.get(), &Agent::DragComplete, this, &MainWindowCharacter::returnHome);
        connect(m_agent.get(), &Agent::Show, this, &MainWindowCharacter::firstShown);
        if (m_agent->Characters().Load(name, name + u".fav"_s, &problem))
            m_character = m_agent->Characters().Character(name);
    }
    // Reached without an agent, after a failed Load, or when no character is found under the name.
    // Only a failed Load can be expected to have filled in the reason, hence the test for an empty
    // problem below.
    if (!m_character) {
        m_agent.reset();
        QString message = u"Impossibile caricare il personaggio %1: Favolino non può leggere "
                          u"senza il suo personaggio e verrà chiuso."_s.arg(name);
        if (!problem.isEmpty())
            message += u"\n\n"_s + problem;
        if (m_services.messageBox)
            m_services.messageBox(MessageIcon::Critical, message);
        return false;
    }

    // Colours, reading and balloon are touched only after a successful load.
    m_colourScheme = static_cast<int>(ColourSchemeOf(name, m_state.KnownCharacters));
    m_controls.PicScrollString->setStripColour(stripColourOf(m_colourScheme));
    m_controls.picProgress->setColourScheme(m_colourScheme);
    m_reading.setCharacter(m_character);
    configureBalloon();
    m_controls.picAgent->DrawCharacterBackdrop(m_colourScheme);
    return true;
}

// The order matters: the reading and this object give up their pointers before the agent they came
// from is destroyed.
void MainWindowCharacter::release()
{
    m_reading.setCharacter(nullptr);
    m_character = nullptr;
    m_agent.reset(); // the old character leaves the screen with its control
}

void MainWindowCharacter::configureBalloon()
{
    if (m_character)
        ConfigureBalloon(*m_character, m_settings.BalloonOn, m_settings.BalloonLines,
                         m_settings.TextFontSize);
}

// The name before and after the reading of the settings decides. If it is unchanged, the character
// stays and only its balloon is set up again. After Failed there is neither agent nor character,
// and the other methods here pass over the null pointer.
MainWindowCharacter::Change MainWindowCharacter::applySettings()
{
    const QString previous = m_state.CharacterName;
    m_state.CharacterName = LoadCharacterSetting(
        m_iniFile, m_state.IniPath, m_state.InstalledCharacters, m_state.CharacterName);
    if (m_state.CharacterName == previous) {
        configureBalloon();
        return Change::None;
    }

    release();
    if (!loadCharacter())
        return Change::Failed;
    // The newcomer is placed and shown directly, without greet(), so it does not repeat the
    // welcome.
    const QPoint where = home();
    m_character->MoveTo(where.x(), where.y());
    m_character->Show();
    return Change::Replaced;
}

void MainWindowCharacter::hide()
{
    if (m_character)
        m_character->Hide();
}

void MainWindowCharacter::show()
{
    if (m_character)
        m_character->Show();
}

void MainWindowCharacter::leave()
{
    // Set before anything else, so that a greeting still queued or a running timer finds it and
    // does nothing.
    m_leaving = true;
    if (m_character)
        m_character->StopAll();
    release();
}

// Adds up the nested positions. With the window's frame at (100, 80), picContainer at (10, 10) and
// picAgent at (8, 8), the result is (143, 148).
QPoint MainWindowCharacter::home() const
{
    const QPoint window = m_window.frameGeometry().topLeft();
    return window + m_controls.picContainer->pos() + m_controls.picAgent->pos() + CharacterOffset;
}

bool MainWindowCharacter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    // The filter only watches: it returns false in every case, so the window still handles its own
    // events.
    if (event->type() == QEvent::WindowActivate) {
        windowActivated();
    } else if (event->type() == QEvent::WindowStateChange ||
               ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                m_homeAfterStateChange.isActive())) {
        // Moves and resizes only prolong a wait that a change of state began; an ordinary drag of
        // the window starts none. A state change at 0 ms followed by a move at 300 ms puts the
        // character home at 800 ms.
        m_homeAfterStateChange.start();
    } else if (event->type() == QEvent::Show && !m_windowShown) {
        m_windowShown = true;
        m_window.activateWindow();
        // Without a window manager the window may never be activated: greet once it is on
        // screen.
        QMetaObject::invokeMethod(this, &MainWindowCharacter::windowActivated,
                                  Qt::QueuedConnection);
    }
    return false;
}

void MainWindowCharacter::windowActivated()
{
    // A hidden window leaves m_greeted false, so a later activation can still greet.
    if (m_greeted || m_leaving || !m_window.isVisible())
        return;
    // Set before greeting, so that an activation arriving meanwhile, or the queued call after a
    // real activation, does not greet twice.
    m_greeted = true;
    greet();
}

void MainWindowCharacter::greet()
{
    if (!m_character)
        return;
    const QPoint where = home();
    m_character->MoveTo(where.x(), where.y());
    m_character->Show();
    // With AutoStart nothing is said here: the Show signal leads to firstShown(), which starts the
    // reading.
    if (!m_state.AutoStart) {
        SayHello(*m_character);
        // The first file is selected even when SkipComments is set; that setting only silences the
        // invitation.
        if (selectFirstFile()) {
            if (!m_settings.SkipComments)
                SayInvitation(*m_character);
        } else {
            m_controls.lblistruzioni->setText(u"Nessun documento da leggere"_s);
            SayEmptyListRemarks(*m_character);
        }
    }
    m_controls.ArrangeParchment();
}

bool MainWindowCharacter::selectFirstFile()
{
    if (m_controls.fileLista->count() == 0)
        return false;
    m_controls.cmdLeggiFile->setEnabled(true);
    m_controls.fileLista->setCurrentRow(0);
    return true;
}

void MainWindowCharacter::returnHome()
{
    const QPoint where = home();
    // Asked once, before the pause, so that the same answer decides both the pause and the
    // resumption around the move.
    const bool reading = m_reading.ReadingActive();
    if (reading)
        m_reading.cmdControl_Click(ReadingButton::Pausa);
    if (m_character)
        m_character->MoveTo(where.x(), where.y(), 0);
    if (reading)
        m_reading.cmdControl_Click(ReadingButton::Riprendi);
}

// The character follows every move of its window; this makes sure of it when a window manager
// has moved the window in several steps on leaving or entering the full-screen layout, one of
// which Qt may report before the window is really there.
void MainWindowCharacter::settleHome()
{
    // The timer may fire after the window was hidden, minimised or began to unload, when there is
    // no place on screen to stand beside.
    if (!m_character || m_leaving || !m_window.isVisible() || m_window.isMinimized())
        return;
    const QPoint where = home();
    m_character->MoveTo(where.x(), where.y(), 0);
}

void MainWindowCharacter::firstShown()
{
    if (m_firstShowSeen)
        return;
    // Marked first: a message box of the reading must not let a second Show start it again.
    m_firstShowSeen = true;
    // The first Show uses up the chance even without AutoStart, so a later one, as after a
    // minimise, never starts a reading.
    if (m_state.AutoStart)
        m_reading.StartReading(m_state.AutoStartFile);
}
