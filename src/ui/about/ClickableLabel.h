// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label or picture that answers like a button: pressed when the left button goes down on it,
// released when it comes up, and clicked when it comes up over the label; it takes the focus
// from Tab, and Return, Enter or space click it.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

    // Clicks it, as the mouse or a key does.
    void activate();

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
