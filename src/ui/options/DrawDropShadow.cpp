// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/DrawDropShadow.h"

#include <QColor>
#include <QPainter>

#include <array>

// Fills one shifted copy of the rectangle for each step, farthest first, so that later copies
// cover the overlap; a control at x 10 gets fills starting at 14, 13, 12 and 11.
void DrawDropShadow(QPainter& painter, const QRect& control)
{
    struct Step
    {
        int offset;
        int grey;
    };
    static constexpr std::array<Step, 4> Steps{{{4, 230}, {3, 230}, {2, 205}, {1, 180}}};

    painter.save();
    painter.setPen(Qt::NoPen);
    for (const Step& step : Steps) {
        const QRect shadow = control.translated(step.offset, step.offset);
        painter.fillRect(shadow, QColor(step.grey, step.grey, step.grey));
    }
    painter.restore();
}
