// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/StoryOpener.h"

#include "core/text/StoryFileTypes.h"

#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes a story's path from outside the list, holds it while the window is busy and then starts
// the reading. open stores the path and calls openWhenFree, which either starts a single-shot
// timer that calls it again or takes the path and goes on. There is room for one path, so a story
// that arrives during the wait replaces the one waiting.
constexpr int modalCheckIntervalMs = 250;

} // namespace

StoryOpener::StoryOpener(frmMain& window) : QObject(&window), m_window(window)
{
    m_waitForModal.setSingleShot(true);
    m_waitForModal.setInterval(modalCheckIntervalMs);
    connect(&m_waitForModal, &QTimer::timeout, this, &StoryOpener::openWhenFree);
}

void StoryOpener::open(const QString& path)
{
    m_pending = QFileInfo(path).absoluteFilePath();
    openWhenFree();
}

void StoryOpener::openWhenFree()
{
    if (m_pending.isEmpty())
        return;
    // A disabled window is asking the question of a kept place (ResumeQuestionBox).
    if (QApplication::activeModalWidget() || !m_window.isEnabled()) {
        m_waitForModal.start();
        return;
    }
    // Emptying m_pending here makes a timer still running from an earlier wait find nothing to
    // open.
    const QString path = std::exchange(m_pending, QString());
    if (m_window.reading().FarewellUnderway())
        return;
    if (m_window.isMinimized())
        m_window.showNormal();
    if (!m_window.isActiveWindow()) {
        m_window.raise();
        m_window.activateWindow();
    }
    selectInList(path);
    m_window.reading().StartReading(path);
}

void StoryOpener::selectInList(const QString& path)
{
    const QFileInfo story(path);
    if (!StoryFileTypes::isStoryFileName(story.fileName()))
        return;
    // The list is refilled only when the story lies in another folder than the one shown.
    if (QDir(m_window.textFolder()) != story.absoluteDir())
        m_window.setTextFolder(story.absolutePath());
    QListWidget* list = m_window.controls().fileLista;
    const QList<QListWidgetItem*> found = list->findItems(story.fileName(), Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}
