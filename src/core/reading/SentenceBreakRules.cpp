// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SentenceBreakRules.h"

#include <algorithm>
#include <array>

namespace {

// Titles before a name: the full stop never ends the sentence when a word follows. Compared
// without regard to case ("Sig." and "sig."), except the saints' "S." and "SS.".
constexpr std::array<QStringView, 8> titles = {
    u"sig", u"sigg", u"dott", u"prof", u"avv", u"ing", u"on", u"sig.ra",
};
constexpr std::array<QStringView, 2> saints = {u"S", u"SS"};

// Abbreviations that a sentence may also end with ("… mele, pere ecc."): the full stop goes on
// only when lower case or a number follows ("L. 8.50" is a price in lire).
constexpr std::array<QStringView, 6> abbreviations = {u"ecc", u"pag", u"pagg", u"cap", u"n", u"L"};

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The letters right before position end; a word written with a full stop inside ("sig.ra")
// is taken whole.
QStringView wordBefore(QStringView text, qsizetype end)
{
    const auto lettersBefore = [text](qsizetype at) {
        while (at > 0 && text.at(at - 1).isLetter())
            --at;
        return at;
    };
    qsizetype start = lettersBefore(end);
    if (start > 1 && start < end && text.at(start - 1) == u'.' && text.at(start - 2).isLetter()) {
        const qsizetype wider = lettersBefore(start - 1);
        if (SentenceBreakRules::isTitle(text.mid(wider, end - wider)))
            start = wider;
    }
    return text.mid(start, end - start);
}

// The delimiters between two pieces are one full stop, then at most one line break (CR, LF or
// CR LF) when lineBreakAllowed.
bool isFullStopGap(QStringView gap, bool lineBreakAllowed)
{
    if (gap.isEmpty() || gap.front() != u'.')
        return false;
    const QStringView rest = gap.mid(1);
    if (rest.isEmpty())
        return true;
    if (!lineBreakAllowed)
        return false;
    return rest == u"\n" || rest == u"\r" || rest == u"\r\n";
}

qsizetype firstNonBlank(QStringView text, qsizetype from, qsizetype end)
{
    while (from < end && (text.at(from) == u' ' || text.at(from) == u'\t'))
        ++from;
    return from;
}

bool hasLetterOrDigit(QStringView piece)
{
    return std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool digitsAroundFullStop(QStringView text, qsizetype previousEnd, qsizetype start, QStringView gap)
{
    return gap == u"." && previousEnd > 0 && text.at(previousEnd - 1).isDigit() &&
           start < text.size() && text.at(start).isDigit();
}

// A capitalised name ("Giovanni") or another initial ("S" right before its full stop).
bool nameOrInitialAt(QStringView text, qsizetype at, qsizetype end)
{
    if (at >= end || !text.at(at).isUpper())
        return false;
    return at + 1 == end || text.at(at + 1).isLower();
}

bool isInitial(QStringView text, qsizetype previousEnd)
{
    if (previousEnd < 1 || !text.at(previousEnd - 1).isUpper())
        return false;
    return previousEnd == 1 || !text.at(previousEnd - 2).isLetter();
}

// Two full stops or more and nothing else: "E poi... e poi" is a suspension, not a full stop.
bool isSuspensionGap(QStringView gap)
{
    return gap.size() >= 2 &&
           std::all_of(gap.begin(), gap.end(), [](QChar c) { return c == u'.'; });
}

bool isDash(QChar c)
{
    return c == u'—' || c == u'–' || c == u'-';
}

bool isClosingQuote(QChar c)
{
    return c == u'»' || c == u'”' || c == u'"' || c == u'’';
}

// The first word after blanks, closing quotes and dashes, when at least one such mark comes
// first: "» — la gli dice", " -- disse Carlo", "» chiese il topo". -1 when the piece does not
// open that way.
qsizetype wordAfterDialogueMarks(QStringView text, qsizetype start, qsizetype end)
{
    qsizetype at = firstNonBlank(text, start, end);
    bool marks = false;
    while (at < end && (isClosingQuote(text.at(at)) || isDash(text.at(at)))) {
        marks = true;
        at = firstNonBlank(text, at + 1, end);
    }
    return marks && at < end ? at : -1;
}

// The sentence before previousEnd is nothing but a number of one or two digits at the start of
// its line: "1" of "1. Metti la farina".
bool isStepNumber(QStringView text, qsizetype previousEnd)
{
    qsizetype at = previousEnd;
    while (at > 0 && text.at(at - 1).isDigit())
        --at;
    const qsizetype digits = previousEnd - at;
    if (digits < 1 || digits > 2)
        return false;
    while (at > 0 && (text.at(at - 1) == u' ' || text.at(at - 1) == u'\t'))
        --at;
    return at == 0 || isLineBreak(text.at(at - 1));
}

} // namespace

bool SentenceBreakRules::isTitle(QStringView word)
{
    if (std::find(saints.begin(), saints.end(), word) != saints.end())
        return true;
    return std::any_of(titles.begin(), titles.end(), [word](QStringView title) {
        return word.compare(title, Qt::CaseInsensitive) == 0;
    });
}

bool SentenceBreakRules::isAbbreviation(QStringView word)
{
    return std::any_of(abbreviations.begin(), abbreviations.end(), [word](QStringView known) {
        return word.compare(known, Qt::CaseInsensitive) == 0;
    });
}

bool SentenceBreakRules::joinsPrevious(QStringView text, qsizetype previousEnd, qsizetype start,
                                       qsizetype end)
{
    const QStringView gap = text.mid(previousEnd, start - previousEnd);
    if (!hasLetterOrDigit(text.mid(start, end - start)))
        return std::none_of(gap.begin(), gap.end(), isLineBreak);
    if (digitsAroundFullStop(text, previousEnd, start, gap))
        return true;
    const qsizetype next = firstNonBlank(text, start, end);
    if (next >= end)
        return false;
    const QChar following = text.at(next);
    const bool sameLine = std::none_of(gap.begin(), gap.end(), isLineBreak);
    if (sameLine && isSuspensionGap(gap) && following.isLower())
        return true;
    if (sameLine) {
        const qsizetype tagWord = wordAfterDialogueMarks(text, start, end);
        if (tagWord >= 0 && text.at(tagWord).isLower())
            return true;
    }
    if (gap == u"." && isStepNumber(text, previousEnd) && following.isLetter())
        return true;
    const QStringView word = wordBefore(text, previousEnd);
    if (isTitle(word) && isFullStopGap(gap, true))
        return following.isLetterOrNumber();
    if (isAbbreviation(word) && isFullStopGap(gap, true))
        return following.isLower() || following.isDigit();
    if (isInitial(text, previousEnd) && isFullStopGap(gap, false))
        return nameOrInitialAt(text, next, end);
    return false;
}
