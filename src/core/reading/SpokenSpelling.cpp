// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpokenSpelling.h"

#include "core/text/ItalianSyllables.h"

#include <QHash>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

QString pause(int pauseMs)
{
    return u"\\Pau="_s + QString::number(pauseMs) + u'\\';
}

// Doubles backslashes so that the text cannot open a speech tag. Pauses must stay out of this, or
// their own tags would be doubled too.
QString escaped(QStringView text)
{
    QString out = text.toString();
    out.replace(u"\\"_s, u"\\\\"_s);
    return out;
}

} // namespace

QString SpokenSpelling::bySyllables(QStringView text, int pauseMs)
{
    QString out;
    qsizetype last = 0;
    const QString gap = pause(pauseMs);
    // Spans that touch are syllables of one word: with "ca" at 0 and "sa" at 2, last is 2 when
    // "sa" comes, so the pause goes between them.
    for (const ItalianSyllables::Span& span : ItalianSyllables::syllables(text)) {
        // A pause goes only between two syllables of the same word.
        if (span.start == last && last > 0 && text.at(last - 1).isLetter())
            out += gap;
        // Starts at last, not at the span, so blanks and punctuation skipped between syllables are
        // kept.
        out += escaped(text.mid(last, span.start + span.length - last));
        last = span.start + span.length;
    }
    // What follows the last syllable; a text without syllables comes out whole here.
    out += escaped(text.mid(last));
    return out;
}

QString SpokenSpelling::byLetters(QStringView word, int pauseMs)
{
    QStringList names;
    // Digits and punctuation have no name and are dropped here, so they leave no doubled pause.
    for (const QChar letter : word) {
        const QString name = letterName(letter);
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(pause(pauseMs));
}

QString SpokenSpelling::letterName(QChar letter)
{
    static const QHash<QChar, QString> names{
        {u'a', u"a"_s},       {u'b', u"bi"_s},      {u'c', u"ci"_s},        {u'd', u"di"_s},
        {u'e', u"e"_s},       {u'f', u"effe"_s},    {u'g', u"gi"_s},        {u'h', u"acca"_s},
        {u'i', u"i"_s},       {u'j', u"i lunga"_s}, {u'k', u"cappa"_s},     {u'l', u"elle"_s},
        {u'm', u"emme"_s},    {u'n', u"enne"_s},    {u'o', u"o"_s},         {u'p', u"pi"_s},
        {u'q', u"cu"_s},      {u'r', u"erre"_s},    {u's', u"esse"_s},      {u't', u"ti"_s},
        {u'u', u"u"_s},       {u'v', u"vu"_s},      {u'w', u"doppia vu"_s}, {u'x', u"ics"_s},
        {u'y', u"ipsilon"_s}, {u'z', u"zeta"_s},
    };
    if (!letter.isLetter())
        return {};
    const QChar lower = letter.toLower();
    if (const auto found = names.constFind(lower); found != names.cend())
        return *found;
    // Decomposing splits "à" into "a" and its accent, so the first character finds the plain
    // letter: "a accentata". Any other mark is named the same way, as in "ç".
    const QString decomposed = QString(lower).normalized(QString::NormalizationForm_D);
    if (!decomposed.isEmpty()) {
        if (const auto found = names.constFind(decomposed.at(0)); found != names.cend())
            return *found + u" accentata"_s;
    }
    // A letter of another alphabet, such as "λ", stands for itself, in its original case.
    return QString(letter);
}
