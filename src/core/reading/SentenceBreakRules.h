// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// When a cut of the sentence splitter is not the end of a sentence. The splitter cuts at every
// sentence delimiter; these rules join back the pieces that a reader would read as one phrase:
// - a full stop between two digits ("1.000 lire", "alle 3.30");
// - a full stop after a title that a name follows ("Sig. Rossi", "dott. Bianchi", "S. Giovanni",
//   "sig.ra"), on the same line or the next;
// - a full stop after a common abbreviation when the text goes on in lower case or with a
//   number ("ecc. e poi", "pag. 5", "cap. 2", "n. 3", "L. 8.50");
// - a full stop after a single capital initial when a capitalised name or another initial
//   follows on the same line ("P. S.", "G. Verdi");
// - two full stops or more when the same line goes on in lower case: a suspension ("E poi... e
//   poi, ho commesso");
// - a dialogue tag: closing quotes or a dash, then lower case, on the same line ("«Cimici e
//   pidocchi.» — la gli dice", "andato male. -- disse Carlo");
// - the full stop of a numbered step, a number of one or two digits alone at the start of a line
//   ("1. Metti la farina");
// - a piece with no letter and no digit (")", "»", "—", "_", "?") that follows on the same line:
//   it is no sentence of its own and stays with the one before.
// The abbreviations are listed once, in SentenceBreakRules.cpp.
class SentenceBreakRules
{
public:
    // True when the piece [start, end) of text belongs to the sentence that ends at previousEnd:
    // the delimiters between them do not end that sentence.
    static bool joinsPrevious(QStringView text, qsizetype previousEnd, qsizetype start,
                              qsizetype end);

    // True for a title such as "Sig" or "dott" (the word before its full stop).
    static bool isTitle(QStringView word);
    // True for an abbreviation such as "ecc" or "pag" that lower case or a number goes on from.
    static bool isAbbreviation(QStringView word);
};
