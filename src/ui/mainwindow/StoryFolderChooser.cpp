// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/StoryFolderChooser.h"

#include "ui/mainwindow/frmMain.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// Adds a folder entry to the file list's menu and keeps the list, the read button and the hint in
// step with the folder chosen. One action serves both the main menu and the menu for an empty
// list, and it runs choose, which asks through the dialog function, shows the folder and then
// passes it to the remember function. The event filter steps in only for a right press on an empty
// list.
StoryFolderChooser::StoryFolderChooser(frmMain& window, FolderDialog dialog,
                                       RememberFolder remember)
    : QObject(&window), m_window(window), m_dialog(std::move(dialog)),
      m_remember(std::move(remember))
{
    MainWindowControls& controls = window.controls();
    m_action = controls.MainMenu->addAction(u"Cartella…"_s);
    m_action->setObjectName(u"menuCartella"_s);
    m_emptyListMenu = new QMenu(&window);
    m_emptyListMenu->setObjectName(u"menuListaVuota"_s);
    // The main menu created the action and owns it; this menu only shows it.
    m_emptyListMenu->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &StoryFolderChooser::choose);
    // Installed after the window's own filter, so it sees the list's presses first.
    controls.fileLista->viewport()->installEventFilter(this);
}

QString StoryFolderChooser::askWithDesktopDialog(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, u"Scegli la cartella delle storie"_s,
                                             startFolder, QFileDialog::ShowDirsOnly);
}

void StoryFolderChooser::choose()
{
    if (!m_dialog)
        return;
    const QString folder = m_dialog(&m_window, m_window.textFolder());
    // Returning here on a cancelled dialog leaves both the list and the remembered folder as they
    // were.
    if (folder.isEmpty())
        return;
    showFolder(folder);
    if (m_remember)
        m_remember(folder);
}

void StoryFolderChooser::showFolder(const QString& folder)
{
    // This comes first because the count taken below has to be that of the new folder.
    m_window.setTextFolder(folder);
    MainWindowControls& controls = m_window.controls();
    const bool hasTexts = controls.fileLista->count() > 0;
    if (hasTexts)
        controls.fileLista->setCurrentRow(0);
    controls.cmdLeggiFile->setEnabled(hasTexts);
    controls.lblistruzioni->setText(hasTexts ? u"Seleziona dalla lista il testo da leggere..."_s
                                             : u"Nessun documento da leggere"_s);
}

bool StoryFolderChooser::eventFilter(QObject* watched, QEvent* event)
{
    // With files in the list the press passes on to the window's own filter, which opens the main
    // menu; on an empty list that one shows nothing, so two menus never compete.
    if (event->type() == QEvent::MouseButtonPress && m_window.controls().fileLista->count() == 0) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            m_emptyListMenu->popup(press->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
