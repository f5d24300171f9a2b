// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/StoryFolderLink.h"

#include "ui/mainwindow/StoryFolderChooser.h"
#include "ui/mainwindow/frmMain.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Under the parchment's bottom roll, above the reading controls, in the container's pixels.
constexpr QRect lineArea{213, 264, 380, 17};

// Room for the folder's name on the line beside the link; a longer one keeps its end.
constexpr qsizetype longestShownFolder = 40;

// Gives different spellings of a folder the same text, so that they can be compared: "/a/storie/"
// and "/a/b/../storie" both become "/a/storie". It works on the text alone and does not resolve
// symbolic links.
QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

QString shortened(const QString& folder)
{
    if (folder.size() <= longestShownFolder)
        return folder;
    // The ellipsis and the last 39 characters make 40 in all, so a name of 41 loses its first two.
    return u"…"_s + folder.last(longestShownFolder - 1);
}

} // namespace

StoryFolderLink::StoryFolderLink(frmMain& window, StoryFolderChooser& chooser,
                                 QString samplesFolder)
    : QLabel(window.controls().picContainer), m_samplesFolder(std::move(samplesFolder))
{
    setObjectName(u"lblCartella"_s);
    setGeometry(lineArea);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    // The link's target is ignored. With the chooser as context, the connection ends when the
    // chooser is destroyed, so the captured reference is not used after that.
    connect(this, &QLabel::linkActivated, &chooser, [&chooser] { chooser.choose(); });
    connect(&window, &frmMain::textFolderChanged, this, &StoryFolderLink::showFolder);
    // The signal tells only of later changes, so the present folder is shown by hand.
    showFolder(window.textFolder());
    show();
}

QString StoryFolderLink::samplesFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(u"storie"_s);
}

QString StoryFolderLink::textFor(const QString& folder, const QString& samplesFolder)
{
    if (!samplesFolder.isEmpty() && cleanFolder(folder) == cleanFolder(samplesFolder))
        return u"Storie di esempio di Favolino — "
               u"<a href=\"cartella\">Scegli la cartella delle tue storie…</a>"_s;
    // The name is cut before it is escaped; the other way round, the cut could split an HTML
    // entity.
    return u"Cartella: "_s + shortened(cleanFolder(folder)).toHtmlEscaped() +
           u" — <a href=\"cartella\">Cambia cartella…</a>"_s;
}

void StoryFolderLink::showFolder(const QString& folder)
{
    setText(textFor(folder, m_samplesFolder));
    setToolTip(cleanFolder(folder));
}
