// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/PersistentDrawingFrame.h"

#include <QPainter>

QImage& PersistentDrawingFrame::drawingSurface()
{
    ensureSurface();
    return m_surface;
}

void PersistentDrawingFrame::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_surface);
}

void PersistentDrawingFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ensureSurface();
}

void PersistentDrawingFrame::ensureSurface()
{
    // Sized to the inside of the box; a hidden box gets its size before its first resize event.
    const QSize size = contentsRect().size();
    if (m_surface.size() == size)
        return;
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.drawImage(0, 0, m_surface);
    m_surface = surface;
}
