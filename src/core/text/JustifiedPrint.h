// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class PrintSurface;

// Prints a text in block form: the words of each line are spread so that the line fills the
// print width (the page width less 13 mm on either side), while a line break in the text ends
// a line where it stands, left-aligned and not spread. Only blanks separate words; a word wider
// than the whole line is printed alone on its line and runs past the right margin. Printing
// starts at the surface's current line; failing printer calls are the surface's to swallow.
void StampaABlocchetto(const QString& sString, PrintSurface& printer);

// Takes the first piece off text: leading blanks (spaces only) are dropped, then the piece up
// to the first separator (case-sensitive) is returned and text keeps what follows the
// separator. Without a separator the whole text is returned and text becomes empty.
QString CutToken(QString& text, const QString& separator);
