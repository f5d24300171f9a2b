// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A printer page as a drawing surface measured in millimetres, as the guide is printed on it:
// a current print position, text measured in the current font, and lines printed one after the
// other from the top of the page down. What happens when the text reaches the bottom of a page
// is the surface's own business.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    // Prepares a print job: millimetres, A4 portrait, monochrome, Arial 9 not bold, the first
    // line 18 mm from the top of the page. 0 on success, else the failure's error number.
    virtual int setUp() = 0;

    // Width of the page in millimetres.
    virtual double scaleWidth() const = 0;

    // Printed width of text in the current font, in millimetres.
    virtual double textWidth(const QString& text) const = 0;

    // Horizontal print position in millimetres from the left edge of the page.
    virtual void setCurrentX(double millimetres) = 0;

    // Prints text at the current position. endLine moves to the start of the next line;
    // otherwise the position is left just after the text, on the same line.
    virtual void print(const QString& text, bool endLine) = 0;

    // Ends the print job and sends it to the printer. 0 on success, else the error number.
    virtual int endDoc() = 0;
};
