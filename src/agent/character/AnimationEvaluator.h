// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/AnimationKey.h"
#include "agent/character/CharacterPose.h"

struct CharacterAnimation;
struct CharacterDefinition;

// Pure arithmetic over time: where each part of a character is a given number of milliseconds
// into an animation. No clock, no drawing; the animator and the tests feed it times.
class AnimationEvaluator
{
public:
    // The pose `ms` milliseconds into the animation (clamped to 0..duration), every part without
    // a track at rest.
    static CharacterPose evaluate(const CharacterDefinition& character,
                                  const CharacterAnimation& animation, int ms);
    // Puts the parts that the animation moves where it has them at `ms`, leaving other parts of
    // `pose` as they are (how a blink plays over whatever the character is doing).
    static void overlay(CharacterPose& pose, const CharacterAnimation& animation, int ms);
    // 0..1 progress eased the way a key says.
    static double ease(AnimationEasing easing, double progress);
};
