// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/CharacterRenderer.h"

#include "agent/character/CharacterPose.h"

#include <QPainter>

#include <cmath>

namespace {

// Strokes and anti-aliasing reach a little beyond an element's geometric bounds.
constexpr double kPartMarginPixels = 3.0;

} // namespace

CharacterRenderer::CharacterRenderer(const CharacterDefinition& character)
    : m_character(character), m_svg(character.svg)
{}

// The translate, though called last, applies first: it brings the view box corner to the origin
// before scaling. A 200 by 400 box shown at 100 by 200 scales by 0.5. An empty box leaves the
// identity, which avoids dividing by zero.
QTransform CharacterRenderer::svgToWindow() const
{
    const QRectF box = m_character.viewBox;
    QTransform transform;
    if (box.width() > 0 && box.height() > 0) {
        transform.scale(m_character.size.width() / box.width(),
                        m_character.size.height() / box.height());
        transform.translate(-box.x(), -box.y());
    }
    return transform;
}

// Draws an element once and serves later requests from m_partImages. The reference points into
// that cache, so use it before the next call, which may clear or grow the cache.
const CharacterRenderer::PartImage& CharacterRenderer::partImage(const QString& elementId,
                                                                 qreal devicePixelRatio)
{
    // Images are held for one pixel ratio at a time; a new ratio makes their resolution wrong, so
    // all are dropped.
    if (!qFuzzyCompare(m_cachedRatio, devicePixelRatio)) {
        m_partImages.clear();
        m_cachedRatio = devicePixelRatio;
    }
    auto found = m_partImages.constFind(elementId);
    if (found != m_partImages.constEnd())
        return *found;

    const QTransform toWindow = svgToWindow();
    // The larger axis scale is used for both, so neither direction gets too few pixels when the
    // figure is stretched unevenly.
    const double scale = std::max(toWindow.m11(), toWindow.m22()) * devicePixelRatio;
    // boundsOnElement leaves out the transforms of enclosing elements, so they are fetched here
    // and applied to the bounds and again when drawing.
    const QTransform parents = m_svg.transformForElement(elementId);
    const QRectF elementBounds = m_svg.boundsOnElement(elementId);
    // The margin is converted from device pixels to SVG units: at a scale of 2, 3 pixels become
    // 1.5 units.
    const double margin = scale > 0 ? kPartMarginPixels / scale : 0.0;
    const QRectF svgRect =
        parents.mapRect(elementBounds).adjusted(-margin, -margin, margin, margin);

    PartImage part;
    part.svgRect = svgRect;
    const QSize pixels(std::max(1, int(std::ceil(svgRect.width() * scale))),
                       std::max(1, int(std::ceil(svgRect.height() * scale))));
    // An image over the limit on either side stays null but is still cached, and paint() skips it.
    if (scale > 0 && pixels.width() <= 8192 && pixels.height() <= 8192) {
        part.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        part.image.fill(Qt::transparent);
        QPainter painter(&part.image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling by the rounded-up size makes the image cover svgRect exactly: 10.2 units at
        // scale 2 need 20.4 pixels, get 21, and are drawn at 21 / 10.2.
        painter.setWorldTransform(parents * QTransform::fromTranslate(-svgRect.x(), -svgRect.y()) *
                                  QTransform::fromScale(pixels.width() / svgRect.width(),
                                                        pixels.height() / svgRect.height()));
        // Passing the element's own bounds as the target keeps its coordinates; without them it
        // would be stretched over the whole image.
        m_svg.render(&painter, elementId, elementBounds);
    }
    return *m_partImages.insert(elementId, part);
}

void CharacterRenderer::paint(QPainter& painter, const CharacterPose& pose, qreal devicePixelRatio)
{
    // The pose is indexed by part number below, so one with a different part count draws nothing.
    if (pose.partCount() != m_character.parts.size())
        return;
    // setWorldTransform replaces the whole matrix, so the caller's is kept and multiplied in last
    // for each part.
    const QTransform base = painter.worldTransform();
    const QTransform toWindow = svgToWindow();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Part 0 has no drawing of its own but still moves and fades the others as their ancestor.
    // Later parts paint over earlier ones.
    for (qsizetype i = 1; i < m_character.parts.size(); ++i) {
        const CharacterPart& part = m_character.parts.at(i);
        const double opacity = pose.worldOpacity(m_character, i);
        if (opacity <= 0.0 || part.elementIds.isEmpty())
            continue;
        // A state out of range falls to the nearest drawing: 7 with three elements picks index 2.
        const int state = std::clamp(pose.part(i).state, 0, int(part.elementIds.size()) - 1);
        const PartImage& image = partImage(part.elementIds.at(state), devicePixelRatio);
        if (image.image.isNull())
            continue;
        painter.setWorldTransform(pose.worldTransform(m_character, i) * toWindow * base);
        painter.setOpacity(opacity);
        painter.drawImage(image.svgRect, image.image);
    }
    painter.restore();
}

QImage CharacterRenderer::renderFrame(const CharacterPose& pose, qreal devicePixelRatio)
{
    const QSize size = m_character.size;
    QImage frame(QSize(int(std::ceil(size.width() * devicePixelRatio)),
                       int(std::ceil(size.height() * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, paint() works in the character's own size while the frame holds more
    // pixels: 100 by 200 at 1.5 gives 150 by 300.
    frame.setDevicePixelRatio(devicePixelRatio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    paint(painter, pose, devicePixelRatio);
    return frame;
}

// Finds the box around all pixels that are not fully transparent, or a null rectangle if there are
// none. Rendering at ratio 1.0 empties the image cache if it was filled at another ratio.
QRect CharacterRenderer::visibleBounds(const CharacterPose& pose)
{
    const QImage frame = renderFrame(pose, 1.0);
    int left = frame.width();
    int top = frame.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both corners are inclusive, so a single visible pixel gives a 1 by 1 rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

qsizetype CharacterRenderer::cachedBytes() const
{
    qsizetype bytes = 0;
    for (const PartImage& part : m_partImages)
        bytes += part.image.sizeInBytes();
    return bytes;
}
