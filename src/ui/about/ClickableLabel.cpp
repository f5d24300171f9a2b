// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Makes a label act like a button. A left press and release emit pressed() and released(), while
// Return, Enter and Space emit just clicked(), through activate(). Both constructors set a focus
// policy that lets Tab or a click bring the keys here. Other keys and buttons go on to QLabel.
ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableLabel::activate()
{
    Q_EMIT clicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        activate();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT pressed();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    Q_EMIT released();
    // A release after dragging off the label emits released() without clicked(), so the user can
    // still back out.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
