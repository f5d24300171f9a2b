// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/CharacterDefinition.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSvgRenderer>

class CharacterPose;
class QPainter;

// Draws a character in a pose. Each part's drawing is rendered once from the SVG art into an
// image at the window's scale and kept; a frame is then only those images composed with the
// parts' transforms, which keeps animation cheap. It knows nothing of time or windows.
class CharacterRenderer
{
public:
    explicit CharacterRenderer(const CharacterDefinition& character);

    const CharacterDefinition& character() const { return m_character; }

    // Paints the figure into the rectangle (0, 0, character size) of the painter's current
    // coordinates. devicePixelRatio is that of the surface, so the part images stay sharp.
    void paint(QPainter& painter, const CharacterPose& pose, qreal devicePixelRatio = 1.0);
    // A transparent image of the character's size with the pose drawn into it.
    QImage renderFrame(const CharacterPose& pose, qreal devicePixelRatio = 1.0);

    // The smallest rectangle (window pixels) holding every visible pixel of the pose.
    QRect visibleBounds(const CharacterPose& pose);

    // Bytes held by the cached part images.
    qsizetype cachedBytes() const;

private:
    struct PartImage
    {
        QImage image;
        QRectF svgRect; // where the image sits in the figure's SVG coordinates
    };

    const PartImage& partImage(const QString& elementId, qreal devicePixelRatio);
    QTransform svgToWindow() const;

    CharacterDefinition m_character;
    QSvgRenderer m_svg;
    QHash<QString, PartImage> m_partImages;
    qreal m_cachedRatio = 0.0;
};
