// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Divides Italian words into syllables the way primary school teaches it, for the reading view's
// syllable display and the syllable-by-syllable voice. The rules, applied to the letters of a word
// (case and accents kept; only the positions are returned):
// - vowels: two of a, e, o (or any accented vowel) side by side are a hiatus and split (a-e-re-o,
//   ma-e-stra, po-e-ta); an unaccented i or u beside another vowel joins it (scuo-la, in-sie-me,
//   pau-ra, buoi), except that an i or u between a strong vowel and another vowel starts the next
//   syllable (no-ia, a-iuo-la, gio-ia); the i of ci, gi, sci, gli before a vowel belongs to it
//   (pa-gliac-cio, ca-mi-cia);
// - one consonant between vowels goes with the vowel after it (ca-sa);
// - between two vowels the next syllable takes the longest group of consonants that can begin an
//   Italian syllable: s followed by consonants (pa-sta, in-stra-da-re), a consonant among b, c, d,
//   f, g, p, t, v followed by l or r (li-bro, a-tle-ta), ch, gh, gn, gl, sc (gno-mo, ba-gno,
//   an-che); the consonants before that group stay behind, so a doubled consonant splits (gat-to,
//   pal-la, mac-chi-na) and so does cq (ac-qua), as do l, m, n, r before another consonant
//   (al-be-ro, cam-po, in-sie-me);
// - consonants before the first vowel and after the last one stay with it (psi-co-lo-go, sport).
// Stress is not written in Italian, so a stressed i or u is read as unstressed unless it carries
// its accent: mio is one syllable, mì-o two.
class ItalianSyllables
{
public:
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Span&) const = default;
    };

    // The places inside word where a new syllable begins (neither 0 nor word.size()); none for a
    // word of one syllable or without a vowel.
    static QList<qsizetype> breaks(QStringView word);

    // The word with mark between its syllables ("ca-sa").
    static QString divided(QStringView word, QStringView mark = u"-");

    // Every syllable of every word of text, in order; a word is a run of letters (an apostrophe
    // ends it: l'albero is l' and al-be-ro). Letters only: digits and marks are not covered.
    static QList<Span> syllables(QStringView text);

    // The syllables of one word, as text.
    static QStringList syllablesOf(QStringView word);

    static bool isVowel(QChar letter);
};
