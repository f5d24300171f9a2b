// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentText.h"

using namespace Qt::StringLiterals;

// Joins the paragraphs that are not blank, reserving space for all of them first; the separator
// goes in only once text holds something, so skipped blanks leave no gap.
QString DocumentText::toReadingText() const
{
    QString text;
    qsizetype size = 0;
    for (const DocumentParagraph& paragraph : paragraphs)
        size += paragraph.text.size() + 2;
    text.reserve(size);
    for (const DocumentParagraph& paragraph : paragraphs) {
        if (paragraph.text.trimmed().isEmpty())
            continue;
        if (!text.isEmpty())
            text += u"\n\n"_s;
        text += paragraph.text;
    }
    return text;
}
