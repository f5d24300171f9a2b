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

private:
    QString current_;
    bool pendingSpace_ = false;
    qint64 total_ = 0;
    qint64 maxCharacters_;
    DocumentText document_;
};
