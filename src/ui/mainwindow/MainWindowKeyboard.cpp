// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindowKeyboard.h"

#include "core/reading/ReadingView.h"
#include "ui/mainwindow/MainWindowControls.h"
#include "ui/mainwindow/VolumeBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool canTakeFocus(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisible();
}

} // namespace

MainWindowKeyboard::MainWindowKeyboard(QWidget& window, MainWindowControls& controls)
    : QObject(&window), m_window(window), m_list(controls.fileLista), m_read(controls.cmdLeggiFile),
      m_sentenceBox(controls.txtTestoLetto), m_listMenu(controls.MainMenu)
{
    for (QPushButton* button : controls.cmdControl)
        m_readingButtons.append(button);
    controls.Hvolume->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys are inverted by default; the volume's arrows point where they move.
    controls.Hvolume->setInvertedControls(false);
    setTabOrder(controls);
    m_window.installEventFilter(this);
    m_list->installEventFilter(this);
    m_sentenceBox->installEventFilter(this);
    for (QPushButton* button : controls.cmdControl)
        button->installEventFilter(this);
    for (QPushButton* button :
         {controls.cmdLeggiFile, controls.cmdOpzioni, controls.cmdAbout, controls.cmdEsci})
        button->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // Also the list and "Leggi", which go away when a reading begins: on to "Pausa".
        const bool readingButton = old && m_readingButtons.contains(old);
        if (readingButton || (old && (old == m_list || old == m_read)))
            followDisabledButton(old);
    });
}

void MainWindowKeyboard::setTabOrder(MainWindowControls& controls)
{
    const auto button = [&controls](ReadingButton which) {
        return static_cast<QWidget*>(controls.cmdControl.at(int(which)));
    };
    // The list and the sentence box share one place at the top right; "Leggi" is below the
    // character; then the reading buttons as they stand ("Avanti" left of "Indietro"), then the
    // bottom row.
    const QList<QWidget*> chain{controls.fileLista,
                                controls.txtTestoLetto,
                                controls.cmdLeggiFile,
                                button(ReadingButton::Pausa),
                                button(ReadingButton::Riprendi),
                                button(ReadingButton::Avanti),
                                button(ReadingButton::Indietro),
                                button(ReadingButton::Termina),
                                controls.Hvolume,
                                controls.cmdOpzioni,
                                controls.cmdAbout,
                                controls.cmdEsci};
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QWidget* MainWindowKeyboard::counterpartOf(QWidget* button) const
{
    QWidget* pause = m_readingButtons.at(int(ReadingButton::Pausa));
    QWidget* resume = m_readingButtons.at(int(ReadingButton::Riprendi));
    QWidget* candidates[] = {button == pause ? resume : pause, button == pause ? pause : resume,
                             m_list, m_read};
    for (QWidget* candidate : candidates)
        if (candidate != button && canTakeFocus(candidate))
            return candidate;
    return nullptr;
}

void MainWindowKeyboard::followDisabledButton(QWidget* old)
{
    // The buttons' states settle only after the click that disabled this one, so the new focus
    // is chosen once the click is over.
    QMetaObject::invokeMethod(
        this,
        [this, button = QPointer<QWidget>(old)] {
            if (!button || canTakeFocus(button))
                return;
            if (QWidget* next = counterpartOf(button))
                next->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool MainWindowKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched == m_list &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        openListMenu();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_list &&
        (key->key() == Qt::Key_Menu ||
         (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier))) {
        openListMenu();
        return true;
    }
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QObject::eventFilter(watched, event);
    // The sentence box would scroll with space; space is the reading's own key there.
    if (watched == &m_window || (watched == m_sentenceBox && key->key() == Qt::Key_Space))
        return readingShortcut(key->key());
    return pressFocusedButton(watched, key->key());
}

bool MainWindowKeyboard::pressFocusedButton(QObject* watched, int key)
{
    if (!isEnterKey(key))
        return false;
    if (watched == m_list) {
        // As a double click: "Leggi" reads the selected text, when it is offered.
        if (auto* read = qobject_cast<QPushButton*>(m_read.data()))
            read->click();
        return true;
    }
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click();
        return true;
    }
    return false;
}

// Reaches the window only when the focused control left the key alone.
bool MainWindowKeyboard::readingShortcut(int key)
{
    const auto press = [this](ReadingButton which) {
        auto* button = qobject_cast<QPushButton*>(m_readingButtons.at(int(which)).data());
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    };
    switch (key) {
    case Qt::Key_Space:
        return press(ReadingButton::Pausa) || press(ReadingButton::Riprendi);
    case Qt::Key_PageUp:
        return press(ReadingButton::Indietro);
    case Qt::Key_PageDown:
        return press(ReadingButton::Avanti);
    default:
        return false;
    }
}

void MainWindowKeyboard::openListMenu()
{
    auto* list = qobject_cast<QListWidget*>(m_list.data());
    if (!list || !m_listMenu || list->count() == 0)
        return;
    QListWidgetItem* item = list->currentItem() ? list->currentItem() : list->item(0);
    const QRect row = list->visualItemRect(item);
    m_listMenu->popup(list->viewport()->mapToGlobal(row.bottomLeft()));
}
