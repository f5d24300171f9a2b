// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

// One movable piece of a character's picture, as the rig describes it. A part is drawn from one
// element of the character's SVG art; a part with states (mouth, eyes…) is drawn from the element
// of its current state. Part 0 of every character is the whole figure, which has no drawing.
struct CharacterPart
{
    QString id;
    int parentIndex = -1;   // an earlier part; -1 only for the whole figure
    QPointF pivot;          // SVG units: rotation and scaling happen about this point
    QStringList stateNames; // empty when the part has a single drawing
    QStringList elementIds; // one per state (the first is the rest state); empty for the figure

    bool hasStates() const { return !stateNames.isEmpty(); }
    int stateIndex(const QString& name) const { return stateNames.indexOf(name); }
};
