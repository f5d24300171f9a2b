// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

// The main window's own drawing surface, under the central panel. In the full-screen layout it
// carries a frame of concentric rectangles around the panel whose colour fades from the
// character's family colour towards a third of it. What is drawn stays until cleared, also
// when the window is resized.
class WindowBackdrop : public QWidget
{
    Q_OBJECT

public:
    explicit WindowBackdrop(QWidget* parent = nullptr);

    struct Frame
    {
        QRect rect; // outline, both corners included
        QColor colour;
    };

    // The frames around panel for a window windowWidth pixels wide: one per pixel of the
    // horizontal margin (windowWidth - panel width) / 2, from the panel's edge outwards.
    static QList<Frame> boxGradientFrames(int scheme, const QRectF& panel, int windowWidth);

    // Draws those frames; where the vertical margin is smaller they are cut at the window's edge.
    void BoxGradient(int scheme, const QRectF& panel, int windowWidth);
    // Removes every drawing.
    void clear();

    const QImage& surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureSurface();

    QImage m_surface;
};
