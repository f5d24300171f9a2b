// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class frmMain;

// The "Cartella…" entry of the file list's right-click menu: it opens the desktop's folder
// chooser on the folder the list shows, then the list shows the "*.txt" files of the folder
// chosen, the first one selected, and the folder is remembered for the next start. The entry sits
// under the launcher entry; on an empty list, where the launcher entry is not offered, a
// right-click opens a menu with this entry alone, so that an empty folder is never a dead end.
class StoryFolderChooser : public QObject
{
    Q_OBJECT

public:
    // Asks the user for a folder, starting at startFolder; "" when the user cancels.
    using FolderDialog = std::function<QString(QWidget* parent, const QString& startFolder)>;
    using RememberFolder = std::function<void(const QString& folder)>;

    StoryFolderChooser(frmMain& window, FolderDialog dialog, RememberFolder remember);

    // The desktop's own folder chooser (through Qt's platform theme).
    static QString askWithDesktopDialog(QWidget* parent, const QString& startFolder);

    QAction* action() const { return m_action; }
    QMenu* emptyListMenu() const { return m_emptyListMenu; }

    void choose();
    // Shows the texts of folder in the list, as a choice in the folder chooser does.
    void showFolder(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain& m_window;
    FolderDialog m_dialog;
    RememberFolder m_remember;
    QAction* m_action;
    QMenu* m_emptyListMenu;
};
