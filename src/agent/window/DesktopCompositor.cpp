// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/DesktopCompositor.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Answers whether a compositor runs by asking the X server who owns the selection named after the
// display's screen. isActive settles the platform and the connection, then x11CompositorRuns
// resolves the name from selectionName and looks up its owner. No result is kept, so each call on
// X11 waits for the server again.
int DesktopCompositor::screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    // Searching from the last colon skips dots in the host name: "a.b:0.1" gives screen 1, and
    // "a.b:0" has no dot left and gives 0.
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

QByteArray DesktopCompositor::selectionName()
{
    return "_NET_WM_CM_S" + QByteArray::number(screenNumber());
}

namespace {

bool x11CompositorRuns(xcb_connection_t* connection)
{
    const QByteArray selection = DesktopCompositor::selectionName();
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, quint16(selection.size()), selection.constData());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom)
        return false;
    // The owner request needs the atom from the first reply, so the two round trips cannot be
    // merged.
    const xcb_get_selection_owner_cookie_t ownerCookie =
        xcb_get_selection_owner(connection, atom->atom);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace

bool DesktopCompositor::isActive()
{
    if (QGuiApplication::platformName() != u"xcb")
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // X11 without a connection counts as not composited, which leads the windows to the opaque
    // drawing.
    if (!x11 || !x11->connection())
        return false;
    return x11CompositorRuns(x11->connection());
}
