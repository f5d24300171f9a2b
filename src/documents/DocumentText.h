// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One paragraph of a document in reading order: running text on one line (no line breaks
// inside), and whether the document marks it as a heading (a title, a chapter).
struct DocumentParagraph
{
    QString text;
    bool heading = false;

    bool operator==(const DocumentParagraph&) const = default;
};

// What a document reader gives: the document's paragraphs in the order they are read.
struct DocumentText
{
    QList<DocumentParagraph> paragraphs;

    // The text the reading pipeline reads: one paragraph a line, a blank line between
    // paragraphs, so that every paragraph and every heading ends a sentence whatever the
    // paragraph mode says.
    QString toReadingText() const;
};
