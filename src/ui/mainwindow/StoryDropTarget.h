// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class StoryOpener;
class frmMain;

// Lets the user drop a ".txt" file from the file manager onto the main window: it is read at
// once, as if chosen and "Leggi" pressed (StoryOpener does that). Anything else dropped (other
// files, folders, text, several files) is refused, so the pointer shows that it cannot land.
class StoryDropTarget : public QObject
{
    Q_OBJECT

public:
    StoryDropTarget(frmMain& window, StoryOpener& opener);

    // The dropped story's path, or "" when the data holds none.
    static QString storyIn(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StoryOpener& m_opener;
};
