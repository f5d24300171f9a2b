// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPolygonF>
#include <QRect>
#include <QRectF>

// Where a speech balloon goes: its window on the screen, and inside that window the rounded
// body and the tail that points at the character.
struct BalloonGeometry
{
    enum class Side
    {
        Above,
        Right,
        Left,
        Below,
    };

    QRect window;   // screen pixels
    QRectF body;    // window coordinates
    QPolygonF tail; // window coordinates; its tip touches the character
    Side side = Side::Above;
};
