// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/CharacterPose.h"

#include "agent/character/CharacterDefinition.h"

#include <algorithm>

namespace {

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

// Qt puts each new call in front of the earlier ones, so a point meets them from the bottom up:
// pivot to the origin, scale, rotate, then back to the pivot plus dx and dy. A pivot at (10, 20)
// with dx 5 lands on (15, 20) whatever the rotation or scale.
QTransform localTransform(const CharacterPart& part, const PartPose& pose)
{
    QTransform transform;
    transform.translate(part.pivot.x() + pose.dx, part.pivot.y() + pose.dy);
    transform.rotate(pose.rotate);
    transform.scale(pose.scaleX, pose.scaleY);
    transform.translate(-part.pivot.x(), -part.pivot.y());
    return transform;
}

} // namespace

CharacterPose CharacterPose::atRest(const CharacterDefinition& character)
{
    return CharacterPose(character.parts.size());
}

CharacterPose CharacterPose::blended(const CharacterPose& from, const CharacterPose& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Copying `to` first sets the result's size and keeps its surplus parts unblended when `from`
    // has fewer.
    CharacterPose result = to;
    const qsizetype count = std::min(from.partCount(), to.partCount());
    for (qsizetype i = 0; i < count; ++i) {
        const PartPose& a = from.part(i);
        const PartPose& b = to.part(i);
        PartPose& out = result.part(i);
        out.dx = mix(a.dx, b.dx, t);
        out.dy = mix(a.dy, b.dy, t);
        // Angles mix as plain numbers, not by the shorter way round: 350 to 10 passes through 180.
        out.rotate = mix(a.rotate, b.rotate, t);
        out.scaleX = mix(a.scaleX, b.scaleX, t);
        out.scaleY = mix(a.scaleY, b.scaleY, t);
        out.opacity = mix(a.opacity, b.opacity, t);
        out.state = t < 0.5 ? a.state : b.state;
    }
    return result;
}

QTransform CharacterPose::worldTransform(const CharacterDefinition& character,
                                         qsizetype partIndex) const
{
    // The walk ends at the figure's parentIndex of -1; every index on the way must exist in both
    // lists.
    QTransform world;
    // Row-vector convention: the part's own movement applies first, then each parent's.
    for (qsizetype i = partIndex; i >= 0; i = character.parts.at(i).parentIndex) {
        world = world * localTransform(character.parts.at(i), m_parts.at(i));
    }
    return world;
}

double CharacterPose::worldOpacity(const CharacterDefinition& character, qsizetype partIndex) const
{
    double opacity = 1.0;
    for (qsizetype i = partIndex; i >= 0; i = character.parts.at(i).parentIndex) {
        opacity *= m_parts.at(i).opacity;
    }
    // Only the product is clamped, so 2.0 on a parent and 0.5 on its child give 1.0.
    return std::clamp(opacity, 0.0, 1.0);
}
