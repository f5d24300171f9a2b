// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/JustifiedPrint.h"

#include "core/ports/PrintSurface.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Text is consumed from the front: StampaABlocchetto cuts word after word off its own copy,
// gathers them in lineText while they fit, and prints the line spread by printSpreadLine, or plain
// when a line break ends it. CutToken shortens the string it is given, and that is what moves both
// loops forward.
const QString Blank = u" "_s;
const QString LineBreak = u"\r\n"_s;
constexpr double SideMarginsMillimetres = 26.0;

// Blanks are spaces only: line breaks and tabs are part of the words.
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    return text.mid(start);
}

QString withoutBlanksAtEnds(const QString& text)
{
    QString trimmed = withoutLeadingBlanks(text);
    qsizetype end = trimmed.size();
    while (end > 0 && trimmed.at(end - 1) == u' ')
        --end;
    trimmed.truncate(end);
    return trimmed;
}

// The line's words from the left margin to the right one, the space left over shared out
// equally between them. lineText holds wordCount words, each followed by one blank, and is
// used up.
void printSpreadLine(PrintSurface& printer, QString& lineText, int wordCount, double wordsWidth,
                     double lineWidth, double leftMargin)
{
    // A single word keeps a gap of 0 and stands at the left margin, which also avoids dividing by
    // zero. Otherwise, with a line of 100, a margin of 13 and words of 20, 30 and 20, the gap is
    // 30 / 2 = 15, the words start at 13, 48 and 93, and the last ends at 113.
    double gap = 0.0;
    if (wordCount > 1)
        gap = (lineWidth - wordsWidth) / (wordCount - 1);
    double x = leftMargin;
    for (int i = 0; i < wordCount; ++i) {
        printer.setCurrentX(x);
        const QString word = CutToken(lineText, Blank);
        printer.print(word, false);
        if (lineText.isEmpty())
            break;
        x = printer.textWidth(word) + x + gap;
    }
    printer.print(QString(), true);
}

} // namespace

QString CutToken(QString& text, const QString& separator)
{
    text = withoutLeadingBlanks(text);
    const qsizetype found = text.indexOf(separator, 0, Qt::CaseSensitive);
    // An empty separator would be found at 0 and take nothing off text, so it is treated like one
    // that is absent.
    if (found < 0 || separator.isEmpty()) {
        QString whole = text;
        text.clear();
        return whole;
    }
    const QString piece = text.left(found);
    text = text.mid(found + separator.size());
    return piece;
}

void StampaABlocchetto(const QString& sString, PrintSurface& printer)
{
    const double lineWidth = printer.scaleWidth() - SideMarginsMillimetres;
    const double leftMargin = (printer.scaleWidth() - lineWidth) / 2.0;
    int wordCount = 0;
    double wordsWidth = 0.0;
    QString lineText;
    QString remaining = sString;

    for (;;) {
        ++wordCount;
        const QString word = CutToken(remaining, Blank);
        // The word is empty only when nothing but blanks was left, so this branch also prints the
        // last line, spread like the others.
        if (printer.textWidth(lineText + word + Blank) > lineWidth || word.isEmpty()) {
            --wordCount;
            if (lineText.isEmpty()) {
                printer.setCurrentX(leftMargin);
                printer.print(word, true);
            } else {
                // The word that did not fit goes back and opens the next line. lineText is empty
                // by then, so a word that is too wide is printed alone instead of being put back
                // forever.
                if (!withoutBlanksAtEnds(word).isEmpty())
                    remaining = word + Blank + remaining;
                printSpreadLine(printer, lineText, wordCount, wordsWidth, lineWidth, leftMargin);
            }
            if (remaining.isEmpty())
                return;
            wordCount = 0;
            wordsWidth = 0.0;
        } else if (word.contains(LineBreak)) {
            // The word goes back whole because it may hold several line breaks: "uno\r\ndue"
            // prints "uno" and leaves "due" in front of the rest.
            remaining = withoutBlanksAtEnds(word + Blank + remaining);
            lineText += CutToken(remaining, LineBreak);
            printer.setCurrentX(leftMargin);
            printer.print(lineText, true);
            lineText.clear();
            wordCount = 0;
            wordsWidth = 0.0;
        } else {
            lineText += word + Blank;
            wordsWidth += printer.textWidth(word);
        }
    }
}
