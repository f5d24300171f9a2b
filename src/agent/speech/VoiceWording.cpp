// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/VoiceWording.h"

#include <QRegularExpression>
#include <QStringList>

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

constexpr std::array<QStringView, 10> masculineOrdinals = {
    u"primo", u"secondo", u"terzo",  u"quarto", u"quinto",
    u"sesto", u"settimo", u"ottavo", u"nono",   u"decimo",
};

// Past the tenth, "30°" is as often degrees ("a 30° all'ombra") as an ordinal: it is one when an
// article comes before it ("il 25° anniversario", "al 12° piano", "l'11°").
bool followsAnArticle(QStringView words, qsizetype at)
{
    // Singular ones only: "i 40° all'ombra", "un 30° di pendenza" are degrees.
    static const QStringList articles = {
        u"il"_s,    u"lo"_s,    u"la"_s,    u"al"_s,    u"allo"_s,  u"alla"_s, u"del"_s,
        u"dello"_s, u"della"_s, u"nel"_s,   u"nello"_s, u"nella"_s, u"dal"_s,  u"dallo"_s,
        u"dalla"_s, u"sul"_s,   u"sullo"_s, u"sulla"_s, u"col"_s,
    };
    qsizetype end = at;
    if (end > 0 && isApostrophe(words.at(end - 1))) // "l'11°", "all'11°", "dell'11°"
        return end >= 2 && words.at(end - 2).toLower() == u'l';
    while (end > 0 && words.at(end - 1).isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && words.at(start - 1).isLetter())
        --start;
    return start < end && articles.contains(words.mid(start, end - start).toString().toLower());
}

// A number from 1 to 999 in words, as Italian writes it ("ventitré", "centottantuno").
QString italianCardinal(int value)
{
    static constexpr std::array<QStringView, 20> belowTwenty = {
        u"",         u"uno",    u"due",         u"tre",      u"quattro",
        u"cinque",   u"sei",    u"sette",       u"otto",     u"nove",
        u"dieci",    u"undici", u"dodici",      u"tredici",  u"quattordici",
        u"quindici", u"sedici", u"diciassette", u"diciotto", u"diciannove",
    };
    static constexpr std::array<QStringView, 10> tens = {
        u"",          u"",         u"venti",    u"trenta",  u"quaranta",
        u"cinquanta", u"sessanta", u"settanta", u"ottanta", u"novanta",
    };
    QString words;
    if (value >= 100)
        words = (value >= 200 ? belowTwenty.at(value / 100).toString() : QString()) + u"cento";
    const int rest = value % 100;
    QString below;
    if (rest < 20) {
        below = rest == 3 && value > 100 ? u"tré"_s : belowTwenty.at(rest).toString();
    } else {
        below = tens.at(rest / 10).toString();
        const int unit = rest % 10;
        if (unit == 1 || unit == 8)
            below.chop(1); // "ventuno", "trentotto"
        if (unit > 0)
            below += unit == 3 ? u"tré"_s : belowTwenty.at(unit).toString();
    }
    // "centottanta", "centuno": cento loses its vowel before one.
    if (!words.isEmpty() && !below.isEmpty() && (below.startsWith(u'o') || below.startsWith(u'u')))
        words.chop(1);
    return words + below;
}

// The masculine ordinal of 1 to 999: "primo" to "decimo", then the number's word with
// "-esimo" ("undicesimo", "ventitreesimo", "ventiseiesimo", "centesimo").
QString italianOrdinal(int value)
{
    if (value <= int(masculineOrdinals.size()))
        return masculineOrdinals.at(value - 1).toString();
    QString word = italianCardinal(value);
    if (word.endsWith(u"tré"))
        word.back() = u'e';
    else if (!word.endsWith(u"sei"))
        word.chop(1);
    return word + u"esimo";
}

// "1°" to "999°" (also with "º") standing alone: the length of the number and its sign, 0
// when there is none at at.
qsizetype ordinalAt(QStringView words, qsizetype at)
{
    if (!startsWord(words, at))
        return 0;
    qsizetype end = at;
    while (end < words.size() && end - at < 3 && words.at(end).isDigit())
        ++end;
    if (end == at || end >= words.size() || !isDegree(words.at(end)))
        return 0;
    if (end + 1 < words.size() && words.at(end + 1).isLetterOrNumber())
        return 0;
    const int value = words.mid(at, end - at).toInt();
    if (value < 1 || value > 999)
        return 0;
    return value <= 10 || followsAnArticle(words, at) ? end + 1 - at : 0;
}

int ordinalValue(QStringView words, qsizetype at)
{
    qsizetype end = at;
    while (end < words.size() && words.at(end).isDigit())
        ++end;
    return words.mid(at, end - at).toInt();
}

// "'n po'", "'l sole": an apostrophe starting a word, then "n" or "l" alone; the length of
// the apostrophe and its letter.
qsizetype elisionAt(QStringView words, qsizetype at)
{
    if (!isApostrophe(words.at(at)) || !startsWord(words, at) || at + 2 >= words.size())
        return 0;
    const QChar letter = words.at(at + 1);
    if (letter != u'n' && letter != u'l')
        return 0;
    return words.at(at + 2).isSpace() ? 2 : 0;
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
    // "[iii]": notes numbered in small Roman numerals, in square brackets only.
    if (end == at + 1 && open == u'[') {
        while (end < words.size() && end - at <= 5 && QStringView(u"ivx").contains(words.at(end)))
            ++end;
    }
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

// Abbreviations written with their full stop, and the words a reader says for them. Titles
// are said before a name; "n." before a number; "ecc" also without its full stop, since a
// sentence may end with it.
struct Abbreviation
{
    QStringView written; // without its full stop; compared without regard to case
    QStringView said;
    enum class Before
    {
        Word,
        Name,
        Number,
        Anything,
    } before;
};

constexpr std::array<Abbreviation, 16> abbreviations = {{
    {u"sig.ra", u"signora", Abbreviation::Before::Word},
    {u"sigg", u"signori", Abbreviation::Before::Word},
    {u"sig", u"signor", Abbreviation::Before::Word},
    {u"dott", u"dottor", Abbreviation::Before::Word},
    {u"prof", u"professor", Abbreviation::Before::Word},
    {u"avv", u"avvocato", Abbreviation::Before::Word},
    {u"ing", u"ingegner", Abbreviation::Before::Word},
    {u"on", u"onorevole", Abbreviation::Before::Name},
    {u"ecc", u"eccetera", Abbreviation::Before::Anything},
    {u"pagg", u"pagine", Abbreviation::Before::Number},
    {u"pag", u"pagina", Abbreviation::Before::Number},
    {u"cap", u"capitolo", Abbreviation::Before::Number},
    {u"n", u"numero", Abbreviation::Before::Number},
    {u"L", u"lire", Abbreviation::Before::Number},
    {u"SS", u"santi", Abbreviation::Before::Name},
    {u"S", u"san", Abbreviation::Before::Name}, // or sant', santo, santa: saintBefore
}};

// What follows position at, past blanks: does it fit what the abbreviation stands before?
bool fitsAfter(QStringView words, qsizetype at, Abbreviation::Before before)
{
    // A title stands apart from its name ("sig.ra" is no "sig." before "ra").
    const bool nameFollows =
        before == Abbreviation::Before::Word || before == Abbreviation::Before::Name;
    if (nameFollows && (at >= words.size() || !words.at(at).isSpace()))
        return false;
    while (at < words.size() && words.at(at).isSpace())
        ++at;
    if (before == Abbreviation::Before::Anything)
        return true;
    if (at >= words.size())
        return false;
    const QChar c = words.at(at);
    switch (before) {
    case Abbreviation::Before::Word:
        return c.isLetter();
    case Abbreviation::Before::Name:
        return c.isUpper() && at + 1 < words.size() && words.at(at + 1).isLower();
    case Abbreviation::Before::Number:
        return c.isDigit();
    case Abbreviation::Before::Anything:
        break;
    }
    return true;
}

// "S." is san, sant', santo or santa, after the name that follows ("San Giovanni",
// "Sant'Anna", "Santo Stefano", "Santa Maria").
QString saintBefore(QStringView words, qsizetype at)
{
    while (at < words.size() && words.at(at).isSpace())
        ++at;
    qsizetype end = at;
    while (end < words.size() && words.at(end).isLetter())
        ++end;
    const QStringView name = words.mid(at, end - at);
    if (name.isEmpty())
        return u"san"_s;
    if (isVowel(name.front()))
        return u"sant'"_s;
    static const QStringList masculineInA = {u"Luca"_s, u"Andrea"_s, u"Nicola"_s,  u"Mattia"_s,
                                             u"Elia"_s, u"Enea"_s,   u"Battista"_s};
    if (name.endsWith(u'a') && !masculineInA.contains(name))
        return u"santa"_s;
    const bool sBeforeConsonant = name.size() > 1 && name.front() == u'S' && !isVowel(name.at(1));
    if (sBeforeConsonant || name.front() == u'Z')
        return u"santo"_s;
    return u"san"_s;
}

// "S." stands for a saint only before a saint's name ("S. Giovanni", "S. Gimignano"); before a
// surname it is an initial ("disegni di S. Ussi" is Stefano Ussi), read as initialAt reads it.
bool isSaintsName(QStringView words, qsizetype at)
{
    static const QStringList saints = {
        u"Agata"_s,      u"Agnese"_s,     u"Agostino"_s,   u"Alessandro"_s, u"Ambrogio"_s,
        u"Anastasia"_s,  u"Andrea"_s,     u"Angelo"_s,     u"Anna"_s,       u"Ansano"_s,
        u"Antonio"_s,    u"Apollinare"_s, u"Bartolomeo"_s, u"Barbara"_s,    u"Basilio"_s,
        u"Benedetto"_s,  u"Bernardino"_s, u"Bernardo"_s,   u"Biagio"_s,     u"Bonaventura"_s,
        u"Carlo"_s,      u"Caterina"_s,   u"Cecilia"_s,    u"Chiara"_s,     u"Clemente"_s,
        u"Cristoforo"_s, u"Croce"_s,      u"Damiano"_s,    u"Donato"_s,     u"Domenico"_s,
        u"Elena"_s,      u"Elia"_s,       u"Elisabetta"_s, u"Ermagora"_s,   u"Eufemia"_s,
        u"Eusebio"_s,    u"Eustachio"_s,  u"Fedele"_s,     u"Felice"_s,     u"Filippo"_s,
        u"Francesca"_s,  u"Francesco"_s,  u"Frediano"_s,   u"Gaetano"_s,    u"Gennaro"_s,
        u"Giacomo"_s,    u"Gimignano"_s,  u"Giorgio"_s,    u"Giovanni"_s,   u"Giulia"_s,
        u"Giuliano"_s,   u"Giuseppe"_s,   u"Giusto"_s,     u"Gottardo"_s,   u"Gregorio"_s,
        u"Ignazio"_s,    u"Ilario"_s,     u"Isidoro"_s,    u"Lazzaro"_s,    u"Leonardo"_s,
        u"Leone"_s,      u"Lorenzo"_s,    u"Luca"_s,       u"Lucia"_s,      u"Luigi"_s,
        u"Marcello"_s,   u"Marco"_s,      u"Margherita"_s, u"Maria"_s,      u"Marino"_s,
        u"Marta"_s,      u"Martino"_s,    u"Matteo"_s,     u"Maurizio"_s,   u"Michele"_s,
        u"Miniato"_s,    u"Monica"_s,     u"Nicola"_s,     u"Nicolò"_s,     u"Orsola"_s,
        u"Pancrazio"_s,  u"Paolo"_s,      u"Pellegrino"_s, u"Petronio"_s,   u"Pietro"_s,
        u"Prospero"_s,   u"Quirico"_s,    u"Remo"_s,       u"Rita"_s,       u"Rocco"_s,
        u"Romualdo"_s,   u"Rosalia"_s,    u"Sabina"_s,     u"Salvatore"_s,  u"Saba"_s,
        u"Sebastiano"_s, u"Severo"_s,     u"Silvestro"_s,  u"Simone"_s,     u"Siro"_s,
        u"Sofia"_s,      u"Spirito"_s,    u"Stefano"_s,    u"Teodoro"_s,    u"Teresa"_s,
        u"Tommaso"_s,    u"Ubaldo"_s,     u"Valentino"_s,  u"Vincenzo"_s,   u"Vitale"_s,
        u"Vito"_s,       u"Zaccaria"_s,   u"Zeno"_s,       u"Zenone"_s,
    };
    while (at < words.size() && words.at(at).isSpace())
        ++at;
    qsizetype end = at;
    while (end < words.size() && words.at(end).isLetter())
        ++end;
    return saints.contains(words.mid(at, end - at).toString());
}

// "Sig. Rossi", "pag. 5", "ecc.": the abbreviation at at, with its full stop, as a change.
qsizetype abbreviationAt(QStringView words, qsizetype at, QString* said)
{
    for (const Abbreviation& abbreviation : abbreviations) {
        const qsizetype length = abbreviation.written.size();
        if (at + length > words.size())
            continue;
        const QStringView candidate = words.mid(at, length);
        const bool caseMatters = abbreviation.written.front().isUpper();
        if (candidate.compare(abbreviation.written,
                              caseMatters ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype end = at + length;
        // "sig.ra" holds its full stop; the others are followed by theirs.
        const bool fullStop =
            abbreviation.written.contains(u'.') || (end < words.size() && words.at(end) == u'.');
        if (!fullStop) {
            // Only "ecc" is said in full without its full stop (cut off by the splitter).
            if (abbreviation.before != Abbreviation::Before::Anything ||
                (end < words.size() && words.at(end).isLetterOrNumber()))
                continue;
        }
        const qsizetype written =
            fullStop && !abbreviation.written.contains(u'.') ? length + 1 : length;
        if (!fitsAfter(words, at + written, abbreviation.before))
            continue;
        if (abbreviation.written == u"S" && !isSaintsName(words, at + written))
            continue;
        if (abbreviation.written != u"S") {
            *said = abbreviation.said.toString();
            return written;
        }
        *said = saintBefore(words, at + written);
        if (!said->endsWith(u'\''))
            return written;
        qsizetype joined = at + written; // "Sant'Agostino" is said as one word
        while (joined < words.size() && words.at(joined).isSpace())
            ++joined;
        return joined - at;
    }
    return 0;
}

// "G. Verdi", "P. S.": a single capital initial before a name or another initial. Its full
// stop would make espeak-ng end a phrase; the postscript's "P. S." is said in full.
qsizetype initialAt(QStringView words, qsizetype at, QString* said)
{
    if (!words.at(at).isUpper() || at + 2 >= words.size() || words.at(at + 1) != u'.')
        return 0;
    if (words.mid(at, 4) == u"P.S." || words.mid(at, 5) == u"P. S.") {
        *said = u"post scriptum"_s;
        return words.at(at + 2) == u'S' ? 4 : 5;
    }
    qsizetype next = at + 2;
    while (next < words.size() && words.at(next) == u' ')
        ++next;
    if (next == at + 2 || next >= words.size() || !words.at(next).isUpper())
        return 0;
    const bool name = next + 1 < words.size() && words.at(next + 1).isLower();
    const bool initial = next + 1 < words.size() && words.at(next + 1) == u'.';
    if (!name && !initial)
        return 0;
    *said = words.at(at);
    return 2;
}

// The full stop of "3.30" or "18.45" (hours up to 24, then two digits of minutes), which
// espeak-ng reads "tre punto trenta".
bool isTimeOfDayStop(QStringView words, qsizetype at)
{
    if (words.at(at) != u'.' || at == 0 || at + 2 >= words.size())
        return false;
    qsizetype start = at;
    while (start > 0 && words.at(start - 1).isDigit())
        --start;
    const qsizetype hourDigits = at - start;
    if (hourDigits < 1 || hourDigits > 2 || !startsWord(words, start))
        return false;
    const QChar tens = words.at(at + 1);
    if (!tens.isDigit() || tens > u'5' || !words.at(at + 2).isDigit())
        return false;
    if (at + 3 < words.size() && (words.at(at + 3).isLetterOrNumber() || words.at(at + 3) == u'.'))
        return false;
    return words.mid(start, hourDigits).toInt() <= 24;
}

// An abbreviation or an initial starting a word at at: its length, and what is said for it.
qsizetype shortFormAt(QStringView words, qsizetype at, QString* said)
{
    if (!startsWord(words, at))
        return 0;
    if (const qsizetype length = abbreviationAt(words, at, said))
        return length;
    return initialAt(words, at, said);
}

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
    // A heading written in small letters too: "Capitolo I", "Novella III".
    static const QRegularExpression named(
        uR"(^\s*(Capitolo|Novella|Parte|Libro|Canto|Atto|Scena|Lezione|Racconto|Fiaba)\s+([IVX]+)[\s.:]*$)"_s);
    QRegularExpressionMatch match = named.match(words);
    if (!match.hasMatch()) {
        for (const QChar c : words) {
            if (c.isLower())
                return;
        }
    }
    static const QRegularExpression heading(uR"(^\s*(?:([A-ZÀ-Ý']+)\s+)*?([IVX]+)[\s.:]*$)"_s);
    if (!match.hasMatch())
        match = heading.match(words);
    if (!match.hasMatch())
        return;
    const int value = romanValue(match.capturedView(2));
    if (value == 0)
        return;
    QString ordinal = masculineOrdinals.at(value - 1).toString();
    if (isFeminineHeading(match.capturedView(1).toString().toUpper()))
        ordinal.back() = u'a';
    changes->append({match.capturedStart(2), match.capturedLength(2), ordinal});
}

} // namespace

namespace {

// Whether espeak-ng may be given this character: the Latin letters with their accents, and the
// punctuation, symbols and emoji an Italian text may hold. libespeak-ng 1.51 takes any other
// block (Greek, Cyrillic, Armenian, CJK, ...) for another language's alphabet, switches to that
// language's dictionary and, for some characters, reads the dictionary after freeing it
// (AddressSanitizer sees it; a crash may follow): "϶", "·" (U+0387, a Greek full stop that no
// script claims as its own), "գߏ", U+0558. It goes by blocks, not by the scripts of Unicode, so
// neither does this. Italian stories hardly ever hold such characters.
bool isOfAnotherScript(char32_t codePoint)
{
    const auto within = [codePoint](char32_t first, char32_t last) {
        return codePoint >= first && codePoint <= last;
    };
    const bool latinOrCommon = codePoint < 0x0370           // Latin, accents, IPA, modifiers
                               || within(0x1E00, 0x1EFF)    // Latin Extended Additional
                               || within(0x2000, 0x2BFF)    // punctuation, symbols, arrows, shapes
                               || within(0xFB00, 0xFB06)    // Latin ligatures
                               || within(0xFE00, 0xFE0F)    // variation selectors
                               || within(0x1F000, 0x1FAFF); // emoji and other pictures
    return !latinOrCommon;
}

// How many UTF-16 units from i on hold characters of another script (a pair of surrogates is
// one character).
qsizetype otherScriptRunAt(QStringView words, qsizetype i)
{
    qsizetype end = i;
    // A low surrogate was judged with the high one before it.
    while (end < words.size() && !words.at(end).isLowSurrogate()) {
        const bool pair = words.at(end).isHighSurrogate() && end + 1 < words.size() &&
                          words.at(end + 1).isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(words.at(end), words.at(end + 1))
                                        : words.at(end).unicode();
        if (!isOfAnotherScript(codePoint))
            break;
        end += pair ? 2 : 1;
    }
    return end - i;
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
        } else if (isTimeOfDayStop(words, i)) {
            found.append({i, 1, u" e "_s}); // "alle 3.30" is "alle tre e trenta"
            ++i;
        } else if (QString said; const qsizetype written = shortFormAt(words, i, &said)) {
            found.append({i, written, said});
            i += written;
        } else if (startsWord(words, i) && i + 3 < words.size() &&
                   (words.mid(i, 2).compare(u"ch", Qt::CaseInsensitive) == 0 ||
                    words.mid(i, 2).compare(u"gh", Qt::CaseInsensitive) == 0 ||
                    words.mid(i, 2).compare(u"st", Qt::CaseInsensitive) == 0 ||
                    words.mid(i, 2).compare(u"gl", Qt::CaseInsensitive) == 0) &&
                   isApostrophe(words.at(i + 2)) && isVowel(words.at(i + 3))) {
            // "ch'egli" is heard as "chegli"; "gl'occhi" as "gliocchi", with the soft "gli"
            const bool softGl = words.mid(i, 2).compare(u"gl", Qt::CaseInsensitive) == 0 &&
                                words.at(i + 3).toLower() != u'i';
            found.append({i + 2, 1, softGl ? u"i"_s : QString()});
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
        } else if (const qsizetype foreign = otherScriptRunAt(words, i)) {
            found.append({i, foreign, u" "_s});
            i += foreign;
        } else if (startsWord(words, i) && i + 1 < words.size() && isDegree(words.at(i + 1)) &&
                   (c == u'n' || c == u'N') &&
                   (i + 2 == words.size() || !words.at(i + 2).isLetterOrNumber())) {
            found.append({i, 2, u"numero"_s});
            i += 2;
        } else if (const qsizetype ordinal = ordinalAt(words, i)) {
            found.append({i, ordinal, italianOrdinal(ordinalValue(words, i))});
            i += ordinal;
        } else if (const qsizetype elision = elisionAt(words, i)) {
            // "'n po'" is heard "in po'", "'l sole" "il sole": the apostrophe becomes a vowel
            // so the consonant is not spelled out.
            found.append({i, 1, u"i"_s});
            i += elision;
        } else if (c == u'§') {
            found.append({i, 1, u" paragrafo "_s});
            ++i;
        } else if (c == u'&' && i > 0 && words.at(i - 1).isSpace() && i + 1 < words.size() &&
                   words.at(i + 1).isSpace()) {
            found.append({i, 1, u"e"_s}); // "Rossi & figli", not "and"
            ++i;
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
    return applyWordingChanges(words, changes(words));
}
