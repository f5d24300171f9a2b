// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/CharacterBackdrop.h"

#include <QPainter>

#include <cmath>

// Paints a vertical gradient of 256 bands into the drawing surface of the base class.
// DrawCharacterBackdrop() takes each band's colour from bandColour(), fills the bands from top to
// bottom and then asks for a repaint.
CharacterBackdrop::CharacterBackdrop(QWidget* parent) : PersistentDrawingFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

std::optional<QColor> CharacterBackdrop::bandColour(int scheme, int band)
{
    // Band 0 gives 255, the full colour, and band 255 gives 0, black; band must stay within 0 to
    // 255.
    const int level = 255 - band;
    switch (scheme) {
    case 1:
        return QColor(0, 0, level);
    case 2:
        return QColor(0, level, 0);
    case 3:
        return QColor(level, level, level);
    default:
        return std::nullopt;
    }
}

void CharacterBackdrop::DrawCharacterBackdrop(int scheme)
{
    QImage& surface = drawingSurface();
    QPainter painter(&surface);
    const double bandHeight = surface.height() / 256.0;
    for (int band = 0; band < 256; ++band) {
        const auto colour = bandColour(scheme, band);
        // With an unknown scheme every band is skipped and the surface keeps what it had.
        if (!colour)
            continue;
        // The band runs from (band - 1) to band in units of 1/256 of the height, both edges
        // included.
        const int top = std::max(0, static_cast<int>(std::lround((band - 1) * bandHeight)));
        // At a height of 512 a band is 2 pixels: band 3 fills rows 4 to 6, and band 4 starts again
        // at row 6.
        const int bottom = static_cast<int>(std::lround(band * bandHeight));
        painter.fillRect(0, top, surface.width(), bottom - top + 1, *colour);
    }
    update();
}
