// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/CharacterWindow.h"

#include "agent/character/CharacterRenderer.h"
#include "agent/window/DesktopWindowHints.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

// Without a compositor the figure's soft edges blend with this instead of black.
const QColor kMaskedBackground(0xf4, 0xf4, 0xf4);
// The least opacity of a pixel kept inside the shape: with a compositor every visible pixel,
// soft edges included; without one only the pixels that are more figure than background.
constexpr int kComposedShapeAlpha = 1;
constexpr int kOpaqueShapeAlpha = 128;

QRegion shapeOf(const QImage& frame, int leastAlpha)
{
    QImage alpha = frame.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        uchar* line = alpha.scanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            line[x] = line[x] >= leastAlpha ? 255 : 0;
    }
    const QImage bits = alpha.convertToFormat(QImage::Format_ARGB32).createAlphaMask();
    return QRegion(QBitmap::fromImage(bits));
}

int shiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

} // namespace

CharacterWindow::CharacterWindow(CharacterRenderer& renderer, bool composited, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_renderer(renderer), m_pose(CharacterPose::atRest(renderer.character())),
      m_translucent(composited)
{
    setObjectName(QStringLiteral("favolinoCharacter"));
    setWindowTitle(renderer.character().name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Always a window with an alpha channel, so that a compositor that starts later can blend
    // it; while none runs the shape hides what would come out black.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMaximumSize(renderer.character().size);
    resize(renderer.character().size);
    updateShapeMask();
}

void CharacterWindow::setComposited(bool composited)
{
    if (composited == m_translucent)
        return;
    m_translucent = composited;
    updateShapeMask();
    update();
}

void CharacterWindow::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    // Mapped at one pixel, then grown. xcompmgr may give a window the shadow of the size it
    // had before it was first mapped, even with an alpha channel, and keeps it until the size
    // changes: a grey box round the figure. A one-pixel shadow cannot be seen.
    // Only a largest size is set: a window manager that reads a smallest size while it takes
    // the window on sizes its frame before it is mapped, shadow included.
    resize(1, 1);
    QWidget::setVisible(true);
    resize(m_renderer.character().size);
}

void CharacterWindow::showEvent(QShowEvent* event)
{
    DesktopWindowHints::prepareToShow(*this, m_owner);
    QWidget::showEvent(event);
}

void CharacterWindow::showPose(const CharacterPose& pose)
{
    if (pose == m_pose)
        return;
    m_pose = pose;
    updateShapeMask();
    update();
}

void CharacterWindow::updateShapeMask()
{
    const QImage frame = m_renderer.renderFrame(m_pose, 1.0);
    QRegion shape = shapeOf(frame, m_translucent ? kComposedShapeAlpha : kOpaqueShapeAlpha);
    // An empty region would mean "no mask" and show the whole window: keep one point, outside.
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1);
    setMask(shape);
}

void CharacterWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_translucent) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(rect(), kMaskedBackground);
    }
    m_renderer.paint(painter, m_pose, devicePixelRatioF());
}

void CharacterWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressCursor = event->globalPosition().toPoint();
    m_pressTopLeft = pos();
    event->accept();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint offset = event->globalPosition().toPoint() - m_pressCursor;
    if (!m_dragging && offset.manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        Q_EMIT dragStarted();
    }
    if (m_dragging) {
        move(m_pressTopLeft + offset);
        Q_EMIT dragMoved(pos());
    }
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool dropped = std::exchange(m_dragging, false);
    event->accept();
    if (dropped)
        Q_EMIT dragFinished(1, shiftBits(event->modifiers()), event->globalPosition().toPoint());
}

void CharacterWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    Q_EMIT menuRequested(event->globalPos());
}
