// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

// Asks the question of a kept reading place over the main window so that the window stays
// what it is: it can be minimised, restored and closed while the question is open. The window
// is disabled meanwhile rather than blocked by a modal box (a blocked window ignores its close
// box); closing it closes the question unanswered. Showing the text and the buttons is
// FavolinoMessageBox's part.
class ResumeQuestionBox : public QObject
{
    Q_OBJECT

public:
    // Yes, No, or Cancel when the question was closed without an answer (Esc, Alt+F4, or the
    // window closing).
    static QMessageBox::StandardButton ask(QWidget& window, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ResumeQuestionBox(QWidget& window);

    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_box;
};
