// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/WordingChange.h"

#include <QList>
#include <QString>
#include <QStringView>

// What the voice hears in place of some of the words shown. The balloon and the sentence box
// keep the text as written; only the text handed to espeak-ng changes, and every change names
// the characters of the shown text it stands for, so the synthesizer's word positions still
// map back to the words shown.
//
// The rules (each checked against espeak-ng 1.51's
// Italian phonemes, `espeak-ng -v it -x`):
//
// | shown                              | heard        | why                                      |
// |------------------------------------|--------------|------------------------------------------|
// | footnote "[12]", "(3)" after a     | nothing      | a note's number is not part of the       |
// | word or full stop, "¹²³"           |              | sentence                                 |
// | "ch'egli", "ch'io", "ch'ella"      | "chegli",    | espeak-ng spells "ch'" out ("ci acca")   |
// | (also with ’)                      | "chio", ...  |                                          |
// | "gl'italiani"                      | "glitaliani" | espeak-ng spells "gl'" out ("gi elle")   |
// | "n'" before a blank                | "ne"         | espeak-ng spells it "enne"               |
// | "1°", "1º"                         | "primo"      | not "uno gradi"                          |
// | "n°", "N°"                         | "numero"     | not "enne gradi"                         |
// | "* * *", "***"                     | nothing      | a separator is a pause, not "asterisco"  |
// | a Roman numeral I to X ending a    | its ordinal  | "NOVELLA I" is "novella prima", not "i"; |
// | heading in capitals, or alone      | ("primo")    | "CAPITOLO VI" "capitolo sesto", not "vi" |
// | "Sig.", "sigg.", "sig.ra", "dott.",| "signor",    | espeak-ng says "sig", "dott" and ends a  |
// | "prof.", "avv.", "ing." before a   | "signori",   | phrase at the full stop                  |
// | word; "on." before a name          | ..., "onorevole"                                        |
// | "S." before a saint's name ("S.    | "san", "sant'", "santo", "santa"; "S. Ussi", a surname |
// | Giovanni"), "SS." before a name    | is an initial: "S Ussi"; "SS." is "santi"               |
// | "ecc." (also "ecc")                | "eccetera"   |                                          |
// | "pag.", "pagg.", "cap.", "n.", "L."| "pagina", "pagine", "capitolo", "numero", "lire"        |
// | before a number                    |              |                                          |
// | "P. S.", "P.S."                    | "post scriptum"                                         |
// | a time "3.30", "18.45"             | "3 e 30"     | espeak-ng says "tre punto trenta"        |
// | an initial before a name ("G.      | "G Verdi"    | its full stop would end a phrase         |
// | Verdi", "A. G. Barrili")           |              |                                          |
// | "[iii]" (notes in small numerals)  | nothing      | as "[12]"                                |
// | "gh'", "st'" before a vowel        | "ghera"...   | espeak-ng spells them out ("gi acca")    |
// | "gl'" before a, e, o, u            | "gli..."     | "gl'occhi" is soft, "gliocchi"           |
// | "'n", "'l" standing alone          | "in", "il"   | espeak-ng spells "enne", "elle"          |
// | "2°" to "10°", "2º" to "10º"       | "secondo"... | not "due gradi"                          |
// | "11°" to "999°" after "il", "al",  | "undicesimo" | degrees otherwise: "a 30° all'ombra"     |
// | "l'", "della"... ("il 25° giorno") |              |                                          |
// | "Capitolo I", "Parte II"           | its ordinal  | as the headings in capitals              |
// | "§", "&" between blanks            | "paragrafo", "e" | espeak-ng says "sezione", "and"      |
// | characters of other alphabets'     | a blank      | libespeak-ng 1.51 switches dictionaries  |
// | blocks ("λόγος", "слово", "·", "海") |              | for them and may read freed memory |
//
// The sentence splitter keeps these full stops inside their sentence (SentenceBreakRules).
class VoiceWording
{
public:
    using Change = WordingChange;

    // The changes for one run of words, in order and never overlapping.
    static QList<Change> changes(QStringView words);
    // The words as the voice hears them.
    static QString spoken(QStringView words);
};
