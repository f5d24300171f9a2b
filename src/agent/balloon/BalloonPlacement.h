// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/balloon/BalloonGeometry.h"

#include <QList>
#include <QRect>
#include <QSize>

// Puts a speech balloon beside its character where it fits on the screen: above the head if
// there is room, else to the side with room, else below; near an edge the body slides along it
// and the tail still points at the character. A place whose body would cover one of the
// rectangles to keep clear (the owner window's title bar, the text being read) is passed over
// while another one fits. Pure geometry, no window.
class BalloonPlacement
{
public:
    static constexpr int kTailLength = 16;
    static constexpr int kTailHalfWidth = 8;
    static constexpr int kScreenMargin = 4;
    static constexpr int kCornerRadius = 12;

    static BalloonGeometry place(QSize bodySize, const QRect& character, const QRect& screen,
                                 const QList<QRect>& keepClear = {});
};
