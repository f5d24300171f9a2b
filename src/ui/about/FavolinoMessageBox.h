// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/startup/MessageIcon.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Shows one of the program's message boxes and returns the button pressed. Windows take it as
// a function so that tests can answer in place of the user.
using MessageBoxFunction =
    std::function<QMessageBox::StandardButton(MessageIcon icon, const QString& text)>;

// A modal message box titled "Favolino" over parent: a question has the buttons Yes and No,
// everything else an OK button. A question closed without an answer (Esc, the close box,
// Alt+F4) gives Cancel, which is neither.
QMessageBox::StandardButton ShowFavolinoMessage(QWidget* parent, MessageIcon icon,
                                                const QString& text);

// Gives box the title, icon, text and buttons ShowFavolinoMessage shows, for a caller that
// shows it in a way of its own.
void SetUpFavolinoMessage(QMessageBox& box, MessageIcon icon, const QString& text);
