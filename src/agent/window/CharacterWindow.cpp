// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/CharacterWindow.h"

#include "agent/character/CharacterRenderer.h"

#include <QApplication>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Behind a shape mask the figure's soft edges blend with this instead of black.
const QColor kMaskedBackground(0xf4, 0xf4, 0xf4);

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

CharacterWindow::CharacterWindow(CharacterRenderer& renderer, bool translucent, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_renderer(renderer), m_pose(CharacterPose::atRest(renderer.character())),
      m_translucent(translucent)
{
    setObjectName(QStringLiteral("favolinoCharacter"));
    setWindowTitle(renderer.character().name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(renderer.character().size);
    if (!translucent)
        updateShapeMask();
}

void CharacterWindow::showPose(const CharacterPose& pose)
{
    if (pose == m_pose)
        return;
    m_pose = pose;
    if (!m_translucent)
        updateShapeMask();
    update();
}

void CharacterWindow::updateShapeMask()
{
    const QImage frame = m_renderer.renderFrame(m_pose, 1.0);
    const QImage alpha = frame.createAlphaMask(Qt::ThresholdAlphaDither);
    QRegion shape(QBitmap::fromImage(alpha));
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
