// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class MainWindowControls;
class QWidget;

// Everything a keyboard user needs in the main window, without changing what the mouse does:
// Tab follows the screen (left to right, top to bottom); Return and Enter press the focused
// button, and on the file list read the selected text as a double click does; the volume bar
// takes the focus and moves with the arrows and Page Up/Down; Shift+F10 and the Menu key open
// the list's menu; when a reading button disables itself, the focus goes to its counterpart
// ("Pausa" and "Riprendi" to each other, anything else to "Pausa", then the list or "Leggi"),
// never on to a button that would end or change the reading; a reading begun from the list or
// "Leggi" puts the focus on "Pausa". Space pauses and resumes, and
// Page Up and Page Down go a sentence back and on, whenever the focused control has no use for
// those keys itself.
class MainWindowKeyboard : public QObject
{
    Q_OBJECT

public:
    MainWindowKeyboard(QWidget& window, MainWindowControls& controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTabOrder();
    void followDisabledButton(QWidget* old);
    QWidget* counterpartOf(QWidget* button) const;
    bool pressFocusedButton(QObject* watched, int key);
    bool readingShortcut(int key);
    void openListMenu();

    QWidget& m_window;
    MainWindowControls& m_controls;
};
