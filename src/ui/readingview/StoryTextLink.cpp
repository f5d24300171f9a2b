// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/StoryTextLink.h"

#include "core/ports/Agent.h"
#include "core/ports/AgentCharacter.h"
#include "core/reading/SpokenSpelling.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/readingview/StoryTextView.h"
#include "ui/readingview/StoryTextWindow.h"
#include "ui/readingview/TextAppearanceDialog.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Between the loudspeaker of the volume bar and the tools icon of "Opzioni", in the panel.
constexpr QRect ButtonPlace{186, 408, 60, 30};

// Doubles each backslash, so that one standing in the story is spoken as text and does not begin a
// tag in what Speak receives.
QString escapedForSpeech(QString text)
{
    return text.replace(u"\\"_s, u"\\\\"_s);
}

} // namespace

// Adds the story-text view to a main window whose controls and reading already exist. The button
// and the Ctrl+T action both lead to toggle(); the reading reports each sentence to
// sentenceShown(), and the agent's signals are connected later by followAgent(). The text window
// itself is not made until open() first needs it.
StoryTextLink::StoryTextLink(frmMain& window, QString iniPath)
    : QObject(&window), m_window(window), m_iniPath(std::move(iniPath)),
      m_settings(ReadingViewSettings::read(m_iniPath))
{
    MainWindowControls& controls = window.controls();
    m_button = new QPushButton(u"Testo"_s, controls.picContainer);
    m_button->setObjectName(u"cmdTesto"_s);
    m_button->setFont(controls.cmdOpzioni->font());
    m_button->setToolTip(u"Mostra tutto il testo del racconto"_s);
    m_button->setAccessibleName(u"Testo"_s);
    m_button->setAccessibleDescription(u"Mostra tutto il testo del racconto"_s);
    m_button->setGeometry(ButtonPlace);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &StoryTextLink::toggle);
    // In the tab order just before "Opzioni", as it stands on the screen.
    QWidget* before = controls.cmdOpzioni->previousInFocusChain();
    // Walks back over widgets that Tab does not reach. The focus chain is a ring, so arriving at
    // "Opzioni" again means that no other stop was found, and the order is then left alone.
    while (before && before != controls.cmdOpzioni && !(before->focusPolicy() & Qt::TabFocus))
        before = before->previousInFocusChain();
    if (before && before != controls.cmdOpzioni) {
        QWidget::setTabOrder(before, m_button);
        QWidget::setTabOrder(m_button, controls.cmdOpzioni);
    }

    m_toggle = new QAction(u"Testo del racconto"_s, &window);
    m_toggle->setObjectName(u"menuTesto"_s);
    m_toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The shortcut works while a window holding the action is active, which is why open() adds the
    // same action to the text window.
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_toggle);
    connect(m_toggle, &QAction::triggered, this, &StoryTextLink::toggle);

    // The follower is handed to the reading and not taken back, so the guarded pointer turns late
    // calls into nothing once this object is gone.
    window.reading().addSentenceFollower([self = QPointer<StoryTextLink>(this)](qint32 sentence) {
        if (self)
            self->sentenceShown(sentence);
    });
    // Saves first, while m_settings.open still tells whether the view was open, then sets the flag
    // that keeps the closing of the view from writing it as closed.
    connect(&window, &frmMain::unloaded, this, [this] {
        save();
        m_programEnding = true;
    });
    // The look may have been changed from the Options window meanwhile.
    window.installEventFilter(this);
    // Waits for the event loop, so the window opens after this constructor and its caller have
    // finished.
    if (m_settings.open)
        QTimer::singleShot(0, this, &StoryTextLink::open);
}

StoryTextLink::~StoryTextLink()
{
    delete m_textWindow;
}

// Null until open() has made the window; callers have to check.
StoryTextWindow* StoryTextLink::textWindow() const
{
    return m_textWindow.data();
}

// Reads the file again whenever the main window becomes active and applies the look if it differs.
// The event is passed on, so the window still handles it as usual.
bool StoryTextLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WindowActivate) {
        const ReadingViewSettings kept = ReadingViewSettings::read(m_iniPath);
        if (!kept.sameLook(m_settings))
            setAppearance(kept);
    }
    return QObject::eventFilter(watched, event);
}

// A window that exists but is hidden counts as closed and is shown again.
void StoryTextLink::toggle()
{
    if (m_textWindow && m_textWindow->isVisible())
        close();
    else
        open();
}

// Makes the window and its connections once; later calls reuse them, so no signal is connected
// twice. The last steps run at every opening and catch up with what happened while the view was
// hidden.
void StoryTextLink::open()
{
    if (!m_textWindow) {
        QList<QPushButton*> buttons(m_window.controls().cmdControl.begin(),
                                    m_window.controls().cmdControl.end());
        m_textWindow = new StoryTextWindow(buttons, &m_window);
        StoryTextWindow& text = *m_textWindow;
        text.addAction(m_toggle); // Ctrl+T closes it again
        text.applySettings(m_settings);
        QRect place = m_settings.place;
        // A corner of (-1, -1) stands for no place chosen yet; any other saved corner is used as
        // it is.
        if (place.x() == -1 && place.y() == -1) {
            // Beside the main window, on its right when there is room.
            const QRect main = m_window.frameGeometry();
            // With the main window at x 100 and 600 wide, topRight() is at 699 and the view starts
            // at 707.
            place.moveTopLeft(main.topRight() + QPoint(8, 0));
            // If the view would not fit wholly on the screen there, it goes to the top left of the
            // usable area, with its size unchanged.
            if (const QScreen* screen = m_window.screen();
                screen && !screen->availableGeometry().contains(place))
                place.moveTopLeft(screen->availableGeometry().topLeft());
        }
        text.setGeometry(place);
        connect(&text, &StoryTextWindow::closed, this, [this] {
            // The program's end closes every window (Qt's quit does): the view was open then,
            // and is to open again with the program.
            if (m_programEnding)
                return;
            m_settings.open = false;
            save();
        });
        connect(&text.view(), &StoryTextView::readFromRequested, this, &StoryTextLink::readFrom);
        // The signal carries the text alone, so its position in the story is taken from the view's
        // selection at this moment.
        connect(&text, &StoryTextWindow::readSelectionRequested, this, [this](const QString& s) {
            const qint32 start = m_textWindow->view().textCursor().selectionStart();
            speakAside(start, qint32(s.size()), escapedForSpeech(s), true);
        });
        // The length marked in the story is that of the passage as written, not of the longer text
        // that is spoken.
        connect(&text, &StoryTextWindow::syllablesRequested, this,
                [this](qint32 start, const QString& passage) {
                    speakAside(start, qint32(passage.size()), SpokenSpelling::bySyllables(passage),
                               true);
                });
        // Spelling a word gives sounds that match no words of the story, so the whole word stays
        // marked instead.
        connect(&text, &StoryTextWindow::spellingRequested, this,
                [this](qint32 start, const QString& word) {
                    speakAside(start, qint32(word.size()), SpokenSpelling::byLetters(word), false);
                });
        connect(&text, &StoryTextWindow::appearanceRequested, this, &StoryTextLink::editAppearance);
        // Kept in memory here; the next save() writes it.
        connect(&text, &StoryTextWindow::fullScreenToggled, this,
                [this](bool on) { m_settings.fullScreen = on; });
    }
    // Shown before loadStory(), which does nothing for a window that is not visible.
    m_textWindow->show();
    if (m_settings.fullScreen)
        m_textWindow->setFullScreenShown(true);
    m_textWindow->raise();
    m_textWindow->activateWindow();
    m_settings.open = true;
    followAgent();
    loadStory();
}

void StoryTextLink::close()
{
    if (m_textWindow)
        m_textWindow->close();
}

// Brings the view up to date with the reading. A story is recognised by the address of its text
// data, so an unchanged one is not laid out again, and m_storyShown remembers the last one given
// to the view.
void StoryTextLink::loadStory()
{
    if (!m_textWindow || !m_textWindow->isVisible())
        return;
    const ReadingController& reading = m_window.reading();
    // Nothing is being read or prepared and nothing was shown before, so the view is left as it
    // is.
    if (!reading.ReadingActive() && !reading.Preparing() && m_storyShown == nullptr)
        return;
    const void* story = reading.text().constData();
    if (reading.ReadingActive() && story != m_storyShown) {
        m_storyShown = story;
        m_textWindow->view().showStory(reading.text(), reading.script());
    }
    m_textWindow->view().showSentence(reading.ReadingActive() ? reading.CurrentSentence() : -1);
}

// Called for each sentence of the reading; a negative number means that none is being read. The
// agent is checked before the visibility, so its signals stay connected even while the view is
// hidden.
void StoryTextLink::sentenceShown(qint32 sentence)
{
    followAgent();
    if (!m_textWindow || !m_textWindow->isVisible())
        return;
    if (sentence < 0) {
        m_textWindow->view().showSentence(-1);
        return;
    }
    // A new story may have begun since the last sentence; it has to be in the view before one of
    // its sentences is marked.
    if (m_window.reading().text().constData() != m_storyShown) {
        m_storyShown = m_window.reading().text().constData();
        m_textWindow->view().showStory(m_window.reading().text(), m_window.reading().script());
    }
    // The reading has taken over again, so words heard from now on belong to the story and not to
    // a passage spoken aside.
    m_aside = {};
    m_textWindow->view().showSentence(sentence);
}

// The main window may replace its agent, so this is called at each opening and each sentence. It
// returns at once while the agent is the same and still connected.
void StoryTextLink::followAgent()
{
    Agent* agent = m_window.agent();
    // The address alone is not enough: a new agent could lie where a destroyed one was, and the
    // connection tells them apart.
    if (agent == m_agent && (agent == nullptr || m_wordConnection))
        return;
    // The old connections go first, so words from two agents cannot both move the mark.
    disconnect(m_wordConnection);
    disconnect(m_completeConnection);
    m_agent = agent;
    if (!agent)
        return;
    m_wordConnection = connect(agent, &Agent::Word, this, &StoryTextLink::wordHeard);
    m_completeConnection =
        connect(agent, &Agent::RequestComplete, this, &StoryTextLink::requestComplete);
}

// During a passage spoken aside, positions count from the passage: with a passage at 120, a word
// at 8 of length 5 marks 128 to 132. In the story's own reading the position goes to the view
// unchanged.
void StoryTextLink::wordHeard(qint32 start, const QString& word)
{
    if (!m_textWindow || !m_textWindow->isVisible())
        return;
    StoryTextView& view = m_textWindow->view();
    if (m_aside.isValid()) {
        // When words are not followed, the mark set by speakAside() stays until the request ends.
        if (m_asideFollowsWords)
            view.showSpan(m_asideStart + start, qint32(word.size()));
        return;
    }
    // Words outside a reading (the greeting, the closing remarks) have no place in the text.
    if (m_window.reading().ReadingActive())
        view.showWord(start, word);
}

void StoryTextLink::requestComplete(AgentRequest request)
{
    // Other requests end here too; just the end of the current aside may move the mark back to the
    // sentence being read.
    if (!m_aside.isValid() || request != m_aside)
        return;
    m_aside = {};
    if (m_textWindow)
        m_textWindow->view().showSentence(
            m_window.reading().ReadingActive() ? m_window.reading().CurrentSentence() : -1);
}

// Speaks a passage outside the story's reading. Start and length are places in the story as shown,
// while the tagged text is what the character says and may be longer.
void StoryTextLink::speakAside(qint32 start, qint32 length, const QString& tagged, bool followWords)
{
    AgentCharacter* character = m_window.character();
    if (!character || tagged.isEmpty())
        return;
    // The reading stops where it is, as "Pausa" stops it; "Riprendi" goes on with the story.
    QPushButton* pause = m_window.controls().cmdControl.at(int(ReadingButton::Pausa));
    // Pressing the button itself runs the same steps as the user's click. A disabled one is left
    // alone.
    if (m_window.reading().ReadingActive() && pause->isEnabled())
        pause->click();
    // Ends what is still being said, so that the passage does not wait behind it.
    character->StopAll();
    m_asideStart = start;
    m_asideFollowsWords = followWords;
    // When words are followed the mark starts empty and wordHeard() moves it; otherwise the full
    // length is marked at once.
    if (m_textWindow)
        m_textWindow->view().showSpan(start, followWords ? 0 : length);
    // The request is kept so that requestComplete() can recognise the end of this passage.
    m_aside = character->Speak(tagged);
}

// Dropping the aside first keeps its end from moving the mark. If no reading is active, the
// sentence number is used just when the story in the view is still the one the reading holds; in
// other cases the request has no effect.
void StoryTextLink::readFrom(qint32 sentence)
{
    m_aside = {};
    ReadingController& reading = m_window.reading();
    if (reading.ReadingActive())
        reading.ReadFrom(sentence);
    else if (m_storyShown != nullptr && reading.text().constData() == m_storyShown)
        reading.ReadAgainFrom(sentence); // the story shown has been read to its end
}

// Copies the look field by field, so that place, full screen and the open state of this session
// survive when the settings come from the file. A new look setting has to be added here, or it
// would not reach the view.
void StoryTextLink::setAppearance(const ReadingViewSettings& settings)
{
    m_settings.capitals = settings.capitals;
    m_settings.syllables = settings.syllables;
    m_settings.dyslexiaFont = settings.dyslexiaFont;
    m_settings.letterSpacing = settings.letterSpacing;
    m_settings.lineSpacing = settings.lineSpacing;
    m_settings.textSize = settings.textSize;
    m_settings.colours = settings.colours;
    if (m_textWindow)
        m_textWindow->applySettings(m_settings);
}

void StoryTextLink::editAppearance()
{
    // Previews go to the window and leave m_settings alone. Applying the returned settings
    // afterwards replaces the last preview, whatever the dialog's outcome.
    const ReadingViewSettings chosen = TextAppearanceDialog::edit(
        m_settings,
        [this](const ReadingViewSettings& preview) {
            if (m_textWindow)
                m_textWindow->applySettings(preview);
        },
        m_textWindow);
    setAppearance(chosen);
    save();
}

// Takes the place and full-screen state from the window if there is one; otherwise the values read
// at the start are written back. The normal place is stored, not the full-screen one.
void StoryTextLink::save()
{
    if (m_textWindow) {
        m_settings.place = m_textWindow->normalPlace();
        m_settings.fullScreen = m_textWindow->isFullScreenShown();
    }
    m_settings.write(m_iniPath);
}
