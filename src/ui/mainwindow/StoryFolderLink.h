// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

class StoryFolderChooser;
class frmMain;

// The line under the parchment that names the folder whose stories the list shows, with a link
// that opens the folder chooser ("Cartella…" of the right-click menu does the same). While the
// list shows the sample stories that come with the program, it says so and invites the user to
// choose the folder of their own stories. Which folder is shown is left to the window and the
// chooser; this line follows it.
class StoryFolderLink : public QLabel
{
    Q_OBJECT

public:
    StoryFolderLink(frmMain& window, StoryFolderChooser& chooser, QString samplesFolder);

    // Where the sample stories are, below the program's data folder.
    static QString samplesFolder(const QString& dataFolder);

    // The line's text (rich text) for a folder; a long folder name is cut at its start.
    static QString textFor(const QString& folder, const QString& samplesFolder);

private:
    void showFolder(const QString& folder);

    QString m_samplesFolder;
};
