// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QFrame;
class QWidget;
class WindowBackdrop;

// The main window's two layouts. Normal: a window of 628 × 463 pixels, centred in the work
// area, with the panel at (10, 10) and no frame drawn round it. Full screen: the window
// maximised over the work area (not the whole screen: task bars stay visible), the panel
// centred in it with a border. The layout in force is remembered here rather than read from
// the window's state, because a window manager may refuse or delay the maximising; the
// window's size is given in any case, so the result is the same with or without a window
// manager, with or without a title bar.
class MainWindowLayout
{
public:
    static constexpr QSize NormalWindowSize{628, 463};
    static constexpr QPoint NormalPanelPosition{10, 10};

    MainWindowLayout(QWidget& window, QFrame& panel, WindowBackdrop& backdrop);

    bool isFullScreen() const { return m_fullScreen; }
    void enterFullScreen();
    void leaveFullScreen();
    // Centres the panel in the window; what was drawn round it before is cleared when it moves.
    void centrePanel();

    // The window's inside for a full-screen layout: the work area less the window manager's
    // frame round it, so that the frame, title bar included, stays inside the work area.
    static QRect fullScreenGeometry(const QRect& workArea, const QMargins& frame);
    // Where the frame of a window of the given inner size goes so that it is centred in the
    // work area.
    static QPoint centredFramePosition(const QRect& workArea, QSize inside, const QMargins& frame);

private:
    QRect workArea() const;
    QMargins frameMargins() const;

    QWidget& m_window;
    QFrame& m_panel;
    WindowBackdrop& m_backdrop;
    bool m_fullScreen = false;
};
