// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindowLayout.h"

#include "ui/mainwindow/WindowBackdrop.h"

#include <QFrame>
#include <QScreen>
#include <QWidget>
#include <QWindow>

MainWindowLayout::MainWindowLayout(QWidget& window, QFrame& panel, WindowBackdrop& backdrop)
    : m_window(window), m_panel(panel), m_backdrop(backdrop)
{}

QRect MainWindowLayout::fullScreenGeometry(const QRect& workArea, const QMargins& frame)
{
    return workArea.marginsRemoved(frame);
}

QPoint MainWindowLayout::centredFramePosition(const QRect& workArea, QSize inside,
                                              const QMargins& frame)
{
    const QSize outside = inside.grownBy(frame);
    return workArea.topLeft() + QPoint((workArea.width() - outside.width()) / 2,
                                       (workArea.height() - outside.height()) / 2);
}

QRect MainWindowLayout::workArea() const
{
    const QScreen* screen = m_window.screen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), NormalWindowSize);
}

QMargins MainWindowLayout::frameMargins() const
{
    const QWindow* handle = m_window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void MainWindowLayout::enterFullScreen()
{
    m_fullScreen = true;
    m_window.setMinimumSize(0, 0);
    m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window manager maximises the window; one that does not (or none at all) still finds
    // it the size of the work area.
    m_window.setGeometry(fullScreenGeometry(workArea(), frameMargins()));
    // Window managers that go by the Motif hints refuse to maximise a window that offers no
    // maximise button; the title bar shows one while the layout fills the screen. The native
    // window is made now if the window has not been shown yet, so that the hint goes with it.
    m_window.winId();
    if (QWindow* handle = m_window.windowHandle())
        handle->setFlags(handle->flags() | Qt::WindowMaximizeButtonHint);
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    centrePanel();
    m_panel.setFrameStyle(QFrame::Box | QFrame::Plain);
}

void MainWindowLayout::leaveFullScreen()
{
    m_fullScreen = false;
    m_window.setWindowState(m_window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    m_window.setFixedSize(NormalWindowSize);
    m_panel.move(NormalPanelPosition);
    m_window.move(centredFramePosition(workArea(), NormalWindowSize, frameMargins()));
    m_panel.setFrameStyle(QFrame::NoFrame);
    m_backdrop.clear();
}

void MainWindowLayout::centrePanel()
{
    const QPoint centred((m_window.width() - m_panel.width()) / 2,
                         (m_window.height() - m_panel.height()) / 2);
    if (m_panel.pos() != centred) {
        m_backdrop.clear();
        m_panel.move(centred);
    }
}
