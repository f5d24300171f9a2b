// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What the character's windows tell the window manager before each showing, so that they
// behave as parts of the window they stand on: transient for that window (kept above it, and
// behind any other program raised over it), and out of the task bar, the pager and the window
// switcher. Window managers drop these states whenever a window is hidden, so they are given
// again every time. Qt has no words for the skip states: on X11 they go straight into
// _NET_WM_STATE, which Qt merges with its own when it maps the window.
class DesktopWindowHints
{
public:
    // Call while the window is about to be shown (from its showEvent); owner may be null.
    static void prepareToShow(QWidget& window, QWidget* owner);
};
