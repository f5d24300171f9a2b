// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the desktop blends translucent windows. Without a compositor the transparent pixels
// of a top-level window come out black, so the character's windows then cut their shape with
// a mask instead. On X11 a compositor owns the _NET_WM_CM_S<screen> selection; other platforms
// (Wayland, offscreen) always compose.
class QByteArray;

class DesktopCompositor
{
public:
    static bool isActive();
    // The X11 screen of the display name ("host:display.screen"), 0 when it names none.
    static int screenNumber();
    // The selection a compositor of that screen owns: "_NET_WM_CM_S<screen>".
    static QByteArray selectionName();
};
