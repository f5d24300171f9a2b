// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/WindowBackdrop.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Nearest whole number, halves to the even neighbour (the default rounding mode).
int roundToEven(double value)
{
    // So 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

std::array<int, 3> baseColour(int scheme)
{
    switch (scheme) {
    case 1:
        return {0, 0, 255};
    case 2:
        return {0, 255, 0};
    case 3:
        return {230, 230, 230};
    default:
        return {0, 0, 0};
    }
}

} // namespace

WindowBackdrop::WindowBackdrop(QWidget* parent) : QWidget(parent)
{
    // Qt need not erase the widget before painting, because paintEvent covers it with the surface,
    // which is kept at the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A window of 1000 pixels and a panel of 600 leave a margin of 200, hence 200 frames. For scheme 1
// the blue step is 255 / 200 / 1.5 = 0.85, so blue is 255 at the panel, 170 at frame 100 and 86 at
// frame 199, the last.
QList<WindowBackdrop::Frame> WindowBackdrop::boxGradientFrames(int scheme, const QRectF& panel,
                                                               int windowWidth)
{
    const int width = roundToEven(panel.width());
    const int height = roundToEven(panel.height());
    const int left = roundToEven(panel.left());
    const int top = roundToEven(panel.top());
    const std::array<int, 3> base = baseColour(scheme);
    const float margin = static_cast<float>(windowWidth - width) / 2.0F;

    std::array<float, 3> step{};
    // A margin of 0 would divide by zero; it gives no frames anyway, and neither does a negative
    // one.
    if (margin != 0.0F)
        for (size_t c = 0; c < 3; ++c)
            step[c] = static_cast<float>(base[c]) / margin / 1.5F;

    QList<Frame> frames;
    const int count = static_cast<int>(std::floor(margin));
    for (int s = 0; s < count; ++s) {
        auto component = [&](size_t c) {
            return std::clamp(roundToEven(base[c] - s * static_cast<double>(step[c])), 0, 255);
        };
        // Both corners count as part of the frame, so frame 0 runs along the panel's own first
        // column and row, but just outside its last ones.
        frames.append({QRect(QPoint(left - s, top - s), QPoint(left + width + s, top + height + s)),
                       QColor(component(0), component(1), component(2))});
    }
    return frames;
}

void WindowBackdrop::BoxGradient(int scheme, const QRectF& panel, int windowWidth)
{
    ensureSurface();
    QPainter painter(&m_surface);
    for (const Frame& frame : boxGradientFrames(scheme, panel, windowWidth)) {
        painter.setPen(frame.colour);
        // A 1-pixel outline through both corners.
        const QRect& r = frame.rect;
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    update();
}

void WindowBackdrop::clear()
{
    ensureSurface();
    m_surface.fill(palette().color(QPalette::Window));
    update();
}

void WindowBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void WindowBackdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureSurface();
}

// Brings the surface to the widget's size and keeps the old drawing at the top left. Growing adds
// an area in the window colour; shrinking cuts the drawing, and what is cut does not come back
// when the widget grows again.
void WindowBackdrop::ensureSurface()
{
    if (m_surface.size() == size())
        return;
    QImage surface(size(), QImage::Format_RGB32);
    surface.fill(palette().color(QPalette::Window));
    QPainter painter(&surface);
    painter.drawImage(0, 0, m_surface);
    m_surface = surface;
}
