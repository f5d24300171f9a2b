// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/DesktopWindowHints.h"

#include <QGuiApplication>
#include <QList>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Prepares a window for the desktop just before it appears: ties it to its owner, then on X11 adds
// the states that keep it out of the task bar and the pager. The character and balloon windows
// call prepareToShow from their showEvent, ahead of the base class. The steps can be repeated at
// every show, since an unchanged owner is left alone and states already present are not added
// twice.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Adds the skip states to those the window already carries.
void skipTaskbarAndPager(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 atomNamed(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE)
        return;
    QList<xcb_atom_t> states;
    // The first 0 leaves the property in place after reading; the length counts 32-bit units, so
    // up to 1024 atoms are read.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                                &std::free);
    // A window without the property yet gives a reply of another type and format, and the list
    // starts empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 12 bytes are 3 states.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        states = QList<xcb_atom_t>(values, values + count);
    }
    for (xcb_atom_t atom : wanted) {
        if (atom != XCB_ATOM_NONE && !states.contains(atom))
            states.append(atom);
    }
    // Replacing overwrites the whole property, which is why the existing states were read into the
    // list first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        quint32(states.size()), states.constData());
    xcb_flush(connection);
}

} // namespace

void DesktopWindowHints::prepareToShow(QWidget& window, QWidget* owner)
{
    window.winId(); // the native window, so that the hints have something to go on
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    // A transient parent must be a top-level window, hence owner->window(). A null owner clears a
    // parent set at an earlier show.
    QWindow* ownerHandle = owner ? owner->window()->windowHandle() : nullptr;
    if (handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
    if (QGuiApplication::platformName() != u"xcb")
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        skipTaskbarAndPager(x11->connection(), xcb_window_t(handle->winId()));
}
