// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/AnimationEvaluator.h"

#include "agent/character/CharacterDefinition.h"

#include <algorithm>

namespace {

// Works out a character's pose at a moment of an animation. evaluate starts from the rest pose and
// lets overlay replace the parts that have a track; overlay clamps the time and asks evaluateTrack
// for each of them. That finds the two keys around the time, eases the progress between them and
// mixes their values, while the state stays that of the earlier key. Nothing is kept between
// calls, so times may be asked for in any order. Keys must be in time order.
PartPose poseOf(const AnimationKey& key)
{
    PartPose pose;
    pose.dx = key.dx;
    pose.dy = key.dy;
    pose.rotate = key.rotate;
    pose.scaleX = key.scaleX;
    pose.scaleY = key.scaleY;
    pose.opacity = key.opacity;
    pose.state = key.state;
    return pose;
}

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

PartPose between(const PartPose& from, const AnimationKey& to, double t)
{
    PartPose pose;
    pose.dx = mix(from.dx, to.dx, t);
    pose.dy = mix(from.dy, to.dy, t);
    pose.rotate = mix(from.rotate, to.rotate, t);
    pose.scaleX = mix(from.scaleX, to.scaleX, t);
    pose.scaleY = mix(from.scaleY, to.scaleY, t);
    pose.opacity = mix(from.opacity, to.opacity, t);
    pose.state = from.state; // a state switches exactly at its key
    return pose;
}

// Before its first key a track starts at rest at time 0 and travels to that key.
PartPose evaluateTrack(const AnimationTrack& track, int ms)
{
    const QList<AnimationKey>& keys = track.keys;
    if (keys.isEmpty())
        return {};
    if (ms >= keys.constLast().atMs)
        return poseOf(keys.constLast());

    PartPose previous;
    int previousAt = 0;
    for (const AnimationKey& key : keys) {
        if (ms < key.atMs) {
            const int span = key.atMs - previousAt;
            // With keys at 100 and 300 and ms at 150 this is 50 / 200 = 0.25. The eased result
            // belongs to the key being approached, not to the one left behind.
            const double progress = span > 0 ? double(ms - previousAt) / span : 1.0;
            return between(previous, key, AnimationEvaluator::ease(key.ease, progress));
        }
        previous = poseOf(key);
        previousAt = key.atMs;
    }
    return previous;
}

} // namespace

CharacterPose AnimationEvaluator::evaluate(const CharacterDefinition& character,
                                           const CharacterAnimation& animation, int ms)
{
    CharacterPose pose = CharacterPose::atRest(character);
    overlay(pose, animation, ms);
    return pose;
}

void AnimationEvaluator::overlay(CharacterPose& pose, const CharacterAnimation& animation, int ms)
{
    const int clamped = std::clamp(ms, 0, animation.durationMs);
    for (const AnimationTrack& track : animation.tracks) {
        // The track's pose replaces the part's pose whole; it is not added to it. An index outside
        // the pose is skipped.
        if (track.partIndex >= 0 && track.partIndex < pose.partCount())
            pose.part(track.partIndex) = evaluateTrack(track, clamped);
    }
}

double AnimationEvaluator::ease(AnimationEasing easing, double progress)
{
    const double t = std::clamp(progress, 0.0, 1.0);
    switch (easing) {
    case AnimationEasing::Linear:
        return t;
    case AnimationEasing::In:
        return t * t * t;
    case AnimationEasing::Out: {
        const double u = 1.0 - t;
        return 1.0 - u * u * u;
    }
    case AnimationEasing::InOut:
        // The halves meet at 0.5: progress 0.25 gives 0.0625 and 0.75 gives 0.9375.
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - 4.0 * (1.0 - t) * (1.0 - t) * (1.0 - t);
    case AnimationEasing::Step:
        // Holds the previous key's values until the time of this key, then jumps.
        return t >= 1.0 ? 1.0 : 0.0;
    }
    return t;
}
