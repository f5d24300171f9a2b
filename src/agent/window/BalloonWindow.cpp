// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/BalloonWindow.h"

#include "agent/balloon/BalloonPlacement.h"
#include "agent/window/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScreen>

BalloonWindow::BalloonWindow(const BalloonColours& colours, bool composited, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput),
      m_colours(colours), m_translucent(composited)
{
    setObjectName(QStringLiteral("favolinoBalloon"));
    // A title of its own: an untitled window would carry the program's name and be taken for
    // the main window by window lists and by the tests that look for it.
    setWindowTitle(QStringLiteral("Fumetto"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An alpha channel always, as for the character's window: a compositor may start later.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void BalloonWindow::setComposited(bool composited)
{
    if (composited == m_translucent)
        return;
    m_translucent = composited;
    update();
}

void BalloonWindow::showBalloon()
{
    if (!isVisible()) {
        // Mapped first as the one-pixel hidden balloon, then grown. xcompmgr gives a window the
        // shadow of the size it had before it was first mapped, even with an alpha channel, and
        // keeps it until the window's size changes; by then the shadow had been drawn, and what
        // lay outside the window stayed on the screen.
        m_shown = false;
        placeWindow();
        updateShape();
        show();
    }
    m_shown = true;
    placeWindow();
    updateShape();
    update();
}

void BalloonWindow::hideBalloon()
{
    m_shown = false;
    if (m_owner && m_owner->isVisible() && !m_owner->isMinimized() && isVisible()) {
        placeWindow();
        updateShape();
        update();
    } else {
        hide();
    }
}

void BalloonWindow::showEvent(QShowEvent* event)
{
    DesktopWindowHints::prepareToShow(*this, m_owner);
    QWidget::showEvent(event);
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
    const QList<QRect> keepClear = m_keepClear ? m_keepClear() : QList<QRect>();
    m_geometry = BalloonPlacement::place(body, m_character, available, keepClear);
    placeWindow();
    updateShape();
    update();
}

void BalloonWindow::placeWindow()
{
    if (m_shown) {
        setGeometry(m_geometry.window);
        return;
    }
    // A hidden balloon that stays mapped shrinks to one pixel in the middle of the character:
    // compositors such as xcompmgr shadow a window's whole rectangle whatever its shape, and
    // would leave the outline of the balloon's shadow on the screen.
    setGeometry(QRect(m_character.center(), QSize(1, 1)));
}

void BalloonWindow::updateShape()
{
    if (!m_shown) {
        // Nothing left to see; an empty region would mean "no shape" and show the whole window.
        setMask(QRegion(-1, -1, 1, 1));
        return;
    }
    // The shape includes the whole border line, half of which lies outside the outline.
    QPainterPathStroker border;
    border.setWidth(3);
    const QPainterPath shape = outline().united(border.createStroke(outline()));
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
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
    if (!m_shown)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Without a compositor the border's soft edge blends with the balloon's own fill.
    painter.fillRect(rect(), m_translucent ? QColor(Qt::transparent) : m_colours.fill);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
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
