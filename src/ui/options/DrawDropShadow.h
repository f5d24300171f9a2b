// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;

// Paints the drop shadow of a control whose geometry is control, in pixels: four grey
// rectangles of the control's size, shifted 4, 3, 2 and 1 pixels right and down and darker
// the closer they lie. Painted beneath an opaque control, a 4-pixel band along its right and
// bottom edges remains, darkest next to the control.
void DrawDropShadow(QPainter& painter, const QRect& control);
