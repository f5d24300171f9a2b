// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/ItalianSyllables.h"

namespace {

QChar base(QChar letter)
{
    const QString decomposed = QString(letter.toLower()).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? letter.toLower() : decomposed.at(0);
}

bool isAccented(QChar letter)
{
    return letter.toLower() != base(letter);
}

// a, e, o, or any vowel carrying an accent (its stress is written).
bool isStrong(QChar letter)
{
    const QChar b = base(letter);
    return b == u'a' || b == u'e' || b == u'o' || isAccented(letter);
}

// True when the consonants can begin a syllable inside a word.
bool isOnset(QString consonants)
{
    // The u of qu is heard as a consonant and goes with its q.
    if (consonants.endsWith(u"qu"))
        consonants.chop(1);
    const qsizetype n = consonants.size();
    if (n <= 1)
        return true;
    const QChar first = consonants.at(0);
    const QChar second = consonants.at(1);
    if (first == u's' && second != u's')
        return isOnset(consonants.mid(1));
    if (n == 2) {
        if ((second == u'l' || second == u'r') && QStringView(u"bcdfgptv").contains(first))
            return true;
        if (second == u'h' && (first == u'c' || first == u'g'))
            return true;
        if (first == u'g' && second == u'n')
            return true;
    }
    // chr, ghr: foreign words mostly, but they read like chi, ghi.
    if (n == 3 && (first == u'c' || first == u'g') && second == u'h' &&
        (consonants.at(2) == u'r' || consonants.at(2) == u'l'))
        return true;
    return false;
}

} // namespace

bool ItalianSyllables::isVowel(QChar letter)
{
    const QChar b = base(letter);
    return b == u'a' || b == u'e' || b == u'i' || b == u'o' || b == u'u' || b == u'y';
}

QList<qsizetype> ItalianSyllables::breaks(QStringView word)
{
    const qsizetype n = word.size();
    // The vowel of each syllable as [first, last) places; the u of qu and a glide i or u are
    // handled as the rules say.
    QList<std::pair<qsizetype, qsizetype>> nuclei;
    qsizetype i = 0;
    while (i < n) {
        if (!isVowel(word.at(i)) ||
            (base(word.at(i)) == u'u' && i > 0 && base(word.at(i - 1)) == u'q' && i + 1 < n &&
             isVowel(word.at(i + 1)))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isVowel(word.at(end)))
            ++end;
        qsizetype start = i;
        for (qsizetype k = i + 1; k < end; ++k) {
            const QChar previous = word.at(k - 1);
            const QChar current = word.at(k);
            const bool weak = !isStrong(current);
            bool split = false;
            if (isStrong(previous) && isStrong(current))
                split = true;
            else if (weak && k + 1 < end && isStrong(previous))
                split = true; // no-ia, a-iuo-la: the glide begins the next syllable
            if (split) {
                nuclei.append({start, k});
                start = k;
            }
        }
        nuclei.append({start, end});
        i = end;
    }
    QList<qsizetype> result;
    for (qsizetype k = 1; k < nuclei.size(); ++k) {
        const qsizetype from = nuclei.at(k - 1).second;
        const qsizetype to = nuclei.at(k).first;
        if (from == to) {
            result.append(to);
            continue;
        }
        QString consonants;
        for (qsizetype c = from; c < to; ++c)
            consonants.append(base(word.at(c)));
        qsizetype split = 0;
        // No onset holds a doubled consonant or cq, so those split.
        while (split < consonants.size() && !isOnset(consonants.mid(split)))
            ++split;
        result.append(from + split);
    }
    return result;
}

QString ItalianSyllables::divided(QStringView word, QStringView mark)
{
    QString out;
    qsizetype last = 0;
    for (const qsizetype place : breaks(word)) {
        out += word.mid(last, place - last);
        out += mark;
        last = place;
    }
    out += word.mid(last);
    return out;
}

QStringList ItalianSyllables::syllablesOf(QStringView word)
{
    QStringList out;
    qsizetype last = 0;
    for (const qsizetype place : breaks(word)) {
        out.append(word.mid(last, place - last).toString());
        last = place;
    }
    out.append(word.mid(last).toString());
    return out;
}

QList<ItalianSyllables::Span> ItalianSyllables::syllables(QStringView text)
{
    QList<Span> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!text.at(i).isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && text.at(end).isLetter())
            ++end;
        qsizetype last = i;
        for (const qsizetype place : breaks(text.mid(i, end - i))) {
            out.append({last, i + place - last});
            last = i + place;
        }
        out.append({last, end - last});
        i = end;
    }
    return out;
}
