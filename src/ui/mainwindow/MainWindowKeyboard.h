// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class MainWindowControls;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;
class QWidget;

// Everything a keyboard user needs in the main window, without changing what the mouse does:
// Tab follows the screen (left to right, top to bottom); Return and Enter press the focused
// button, and on the file list read the selected text as a double click does; the volume bar
// takes the focus and moves with the arrows and Page Up/Down; Shift+F10 and the Menu key open
// the list's menu; when a reading button disables itself, the focus goes to its counterpart
// ("Pausa" and "Riprendi" to each other, anything else to "Pausa", then the list or "Leggi"),
// never on to a button that would end or change the reading; a reading begun from the list or
// "Leggi" puts the focus on "Pausa". Space pauses and resumes, and Page Up and Page Down go a
// sentence back and on, whenever the focused control has no use for those keys itself.
// It keeps guarded pointers to the controls it needs: focus changes still arrive while the
// window is being destroyed, after the window's list of controls is gone.
class MainWindowKeyboard : public QObject
{
    Q_OBJECT

public:
    MainWindowKeyboard(QWidget& window, MainWindowControls& controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTabOrder(MainWindowControls& controls);
    void followDisabledButton(QWidget* old);
    QWidget* counterpartOf(QWidget* button) const;
    bool pressFocusedButton(QObject* watched, int key);
    bool readingShortcut(int key);
    void openListMenu();

    QWidget& m_window;
    // As plain widgets: focus changes name controls that are half destroyed already, which
    // must not be cast to their own classes.
    QList<QPointer<QWidget>> m_readingButtons; // Pausa, Riprendi, Indietro, Termina, Avanti
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_read;
    QPointer<QWidget> m_sentenceBox;
    QPointer<QMenu> m_listMenu;
};
