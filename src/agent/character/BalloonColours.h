// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours of a character's speech balloon.
struct BalloonColours
{
    QColor fill{0xff, 0xfd, 0xf0};
    QColor border{0x3a, 0x3a, 0x3a};
    QColor text{0x1a, 0x1a, 0x1a};
};
