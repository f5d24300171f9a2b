// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The kinds of file a story can be read from, by their name's extension (lower case, no dot):
// plain texts, and the documents the document readers turn into text.
namespace StoryFileTypes {

// txt first, then pdf, epub, docx, odt, html, htm, png, jpg, jpeg, tif, tiff.
const QStringList& suffixes();
// The same as name filters for a folder's listing: "*.txt", "*.pdf"...
const QStringList& nameFilters();
// The texts and books alone (txt, pdf, epub, docx, odt), as name filters: what makes a folder
// one of stories. Pictures and web pages are listed and read, but a Documents folder holding
// only photos or saved pages is not yet a folder of stories.
const QStringList& bookNameFilters();
// Whether the file's name ends in one of suffixes(), in any case.
bool isStoryFileName(const QString& fileName);
// Whether it is a plain text by name (".txt"), read as it always was.
bool isPlainTextName(const QString& fileName);

} // namespace StoryFileTypes
