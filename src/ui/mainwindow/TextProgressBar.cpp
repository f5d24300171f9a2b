// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/TextProgressBar.h"

#include <QPainter>

// Paints the bar row by row into the image that the base class keeps, then asks for a repaint. The
// colours come from rowColours, which darkens the background by 2 and the progress part by 5 for
// each row.
TextProgressBar::TextProgressBar(QWidget* parent) : PersistentDrawingFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

std::optional<std::pair<QColor, QColor>> TextProgressBar::rowColours(int scheme, int row)
{
    // Row 10 of scheme 1 gives (200, 235, 235) and (0, 0, 205). The grey progress colour reaches 0
    // at row 44, the last row its range allows.
    const int light = 2 * row;
    const int dark = 5 * row;
    switch (scheme) {
    case 1:
        return std::pair{QColor(220 - light, 255 - light, 255 - light), QColor(0, 0, 255 - dark)};
    case 2:
        return std::pair{QColor(220 - light, 255 - light, 220 - light), QColor(0, 255 - dark, 0)};
    case 3:
        return std::pair{QColor(255 - light, 255 - light, 255 - light),
                         QColor(220 - dark, 220 - dark, 220 - dark)};
    default:
        return std::nullopt;
    }
}

void TextProgressBar::DrawTextProgress(qint32 amount)
{
    m_amount = amount;
    QImage& surface = drawingSurface();
    QPainter painter(&surface);
    const int rows = height(); // the outer height: the last rows fall under the border
    for (int row = 0; row <= rows; ++row) {
        const auto colours = rowColours(m_scheme, row);
        if (!colours)
            continue;
        // Painting the full width first wipes out a longer fill from an earlier drawing.
        painter.fillRect(0, row, width(), 1, colours->first);
        if (amount > 0)
            painter.fillRect(0, row, amount + 5, 1, colours->second);
    }
    update();
}
