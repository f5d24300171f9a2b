// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>

class QWidget;

// The pointing hand (cursor 201) that the windows give to whatever can be clicked.
QCursor HandCursor();

// Gives the hand to every check box, option button, push button and scroll bar of window;
// labels, pictures, lists and text boxes keep their pointer.
void SetHandCursor(QWidget& window);
