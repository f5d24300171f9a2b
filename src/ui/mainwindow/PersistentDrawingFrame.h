// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>

// A bordered box whose drawings persist: what a subclass paints on its surface stays visible,
// through repaints and resizes, until painted over. The surface covers the inside of the box,
// one pixel per pixel, and starts white.
class PersistentDrawingFrame : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

    const QImage& surface() const { return m_surface; }

protected:
    // The surface to paint on, sized to the inside of the box; call update() after painting.
    QImage& drawingSurface();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureSurface();

    QImage m_surface;
};
