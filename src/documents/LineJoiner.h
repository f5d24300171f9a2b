// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Joins the lines a page was broken into back into the running text of a paragraph.
namespace LineJoiner {

// Appends line to paragraph. A word cut at the end of a line with a hyphen ("rac-" + "conto")
// is made whole again when the next line goes on in lower case: a word broken at its own
// hyphen ("italo-" + "francese") loses that hyphen too, which reads the same aloud. When the
// next line begins with a capital or a digit the hyphen is a real one ("Emilia-" + "Romagna")
// and stays, without a space. Otherwise the lines are joined with one space.
void append(QString& paragraph, const QString& line);

} // namespace LineJoiner
