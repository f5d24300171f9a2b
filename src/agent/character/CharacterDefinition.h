// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/BalloonColours.h"
#include "agent/character/CharacterAnimation.h"
#include "agent/character/CharacterPart.h"
#include "agent/character/CharacterVoice.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

// Everything a validated character file says: its size, voice, balloon colours, the SVG art
// (checked and rewritten so that it refers to nothing outside itself), the rig of parts and the
// animations. It is plain data; drawing is CharacterRenderer's job, movement the animator's.
struct CharacterDefinition
{
    QString filePath;
    QString name;
    QSize size;     // window pixels
    QRectF viewBox; // SVG units drawn into the window
    QByteArray svg; // a standalone SVG document
    CharacterVoice voice;
    BalloonColours balloon;
    QList<CharacterPart> parts; // part 0 is the whole figure; the rest in drawing order
    QList<CharacterAnimation> animations;
    int mouthPart = -1;
    int eyesPart = -1;

    // Names match without regard to letter case; nullptr when there is no such animation.
    const CharacterAnimation* animation(const QString& animationName) const
    {
        for (const CharacterAnimation& candidate : animations) {
            if (candidate.name.compare(animationName, Qt::CaseInsensitive) == 0)
                return &candidate;
        }
        return nullptr;
    }

    int partIndex(const QString& id) const
    {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts.at(i).id == id)
                return int(i);
        }
        return -1;
    }
};
