// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/BalloonWindow.h"

#include "agent/balloon/BalloonPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScreen>

BalloonWindow::BalloonWindow(const BalloonColours& colours, bool translucent, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      m_colours(colours), m_translucent(translucent)
{
    setObjectName(QStringLiteral("favolinoBalloon"));
    // A title of its own: an untitled window would carry the program's name and be taken for
    // the main window by window lists and by the tests that look for it.
    setWindowTitle(QStringLiteral("Fumetto"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    setFocusPolicy(Qt::NoFocus);
}

void BalloonWindow::setCharacterRect(const QRect& character)
{
    if (character == m_character)
        return;
    m_character = character;
    refresh();
}

void BalloonWindow::refresh()
{
    QScreen* screen = QGuiApplication::screenAt(m_character.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize body = m_text.textSize() + QSize(2 * kPaddingX, 2 * kPaddingY);
    m_geometry = BalloonPlacement::place(body, m_character, available);
    setGeometry(m_geometry.window);
    if (!m_translucent) {
        // The shape includes the whole border line, half of which lies outside the outline.
        QPainterPathStroker border;
        border.setWidth(3);
        const QPainterPath shape = outline().united(border.createStroke(outline()));
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    update();
}

QPainterPath BalloonWindow::outline() const
{
    QPainterPath body;
    body.addRoundedRect(m_geometry.body, BalloonPlacement::kCornerRadius,
                        BalloonPlacement::kCornerRadius);
    QPainterPath tail;
    tail.addPolygon(m_geometry.tail);
    tail.closeSubpath();
    return body.united(tail).simplified();
}

void BalloonWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_translucent) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setPen(QPen(m_colours.border, 1.5));
    painter.setBrush(m_colours.fill);
    painter.drawPath(outline());

    painter.setFont(m_text.font());
    painter.setPen(m_colours.text);
    const QFontMetrics metrics(m_text.font());
    const QStringList lines = m_text.visibleLines();
    const QPointF origin = m_geometry.body.topLeft() + QPointF(kPaddingX, kPaddingY);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.drawText(origin + QPointF(0, metrics.ascent() + i * m_text.lineHeight()),
                         lines.at(i));
    }
}
