// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/HandCursor.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Loads the hand picture, falls back to the platform's own pointing hand when it is missing, and
// puts the result on a window's buttons and scroll bars.
QCursor HandCursor()
{
    const QPixmap hand(u":/cursors/201.png"_s);
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 13, 6); // the fingertip
}

void SetHandCursor(QWidget& window)
{
    const QCursor hand = HandCursor();
    // The search includes nested children, but a widget created later keeps its own cursor.
    const auto buttons = window.findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        button->setCursor(hand);
    const auto scrollBars = window.findChildren<QScrollBar*>();
    for (QScrollBar* scrollBar : scrollBars)
        scrollBar->setCursor(hand);
}
