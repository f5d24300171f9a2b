// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// The rules that keep a character's art self-contained and harmless: which SVG elements are
// refused, which are dropped, and which references are allowed. Each check returns an empty
// string when the input is fine, otherwise the problem as a short Italian phrase.
class SvgArtPolicy
{
public:
    // Elements that could reach outside the file or run code.
    static QString problemWithElement(QStringView localName);
    // Elements the renderer would animate on its own; they are left out of the art.
    static bool isDroppedElement(QStringView localName);
    // href values must point inside the document; url(…) only at an element of the document.
    static QString problemWithAttribute(QStringView localName, QStringView value);
    // The text of a <style> element: no url(…) outside the document, no @import.
    static QString problemWithStyleText(QStringView text);
    // The id that an internal reference "#id" names, or an empty string.
    static QString referencedId(QStringView href);
};
