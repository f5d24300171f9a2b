// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// The small icon beside each story in the list, by its kind: the desktop theme's icon for the
// kind when the theme has one, else a page of our own drawn with the kind's colour and label
// (TXT, PDF, EPUB, DOC, ODT, WEB, IMG), so that every desktop shows which kind each story is.
namespace StoryFileIcons {

QIcon iconFor(const QString& fileName);
// Our own drawing, whatever the theme (for the list's tests and screenshots).
QIcon drawnIconFor(const QString& fileName);

} // namespace StoryFileIcons
