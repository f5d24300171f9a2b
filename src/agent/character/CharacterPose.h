// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/PartPose.h"

#include <QList>
#include <QTransform>

struct CharacterDefinition;

// The pose of a whole character at one moment: one PartPose per part of its rig, part 0 being
// the whole figure. It knows how to turn itself into drawing transforms; it does not draw.
class CharacterPose
{
public:
    CharacterPose() = default;
    explicit CharacterPose(qsizetype partCount) : m_parts(partCount) {}

    static CharacterPose atRest(const CharacterDefinition& character);

    qsizetype partCount() const { return m_parts.size(); }
    const PartPose& part(qsizetype index) const { return m_parts.at(index); }
    PartPose& part(qsizetype index) { return m_parts[index]; }

    // Moves every value a fraction t (0..1) of the way from `from` to `to`; states switch at
    // the half-way point.
    static CharacterPose blended(const CharacterPose& from, const CharacterPose& to, double t);

    // The transform from a part's own SVG coordinates to the figure's SVG coordinates,
    // including the movement of every parent.
    QTransform worldTransform(const CharacterDefinition& character, qsizetype partIndex) const;
    // The part's opacity times that of every parent.
    double worldOpacity(const CharacterDefinition& character, qsizetype partIndex) const;

    friend bool operator==(const CharacterPose&, const CharacterPose&) = default;

private:
    QList<PartPose> m_parts;
};
