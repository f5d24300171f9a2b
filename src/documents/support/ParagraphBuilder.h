// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentText.h"

#include <QString>
#include <QStringView>

// Gathers a document's running text into paragraphs as its markup is walked: every run of
// white space (line breaks and tabs included) becomes one blank, blanks at the ends of a
// paragraph are dropped, and soft hyphens and zero-width marks, which are never spoken, go.
// Throws ReadFailure (TooLarge) once the text passes maxCharacters.
class ParagraphBuilder
{
public:
    explicit ParagraphBuilder(qint64 maxCharacters);

    void text(QStringView text);
    void space();
    // Ends the paragraph being gathered, if it has any text; heading marks it as a heading.
    void end(bool heading = false);

    DocumentText take();

    // Where the text stands, to go back to when a part read after it turns out to need reading
    // another way.
    struct Mark
    {
        qsizetype paragraphs = 0;
        QString current;
        bool pendingSpace = false;
        qint64 total = 0;
    };
    Mark mark() const;
    void rollBack(const Mark& mark);

private:
    QString current_;
    bool pendingSpace_ = false;
    qint64 total_ = 0;
    qint64 maxCharacters_;
    DocumentText document_;
};
