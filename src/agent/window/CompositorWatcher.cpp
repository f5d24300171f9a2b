// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/window/CompositorWatcher.h"

#include "agent/window/DesktopCompositor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Caches whether a compositor runs and emits activeChanged when a fresh query disagrees with the
// cached value. On X11 the constructor arranges one of two triggers, a native event filter or a
// timer; elsewhere it arranges neither. Both triggers end in recheck, which asks DesktopCompositor
// again instead of reading the answer out of the event.
constexpr int kPollMs = 1000;

// The connection is Qt's own and must not be closed here; null means there is no X11 to watch.
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The walk stops at the last screen, so number 3 on a server with two screens yields the second
// screen's root.
xcb_window_t rootWindow(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

CompositorWatcher::CompositorWatcher(QObject* parent)
    : QObject(parent), m_active(DesktopCompositor::isActive())
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const QByteArray name = DesktopCompositor::selectionName();
    // The 0 has the server create the atom if it does not exist yet, so the selection can be
    // watched before any compositor has claimed it.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, quint16(name.size()), name.constData());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    m_selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    // This reply belongs to xcb's cache and must not be freed, unlike the atom reply above.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const xcb_window_t root = rootWindow(connection, DesktopCompositor::screenNumber());
    if (m_selection != XCB_ATOM_NONE && xfixes && xfixes->present && root != XCB_WINDOW_NONE) {
        // Qt has already agreed on an XFixes version for its clipboard on this connection.
        m_selectionNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        // A compositor may hand over the selection, lose its window or exit altogether; each case
        // has its own mask bit, and a crash would go unnoticed without the last two.
        xcb_xfixes_select_selection_input(
            connection, root, m_selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
        return;
    }
    // Also reached when the atom or the root window could not be obtained.
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &CompositorWatcher::recheck);
    m_poll->start();
}

CompositorWatcher::~CompositorWatcher()
{
    // The application object may already be gone when the watcher is destroyed.
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || m_selectionNotifyEvent < 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the codes
    // are compared.
    if ((event->response_type & 0x7f) != m_selectionNotifyEvent)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    // Notifications for other selections, such as the clipboard, carry the same event code.
    if (notify->selection == m_selection) {
        // Handled after the event: the windows change their drawing, which is no business of
        // the X event dispatch.
        QMetaObject::invokeMethod(this, &CompositorWatcher::recheck, Qt::QueuedConnection);
    }
    return false; // others (Qt's clipboard) may want to see it too
}

void CompositorWatcher::recheck()
{
    const bool active = DesktopCompositor::isActive();
    if (active == m_active)
        return;
    // Stored before the signal, so that a slot calling isActive() sees the new state.
    m_active = active;
    Q_EMIT activeChanged(active);
}
