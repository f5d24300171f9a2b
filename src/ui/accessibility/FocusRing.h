// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

// A ring drawn around whichever control of its window has the keyboard focus, so that the
// focus can be seen on every control (buttons, bars, the file list, the sentence box, option
// buttons and links alike), whatever the style draws. Two bands of 2 pixels, black outside and
// yellow inside, so that one of them stands out at least 3:1 against any background. It lies
// over the window, lets the mouse through and follows the control as it moves or resizes; it is
// hidden while no control of the window has the focus.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BandWidth = 2;

    // A ring for window, owned by it.
    static FocusRing* install(QWidget& window);

    QWidget* target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget& window);
    void follow(QWidget* focused);
    void place();

    QWidget& m_window;
    QPointer<QWidget> m_target;
};
