// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/VoiceWording.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isVowel(QChar c)
{
    return u"aeiouàèéìíòóùúAEIOUÀÈÉÌÒÙ"_s.contains(c);
}

bool isSuperscriptDigit(QChar c)
{
    return c == u'\u00b9' || c == u'\u00b2' || c == u'\u00b3' || (c >= u'\u2070' && c <= u'\u2079');
}

bool startsWord(QStringView words, qsizetype at)
{
    return at == 0 || !words.at(at - 1).isLetterOrNumber();
}

bool isDegree(QChar c)
{
    return c == u'\u00b0' || c == u'\u00ba';
}

// "[12]" anywhere, "(3)" right after a letter or a full stop: the length of the marker at at.
qsizetype footnoteAt(QStringView words, qsizetype at)
{
    const QChar open = words.at(at);
    if (open != u'[' && open != u'(')
        return 0;
    if (open == u'(' && (at == 0 || !(words.at(at - 1).isLetter() || words.at(at - 1) == u'.')))
        return 0;
    const QChar close = open == u'[' ? u']' : u')';
    qsizetype end = at + 1;
    while (end < words.size() && end - at <= 3 && words.at(end).isDigit())
        ++end;
    if (end == at + 1 || end >= words.size() || words.at(end) != close)
        return 0;
    return end + 1 - at;
}

// "* * *", "***": two or more asterisks with only blanks between them.
qsizetype separatorAt(QStringView words, qsizetype at)
{
    if (words.at(at) != u'*')
        return 0;
    qsizetype end = at + 1;
    qsizetype stars = 1;
    qsizetype scan = end;
    while (scan < words.size() && (words.at(scan) == u'*' || words.at(scan) == u' ')) {
        if (words.at(scan) == u'*') {
            ++stars;
            end = scan + 1;
        }
        ++scan;
    }
    return stars >= 2 ? end - at : 0;
}

constexpr std::array<QStringView, 10> masculineOrdinals = {
    u"primo", u"secondo", u"terzo",  u"quarto", u"quinto",
    u"sesto", u"settimo", u"ottavo", u"nono",   u"decimo",
};

int romanValue(QStringView numeral)
{
    static const QStringList numerals = {u"I"_s,  u"II"_s,  u"III"_s,  u"IV"_s, u"V"_s,
                                         u"VI"_s, u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s};
    for (qsizetype i = 0; i < numerals.size(); ++i) {
        if (numeral == numerals.at(i))
            return int(i) + 1;
    }
    return 0;
}

// Words of a heading that are feminine although they do not end in A.
bool isFeminineHeading(QStringView word)
{
    return word.endsWith(u'A') || word == u"PARTE" || word == u"LEZIONE" || word == u"SEZIONE";
}

// A heading in capitals ("NOVELLA I.", "CAPITOLO VI", "V."): the Roman numeral that ends it.
void headingNumeral(QStringView words, QList<VoiceWording::Change>* changes)
{
    for (const QChar c : words) {
        if (c.isLower())
            return;
    }
    static const QRegularExpression heading(uR"(^\s*(?:([A-ZÀ-Ý']+)\s+)*?([IVX]+)[\s.:]*$)"_s);
    const QRegularExpressionMatch match = heading.match(words);
    if (!match.hasMatch())
        return;
    const int value = romanValue(match.capturedView(2));
    if (value == 0)
        return;
    QString ordinal = masculineOrdinals.at(value - 1).toString();
    if (isFeminineHeading(match.capturedView(1)))
        ordinal.back() = u'a';
    changes->append({match.capturedStart(2), match.capturedLength(2), ordinal});
}

} // namespace

QList<VoiceWording::Change> VoiceWording::changes(QStringView words)
{
    QList<Change> found;
    qsizetype i = 0;
    while (i < words.size()) {
        const QChar c = words.at(i);
        if (const qsizetype marker = footnoteAt(words, i)) {
            found.append({i, marker, {}});
            i += marker;
        } else if (isSuperscriptDigit(c)) {
            qsizetype end = i + 1;
            while (end < words.size() && isSuperscriptDigit(words.at(end)))
                ++end;
            found.append({i, end - i, {}});
            i = end;
        } else if (const qsizetype stars = separatorAt(words, i)) {
            found.append({i, stars, {}});
            i += stars;
        } else if (startsWord(words, i) && i + 3 < words.size() &&
                   (words.mid(i, 2).compare(u"ch", Qt::CaseInsensitive) == 0 ||
                    words.mid(i, 2).compare(u"gl", Qt::CaseInsensitive) == 0) &&
                   isApostrophe(words.at(i + 2)) && isVowel(words.at(i + 3))) {
            found.append({i + 2, 1, {}}); // "ch'egli" is heard as "chegli"
            i += 3;
            // The poets' "ch'i'" (che io) is heard as "chi".
            if (i + 2 <= words.size() && isApostrophe(words.at(i + 1)) &&
                (i + 2 == words.size() || !words.at(i + 2).isLetter())) {
                found.append({i + 1, 1, {}});
                i += 2;
            }
        } else if (startsWord(words, i) && (c == u'n' || c == u'N') && i + 1 < words.size() &&
                   isApostrophe(words.at(i + 1)) &&
                   (i + 2 == words.size() || words.at(i + 2).isSpace())) {
            found.append({i + 1, 1, u"e"_s}); // "se n' avvedesse": "ne"
            i += 2;
        } else if (startsWord(words, i) && i + 1 < words.size() && isDegree(words.at(i + 1)) &&
                   (c == u'1' || c == u'n' || c == u'N') &&
                   (i + 2 == words.size() || !words.at(i + 2).isLetterOrNumber())) {
            found.append({i, 2, c == u'1' ? u"primo"_s : u"numero"_s});
            i += 2;
        } else {
            ++i;
        }
    }
    if (found.isEmpty())
        headingNumeral(words, &found);
    return found;
}

QString VoiceWording::spoken(QStringView words)
{
    QString heard;
    qsizetype at = 0;
    for (const Change& change : changes(words)) {
        heard += words.mid(at, change.start - at);
        heard += change.spoken;
        at = change.start + change.length;
    }
    heard += words.mid(at);
    return heard;
}
