// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where one part is at a moment: its offset, turn, size, opacity and drawing state, all relative
// to its parent and to the art as drawn.
struct PartPose
{
    double dx = 0.0;
    double dy = 0.0;
    double rotate = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double opacity = 1.0;
    int state = 0;

    friend bool operator==(const PartPose&, const PartPose&) = default;
};
