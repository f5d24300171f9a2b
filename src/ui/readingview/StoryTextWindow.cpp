// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/StoryTextWindow.h"

#include "ui/readingview/StoryTextView.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a window around the story's text that leaves the reading itself to others. Its five
// reading buttons and their keys click the main window's buttons, while requests for passages and
// for the text's look leave as signals. ReadingButtons, m_buttons and m_mainButtons share the
// indices 0 to 4, which pressMain and followMainButton rely on. Enabled states come back the other
// way, through an event filter on the main buttons. Caret, selection and sentence places are asked
// of m_view when an action runs, so no copy of them can go stale.
struct ButtonText
{
    QString caption;
    QString name;
    QString tip;
};

// In the main window's order: Pausa, Riprendi, Indietro, Termina, Avanti.
const QList<ButtonText> ReadingButtons{
    {u"&Pausa"_s, u"cmdTestoPausa"_s, u"Mette in pausa la lettura (Spazio)"_s},
    {u"&Riprendi"_s, u"cmdTestoRiprendi"_s, u"Riprende la lettura (Spazio)"_s},
    {u"&Indietro"_s, u"cmdTestoIndietro"_s, u"Torna alla frase prima (Ctrl+Pag Su)"_s},
    {u"&Termina"_s, u"cmdTestoTermina"_s, u"Termina la lettura"_s},
    {u"&Avanti"_s, u"cmdTestoAvanti"_s, u"Va alla frase dopo (Ctrl+Pag Giù)"_s},
};

} // namespace

StoryTextWindow::StoryTextWindow(QList<QPushButton*> mainButtons, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"frmTesto"_s);
    setWindowTitle(u"Favolino - Testo del racconto"_s);
    setAccessibleName(u"Testo del racconto"_s);
    setMinimumSize(320, 240);

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    // Sized beforehand because the loop fills it out of order: Avanti is laid out third but stored
    // at 4, matching its main button.
    m_buttons.resize(ReadingButtons.size());
    // Left to right as in the main window: Pausa, Riprendi, Avanti, Indietro, Termina.
    for (const qsizetype i : {0, 1, 4, 2, 3}) {
        const ButtonText& text = ReadingButtons.at(i);
        auto* button = new QPushButton(text.caption, this);
        button->setObjectName(text.name);
        button->setToolTip(text.tip);
        // The & only marks the shortcut letter and must not end up in the name given to screen
        // readers.
        button->setAccessibleName(QString(text.caption).remove(u'&'));
        button->setEnabled(false);
        row->addWidget(button);
        m_buttons[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { pressMain(int(i)); });
    }
    for (QPushButton* button : mainButtons) {
        // A null button is appended too, so the later ones keep their index; its counterpart here
        // simply stays disabled.
        m_mainButtons.append(button);
        if (button)
            button->installEventFilter(this);
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        followMainButton(int(i));
    row->addStretch();
    m_appearance = new QPushButton(u"A&spetto del testo…"_s, this);
    m_appearance->setObjectName(u"cmdAspettoTesto"_s);
    m_appearance->setAccessibleName(u"Aspetto del testo"_s);
    m_appearance->setToolTip(u"Carattere, grandezza, spaziatura, colori, maiuscole e sillabe"_s);
    row->addWidget(m_appearance);
    connect(m_appearance, &QPushButton::clicked, this, &StoryTextWindow::appearanceRequested);
    m_fullScreenButton = new QPushButton(u"Schermo &intero"_s, this);
    m_fullScreenButton->setObjectName(u"cmdTestoSchermoIntero"_s);
    m_fullScreenButton->setCheckable(true);
    m_fullScreenButton->setToolTip(u"Il testo riempie lo schermo (F11)"_s);
    row->addWidget(m_fullScreenButton);
    // Uses clicked, which setChecked does not emit, so changing the state from code or with F11
    // does not come back through here.
    connect(m_fullScreenButton, &QPushButton::clicked, this, [this](bool on) {
        setFullScreenShown(on);
        Q_EMIT fullScreenToggled(on);
    });

    m_view = new StoryTextView(this);
    column->addWidget(m_view, 1);

    // The reading keys of the main window; Page Up and Page Down alone scroll the text here.
    connect(addKey(u"Pausa o riprendi"_s, QKeySequence(Qt::Key_Space)), &QAction::triggered, this,
            [this] {
                // Space resumes when Pausa is missing or disabled, and pauses otherwise. If
                // Riprendi is disabled as well, pressMain does nothing. at(0) needs the list to
                // hold at least one entry, even a null one.
                if (!m_mainButtons.at(0) || !m_mainButtons.at(0)->isEnabled())
                    pressMain(1);
                else
                    pressMain(0);
            });
    connect(addKey(u"Frase prima"_s, QKeySequence(Qt::CTRL | Qt::Key_PageUp)), &QAction::triggered,
            this, [this] { pressMain(2); });
    connect(addKey(u"Frase dopo"_s, QKeySequence(Qt::CTRL | Qt::Key_PageDown)), &QAction::triggered,
            this, [this] { pressMain(4); });
    connect(addKey(u"Schermo intero"_s, QKeySequence(Qt::Key_F11)), &QAction::triggered, this,
            [this] {
                // setFullScreenShown updates m_fullScreen before the signal is emitted, so the
                // signal carries the new state.
                setFullScreenShown(!m_fullScreen);
                Q_EMIT fullScreenToggled(m_fullScreen);
            });

    // The text after the tab only shows the key in the menu. Enter itself is handled by the view's
    // keyPressEvent, so no shortcut is registered here.
    m_readHere = new QAction(u"Leggi da qui\tInvio"_s, this);
    connect(m_readHere, &QAction::triggered, this, [this] {
        const qint32 sentence = m_view->sentenceAt(m_view->textCursor().position());
        // Emitting the view's own signal sends the menu down the same path as a click or Enter.
        if (sentence >= 0)
            Q_EMIT m_view->readFromRequested(sentence);
    });
    m_readSelection = addKey(u"Leggi la selezione"_s, QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_readSelection, &QAction::triggered, this, [this] {
        // selectedText gives U+2029 where the document breaks a line, so it is turned back into
        // \n. A selection of nothing but blanks is ignored.
        const QString selected =
            m_view->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
        if (!selected.trimmed().isEmpty())
            Q_EMIT readSelectionRequested(selected);
    });
    m_wordSyllables = addKey(u"Leggi la parola a sillabe"_s, QKeySequence(Qt::Key_F7));
    connect(m_wordSyllables, &QAction::triggered, this, [this] {
        qint32 start = 0;
        const QString word = m_view->wordAtCaret(&start);
        if (!word.isEmpty())
            Q_EMIT syllablesRequested(start, word);
    });
    m_sentenceSyllables =
        addKey(u"Leggi la frase a sillabe"_s, QKeySequence(Qt::SHIFT | Qt::Key_F7));
    connect(m_sentenceSyllables, &QAction::triggered, this, &StoryTextWindow::sentenceInSyllables);
    m_spell = addKey(u"Compita la parola lettera per lettera"_s, QKeySequence(Qt::Key_F8));
    connect(m_spell, &QAction::triggered, this, [this] {
        qint32 start = 0;
        const QString word = m_view->wordAtCaret(&start);
        if (!word.isEmpty())
            Q_EMIT spellingRequested(start, word);
    });
    m_view->setContextMenuPolicy(Qt::NoContextMenu); // the window's own menu instead
    // Tab goes from the text to the first button, and the text has the focus at the start so that
    // its caret keys work straight away.
    setTabOrder(m_view, m_buttons.at(0));
    m_view->setFocus();
}

// Makes an action that works while this window is active, whichever of its widgets has the focus.
// addAction is what makes the shortcut live; creating the action with a parent is not enough. The
// returned action can also be put in the menu.
QAction* StoryTextWindow::addKey(const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void StoryTextWindow::sentenceInSyllables()
{
    const qint32 caret = m_view->textCursor().position();
    const qint32 sentence = m_view->sentenceAt(caret);
    const qint32 start = m_view->sentenceStart(sentence);
    if (sentence < 0 || start < 0)
        return;
    const qint32 next = m_view->sentenceStart(sentence + 1);
    const QString& text = m_view->storyText();
    // The sentence runs up to the next one's start, or to the end of the text when there is no
    // later start. With start 100, next 142 and two line breaks after the full stop at 139, the
    // loop below brings end to 140, and 40 characters are sent.
    qint32 end = next > start ? next : static_cast<qint32>(text.size());
    // Up to the sentence's end mark, without the blank lines after it.
    while (end > start && text.at(end - 1).isSpace())
        --end;
    Q_EMIT syllablesRequested(start, text.mid(start, end - start));
}

void StoryTextWindow::pressMain(int index)
{
    // value gives null for an index past the end, so a short list is harmless. click runs whatever
    // the main window has connected to its button, as if it had been pressed there.
    QPushButton* button = m_mainButtons.value(index);
    if (button && button->isEnabled())
        button->click();
}

void StoryTextWindow::followMainButton(int index)
{
    QPushButton* main = m_mainButtons.value(index);
    m_buttons.at(index)->setEnabled(main && main->isEnabled());
}

bool StoryTextWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event comes after the state has changed, so isEnabled already gives the new value. The
    // base class result is returned so that the main button still gets its event.
    if (event->type() == QEvent::EnabledChange) {
        for (qsizetype i = 0; i < m_mainButtons.size(); ++i) {
            if (m_mainButtons.at(i) == watched)
                followMainButton(int(i));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StoryTextWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* page = m_view->viewport();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Opened from the keyboard, the menu appears under the caret and leaves it where it is,
        // since its actions work on the word and sentence there.
        openMenu(page->mapToGlobal(m_view->cursorRect().bottomLeft()));
        return;
    }
    // The word and the sentence of the menu are those under the pointer.
    if (!m_view->textCursor().hasSelection())
        m_view->setTextCursor(m_view->cursorForPosition(page->mapFromGlobal(event->globalPos())));
    openMenu(event->globalPos());
}

void StoryTextWindow::openMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    menu.setObjectName(u"menuTesto"_s);
    menu.addAction(m_readHere);
    menu.addAction(m_readSelection);
    // Disabling an action also disables its shortcut, so this lasts only while the menu is open;
    // afterwards Ctrl+L works again, and its handler checks the selection itself.
    m_readSelection->setEnabled(m_view->textCursor().hasSelection());
    menu.addSeparator();
    menu.addAction(m_wordSyllables);
    menu.addAction(m_sentenceSyllables);
    menu.addAction(m_spell);
    menu.addSeparator();
    menu.addAction(u"Aspetto del testo…"_s, this, &StoryTextWindow::appearanceRequested);
    menu.exec(globalPosition);
    m_readSelection->setEnabled(true);
}

void StoryTextWindow::applySettings(const ReadingViewSettings& settings)
{
    m_view->applySettings(settings);
}

void StoryTextWindow::setFullScreenShown(bool fullScreen)
{
    // A repeated call must stop here, or the geometry of the full screen would overwrite the place
    // to go back to.
    if (fullScreen == m_fullScreen)
        return;
    if (fullScreen)
        m_normalPlace = geometry();
    m_fullScreen = fullScreen;
    m_fullScreenButton->setChecked(fullScreen);
    if (fullScreen) {
        showFullScreen();
    } else {
        showNormal();
        if (m_normalPlace.isValid())
            setGeometry(m_normalPlace);
    }
}

// While full screen, gives the remembered window place rather than the screen's rectangle, so a
// caller storing it keeps a usable size.
QRect StoryTextWindow::normalPlace() const
{
    return m_fullScreen && m_normalPlace.isValid() ? m_normalPlace : geometry();
}

void StoryTextWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before the event is accepted, so a directly connected slot still finds the window
    // open and can read its place.
    Q_EMIT closed();
    event->accept();
}
