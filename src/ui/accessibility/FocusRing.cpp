// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

// Keeps a mouse-transparent child widget placed around the focused control of one window. The
// application's focusChanged signal leads to follow(), which moves the event filter from the old
// target to the new one; place() then fits the ring, and runs again when the target moves,
// resizes, shows or hides, or the window resizes. The target is a QPointer, so it becomes null if
// the control is destroyed.
FocusRing* FocusRing::install(QWidget& window)
{
    return new FocusRing(window);
}

FocusRing::FocusRing(QWidget& window) : QWidget(&window), m_window(window)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
    // A new layout of the window (full screen on or off) moves every control with it.
    m_window.installEventFilter(this);
}

void FocusRing::follow(QWidget* focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
    // The signal covers the whole application, so focus in another window hides this ring.
    if (!focused || focused == this || focused->window() != &m_window) {
        hide();
        return;
    }
    m_target = focused;
    m_target->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    if (!m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    // Twice 2 is 4 pixels on each side, room for both bands outside the control.
    const int margin = 2 * BandWidth;
    const QPoint topLeft = m_target->mapTo(&m_window, QPoint(0, 0));
    setGeometry(QRect(topLeft, m_target->size()).adjusted(-margin, -margin, margin, margin));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Resize && m_target)
        place();
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    // The events are only observed; the watched widgets still receive them.
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, Qt::transparent);
    QPen black(Qt::black, BandWidth);
    black.setJoinStyle(Qt::MiterJoin);
    painter.setPen(black);
    painter.drawRect(QRectF(outer).adjusted(1, 1, -1, -1));
    QPen yellow(QColor(0xFF, 0xD7, 0x00), BandWidth);
    yellow.setJoinStyle(Qt::MiterJoin);
    painter.setPen(yellow);
    // A 2-pixel pen centred 3 pixels in covers pixels 2 to 4, directly inside the black band's 0
    // to 2.
    painter.drawRect(QRectF(outer).adjusted(3, 3, -3, -3));
}
