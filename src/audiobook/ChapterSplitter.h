// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiobook/StoryChapter.h"

#include <QList>
#include <QString>
#include <QStringView>

// Cuts a story into chapters for "un file per capitolo". A chapter begins at a heading: a line
// that begins with "Capitolo" (any letter case), or a short line written in capitals
// ("LA FAMIGLIA MORANDI."). Headings that come before a chapter has much text of its own (a
// title page) stay in the chapter under way; the first such heading names it, together with
// those right after it ("CAPITOLO I - LA PARTENZA"). A heading with nothing after it stays in the
// chapter before. The chapters' texts put together give the story back unchanged; a story without
// headings is one chapter.
class ChapterSplitter
{
public:
    // Characters of text other than headings a chapter holds before a heading starts another.
    static constexpr qsizetype defaultMinimumLength = 200;
    // The longest line taken for a heading.
    static constexpr qsizetype longestHeading = 80;

    static QList<StoryChapter> split(const QString& story,
                                     qsizetype minimumLength = defaultMinimumLength);

    static bool isHeading(QStringView line);

    // A chapter's file: "<base> - 01 - <title>.<extension>" beside base, the number padded to the
    // width of count and the title kept to letters a file name can hold; "<base> - 01.<ext>" for
    // a chapter without a title.
    static QString chapterPath(const QString& basePath, qsizetype index, qsizetype count,
                               const QString& title);
};
