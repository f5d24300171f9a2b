// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// How the elements of a web page or of a book's XHTML chapter are read aloud, whichever parser
// found them: which ones end a paragraph, which are headings, and which are never read (scripts,
// styles, navigation, notes, forms...). Names are compared in lower case.
class HtmlElementRules
{
public:
    using Attribute = std::function<QString(QStringView name)>;

    static bool isHeading(QStringView name);
    // Starts and ends a paragraph of its own (headings included).
    static bool isBlock(QStringView name);
    // Read as a blank between words (a line break).
    static bool isBreak(QStringView name);
    // Left out with everything inside it: for a book's chapter and for a page alike.
    // epubType is the element's epub:type (empty for a web page).
    static bool isSkipped(QStringView name, const Attribute& attribute, QStringView epubType);
    // Left out of a web page only: the page's own header and footer, forms, the parts whose role,
    // class or id says they are a menu, a sidebar, comments or sharing buttons.
    static bool isPageBoilerplate(QStringView name, const Attribute& attribute);
    // The character an HTML named entity stands for ("egrave", "nbsp"); empty for an unknown
    // name. XHTML chapters that declare XHTML's document type use them without defining them.
    static QString namedCharacter(QStringView name);
};
