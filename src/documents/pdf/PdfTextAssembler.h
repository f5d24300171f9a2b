// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentText.h"
#include "documents/pdf/PdfPageWords.h"

#include <QList>

// Turns the words of a PDF's pages into the paragraphs read aloud, from their places alone (a
// PDF has no paragraphs, only words drawn at places):
// - words side by side at the same height make a line, in the order the PDF library reads them
//   (it reads a column to its end before the next);
// - running headers and footers are dropped: a line among the two topmost or bottommost of a
//   page, lying in the page's top or bottom eighth, whose text (digits aside) is found there on
//   at least two pages, and a line there that is only a page number ("12", "- 12 -", "xii");
// - a paragraph ends where the space between lines is clearly larger than the usual one, where
//   the next line is indented against the lines around it, and where a line ending a sentence
//   stops well before the column's right edge;
// - a line clearly taller than the usual one (by a third) is a heading; lines of a heading in a
//   row make one;
// - lines are joined as LineJoiner says (a word hyphenated at a line's end is made whole).
// Any input is safe: boxes that are not numbers are ignored.
namespace PdfTextAssembler {

DocumentText assemble(const QList<PdfPageWords>& pages);

} // namespace PdfTextAssembler
