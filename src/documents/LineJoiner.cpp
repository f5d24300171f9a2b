// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/LineJoiner.h"

namespace LineJoiner {

namespace {

// Rebuilds running text line by line: append() trims both sides of the join, then lets isHyphen()
// and the next line's first character decide between gluing and a space.
bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010) || c == QChar(0x2011);
}

} // namespace

void append(QString& paragraph, const QString& line)
{
    const QString next = line.trimmed();
    if (next.isEmpty())
        return;
    while (!paragraph.isEmpty() && paragraph.back().isSpace())
        paragraph.chop(1);
    if (paragraph.isEmpty()) {
        paragraph = next;
        return;
    }
    const qsizetype last = paragraph.size() - 1;
    // A letter must stand before the hyphen: a dash after a space, as in "casa -", is no cut word.
    if (isHyphen(paragraph.at(last)) && last > 0 && paragraph.at(last - 1).isLetter()) {
        const QChar first = next.front();
        if (first.isLower()) {
            paragraph.chop(1);
            paragraph += next;
            return;
        }
        if (first.isUpper() || first.isDigit()) {
            // A soft hyphen is normally invisible inside a line, so it becomes a plain one where
            // the hyphen has to stay.
            if (paragraph.at(last) == QChar(0x00AD))
                paragraph[last] = u'-';
            paragraph += next;
            return;
        }
    }
    paragraph += u' ';
    paragraph += next;
}

} // namespace LineJoiner
