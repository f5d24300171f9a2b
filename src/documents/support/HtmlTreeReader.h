// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/support/DocumentBudget.h"
#include "documents/support/ParagraphBuilder.h"

#include <QByteArray>

// HTML as browsers read it, mistakes and all, through libxml2's forgiving HTML parser, walked
// for its text under the limits (nesting, time). A Page is a web page: its article or main part
// when it has one, without the site's menus, header, footer and sidebars. A Chapter is a book's
// chapter that is not well-formed XHTML: its body, notes and navigation left out as in any
// chapter. Throws ReadFailure.
class HtmlTreeReader
{
public:
    enum class Kind
    {
        Page,
        Chapter,
    };
    // encoding: the character set's name as libxml2 knows it ("UTF-8", "WINDOWS-1252").
    static void read(const QByteArray& markup, const QByteArray& encoding, Kind kind,
                     const DocumentBudget& budget, ParagraphBuilder& text);
};
