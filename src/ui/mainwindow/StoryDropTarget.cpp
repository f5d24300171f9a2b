// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/StoryDropTarget.h"

#include "core/text/StoryFileTypes.h"

#include "core/startup/ProgramPaths.h"
#include "ui/mainwindow/StoryOpener.h"
#include "ui/mainwindow/frmMain.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// Watches the main window's drag and drop events as an event filter and passes a single local
// story file to the opener. The check in storyIn is made afresh on entering, on moving and on
// dropping, so a file that vanishes during the drag is still refused at the end.
StoryDropTarget::StoryDropTarget(frmMain& window, StoryOpener& opener)
    : QObject(&window), m_opener(opener)
{
    // A widget that does not accept drops gets no drag or drop events, so the filter below would
    // have nothing to answer.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

QString StoryDropTarget::storyIn(const QMimeData* data)
{
    // Two files dropped together give two URLs and so an empty path, not the first of them.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const bool isStory = StoryFileTypes::isStoryFileName(path);
    return isStory && FileExists(path) ? path : QString();
}

bool StoryDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (storyIn(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // A refused drag is consumed too, so the window's own handlers cannot change the answer
        // given here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString story = storyIn(drop->mimeData());
        if (story.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        m_opener.open(story);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
