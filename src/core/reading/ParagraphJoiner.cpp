// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ParagraphJoiner.h"

#include "core/reading/SentenceBreakRules.h"

#include <QList>

#include <algorithm>

namespace {

// Enough lines to tell a wrapped book from a text typed one paragraph per line, however long
// the book: measuring stops there.
constexpr qsizetype linesMeasured = 4000;
// A wrapped text breaks at least a third of its lines in the middle of a sentence...
constexpr qsizetype midSentenceShare = 3;
// ...and those lines are long: verse and short lines stay as they are.
constexpr qsizetype wrappedLineLength = 50;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar::Nbsp || c == QChar::ByteOrderMark;
}

QStringView trimmedRight(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && (isBlank(line.at(end - 1)) || line.at(end - 1).isSpace()))
        --end;
    return line.first(end);
}

qsizetype indentation(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && isBlank(line.at(at)))
        ++at;
    return at;
}

bool isBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return isBlank(c) || c.isSpace(); });
}

bool isClosingMark(QChar c)
{
    return QStringView(u"»”\"’')]").contains(c);
}

// A line that opens with a dash or quotes, unless lower case follows the dashes: "--disse
// Maria" goes on with the sentence before it.
bool opensDialogue(QStringView line)
{
    qsizetype at = indentation(line);
    if (at >= line.size() || !QStringView(u"—–-«“\"").contains(line.at(at)))
        return false;
    while (at < line.size() && QStringView(u"—–- ").contains(line.at(at)))
        ++at;
    return at >= line.size() || !line.at(at).isLower();
}

// A line with letters, all of them capitals: a title or a chapter's heading.
bool isHeading(QStringView line)
{
    bool letters = false;
    for (const QChar c : line) {
        if (c.isLower())
            return false;
        letters = letters || c.isLetter();
    }
    return letters;
}

bool startsLowerCase(QStringView line)
{
    const qsizetype at = indentation(line);
    return at < line.size() && line.at(at).isLower();
}

// "… il Sig.\nRossi", "… ecc.\ne poi": the full stop of a title or an abbreviation at the end
// of the line, when the smart splitting rules would go on past it.
bool abbreviationGoesOn(QStringView text, QStringView next)
{
    if (text.isEmpty() || text.back() != u'.')
        return false;
    qsizetype start = text.size() - 1;
    while (start > 0 && (text.at(start - 1).isLetter() || text.at(start - 1) == u'.'))
        --start;
    const QStringView word = text.mid(start, text.size() - 1 - start);
    const qsizetype at = indentation(next);
    if (word.isEmpty() || at >= next.size())
        return false;
    const QChar following = next.at(at);
    if (SentenceBreakRules::isTitle(word))
        return following.isLetterOrNumber();
    return SentenceBreakRules::isAbbreviation(word) && (following.isLower() || following.isDigit());
}

// Calls visit(line, next) for each pair of neighbouring lines, each without its line break,
// with the position of the break between them, until visit returns false.
template <typename Visit> void forEachLineBreak(QStringView text, Visit visit)
{
    qsizetype lineStart = 0;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        while (at < size && !isLineBreak(text.at(at)))
            ++at;
        if (at >= size)
            return;
        const qsizetype breakStart = at;
        const qsizetype nextStart =
            at + ((text.at(at) == u'\r' && at + 1 < size && text.at(at + 1) == u'\n') ? 2 : 1);
        qsizetype nextEnd = nextStart;
        while (nextEnd < size && !isLineBreak(text.at(nextEnd)))
            ++nextEnd;
        if (!visit(text.mid(lineStart, breakStart - lineStart),
                   text.mid(nextStart, nextEnd - nextStart), breakStart, nextStart))
            return;
        lineStart = nextStart;
        at = nextEnd; // the next line has been looked through already
    }
}

// The first letter of the line, after blanks, quotes and dashes, is a capital.
bool startsWithCapital(QStringView line)
{
    for (const QChar c : line) {
        if (c.isLetter())
            return c.isUpper();
        if (c.isDigit())
            return false;
    }
    return false;
}

// A stanza (lines between blank lines) read as verse: short-ish lines that mostly start with a
// capital, the last of them ending its sentence. Wrapped prose has most of its lines close to
// the text's width.
bool isStanza(const QList<QStringView>& lines, qsizetype width, bool lastOfText)
{
    const qsizetype count = lines.size();
    if (count < 2 || width <= 0)
        return false;
    qsizetype capitals = 0;
    qsizetype longLines = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype length = trimmedRight(lines.at(i)).size();
        if (length > width)
            return false;
        if (startsWithCapital(lines.at(i)))
            ++capitals;
        if (i + 1 < count && length * 100 >= width * 85)
            ++longLines;
    }
    if (capitals * 4 < count * 3 || longLines * 2 >= count - 1)
        return false;
    return lastOfText || ParagraphJoiner::endsSentence(lines.last());
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> ParagraphJoiner::verseRanges(QStringView text,
                                                                    qsizetype width)
{
    QList<std::pair<qsizetype, qsizetype>> ranges;
    QList<QStringView> stanza;
    qsizetype stanzaStart = 0;
    const auto closeStanza = [&](qsizetype end, bool lastOfText) {
        if (isStanza(stanza, width, lastOfText))
            ranges.append({stanzaStart, end});
        stanza.clear();
    };
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        qsizetype lineEnd = at;
        while (lineEnd < size && !isLineBreak(text.at(lineEnd)))
            ++lineEnd;
        const QStringView line = text.mid(at, lineEnd - at);
        if (isBlankLine(line)) {
            closeStanza(at, false);
        } else {
            if (stanza.isEmpty())
                stanzaStart = at;
            stanza.append(line);
        }
        if (lineEnd < size && text.at(lineEnd) == u'\r' && lineEnd + 1 < size &&
            text.at(lineEnd + 1) == u'\n')
            ++lineEnd;
        at = lineEnd + 1;
    }
    closeStanza(size, true);
    return ranges;
}

bool ParagraphJoiner::endsSentence(QStringView line)
{
    QStringView text = trimmedRight(line);
    while (!text.isEmpty() && isClosingMark(text.back()))
        text.chop(1);
    return !text.isEmpty() && QStringView(u".!?…").contains(text.back());
}

bool ParagraphJoiner::joinsLines(QStringView line, QStringView next, qsizetype minimumLength)
{
    if (isBlankLine(line) || isBlankLine(next) || opensDialogue(next))
        return false;
    if (indentation(next) > indentation(line))
        return false;
    if (trimmedRight(line).size() < minimumLength || isHeading(line) || isHeading(next))
        return false;
    if (!endsSentence(line))
        return true;
    const QStringView text = trimmedRight(line);
    if (abbreviationGoesOn(text, next))
        return true;
    // "«Dove vado?» \n chiese il topo": the sentence goes on after the question.
    qsizetype end = text.size();
    while (end > 0 && isClosingMark(text.at(end - 1)))
        --end;
    // "E poi...\n e poi": a suspension goes on in lower case, a full stop does not.
    const bool suspension = text.at(end - 1) == u'…' || (end >= 2 && text.mid(end - 2, 2) == u"..");
    if (text.at(end - 1) == u'.' && !suspension)
        return false;
    return startsLowerCase(next);
}

ParagraphJoiner::Layout ParagraphJoiner::measure(QStringView text)
{
    QList<qsizetype> lengths;
    QList<qsizetype> midSentenceLengths;
    qsizetype innerBreaks = 0;
    forEachLineBreak(text, [&](QStringView line, QStringView next, qsizetype, qsizetype) {
        const qsizetype length = trimmedRight(line).size();
        if (length == 0 || isBlankLine(line))
            return lengths.size() < linesMeasured;
        lengths.append(length);
        if (!isBlankLine(next)) {
            ++innerBreaks;
            if (!endsSentence(line))
                midSentenceLengths.append(length);
        }
        return lengths.size() < linesMeasured;
    });
    Layout layout;
    if (lengths.isEmpty())
        return layout;
    const auto ninetyPercent = lengths.begin() + lengths.size() * 9 / 10;
    std::nth_element(lengths.begin(), ninetyPercent, lengths.end());
    layout.width = *ninetyPercent;
    if (midSentenceLengths.size() < 2 || midSentenceLengths.size() * midSentenceShare < innerBreaks)
        return layout;
    const auto middle = midSentenceLengths.begin() + midSentenceLengths.size() / 2;
    std::nth_element(midSentenceLengths.begin(), middle, midSentenceLengths.end());
    layout.hardWrapped = *middle >= wrappedLineLength;
    return layout;
}

QString ParagraphJoiner::joinLines(const QString& text, qsizetype minimumLength,
                                   qsizetype verseWidth)
{
    const QList<std::pair<qsizetype, qsizetype>> verse =
        verseWidth > 0 ? verseRanges(text, verseWidth) : QList<std::pair<qsizetype, qsizetype>>();
    qsizetype stanza = 0;
    QString joined;
    joined.reserve(text.size());
    const QStringView whole(text);
    qsizetype copiedUpTo = 0;
    forEachLineBreak(
        whole, [&](QStringView line, QStringView next, qsizetype breakStart, qsizetype nextStart) {
            while (stanza < verse.size() && verse.at(stanza).second <= breakStart)
                ++stanza;
            if (stanza < verse.size() && verse.at(stanza).first <= breakStart)
                return true; // a line of verse is read on its own
            if (joinsLines(line, next, minimumLength)) {
                joined.append(whole.mid(copiedUpTo, breakStart - copiedUpTo));
                joined.append(u' ');
                copiedUpTo = nextStart;
            }
            return true;
        });
    if (copiedUpTo == 0)
        return text;
    joined.append(whole.mid(copiedUpTo));
    return joined;
}

QString ParagraphJoiner::textToSplit(const QString& text, ParagraphMode mode)
{
    switch (mode) {
    case ParagraphMode::Never:
        return text;
    case ParagraphMode::Always:
        return joinLines(text, 0, measure(text).width);
    case ParagraphMode::Automatic:
        break;
    }
    const Layout layout = measure(text);
    // The last line of a paragraph or a short line inside it is no wrapped line.
    return layout.hardWrapped ? joinLines(text, layout.width / 2, layout.width) : text;
}
