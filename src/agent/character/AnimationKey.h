// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a value travels from the previous key to this one.
enum class AnimationEasing
{
    Linear,
    In,
    Out,
    InOut,
    Step,
};

// One key frame of a track: where the part is at a moment of the animation. The loader fills in
// every value (values a file leaves out carry over from the previous key), so evaluation never
// has to look back further than one key.
struct AnimationKey
{
    int atMs = 0;
    double dx = 0.0; // SVG units
    double dy = 0.0;
    double rotate = 0.0; // degrees, clockwise
    double scaleX = 1.0;
    double scaleY = 1.0;
    double opacity = 1.0;
    int state = 0; // index into the part's states; 0 for parts without states
    AnimationEasing ease = AnimationEasing::Linear;
};
