// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class frmMain;

// Reads a story that reaches the window from outside its file list (dropped onto the window, or
// handed over by a second copy of the program) as if the user had chosen it and pressed "Leggi":
// the window comes to the front, a ".txt" story is shown selected in the list of its own folder,
// and the reading starts, in place of any reading under way. While a modal window (Options,
// About, a message) or the question of a kept place is open the story waits until it closes; a
// story that arrives during the farewell of automatic mode is too late and is dropped.
class StoryOpener : public QObject
{
    Q_OBJECT

public:
    explicit StoryOpener(frmMain& window);

    void open(const QString& path);

private:
    void openWhenFree();
    void selectInList(const QString& path);

    frmMain& m_window;
    QString m_pending;
    QTimer m_waitForModal;
};
