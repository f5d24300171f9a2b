// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/DBusScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds at most one inhibition at a time. setScreenSaverActive(false) asks the service for one and
// keeps the cookie from its reply; setScreenSaverActive(true) or the destructor hands that cookie
// back. m_inhibited ties the two halves together, so asking twice in a row makes one bus call.
// Both calls block the calling thread, each for at most CallTimeoutMilliseconds.
const QString ScreenSaverPath = u"/org/freedesktop/ScreenSaver"_s;
const QString ScreenSaverInterface = u"org.freedesktop.ScreenSaver"_s;
constexpr int CallTimeoutMilliseconds = 2000;

} // namespace

DBusScreenSaverInhibitor::DBusScreenSaverInhibitor(QString service) : m_service(std::move(service))
{}

DBusScreenSaverInhibitor::~DBusScreenSaverInhibitor()
{
    unInhibit();
}

bool DBusScreenSaverInhibitor::setScreenSaverActive(bool active)
{
    return active ? unInhibit() : inhibit();
}

bool DBusScreenSaverInhibitor::inhibit()
{
    if (m_inhibited)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, ScreenSaverPath,
                                                       ScreenSaverInterface, u"Inhibit"_s);
    call << u"Favolino"_s << u"Lettura ad alta voce in corso"_s;
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMilliseconds);
    // An error, a timeout or a reply without a cookie leaves m_inhibited false, so a later request
    // tries again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    m_cookie = reply.arguments().constFirst().toUInt();
    m_inhibited = true;
    return true;
}

bool DBusScreenSaverInhibitor::unInhibit()
{
    if (!m_inhibited)
        return false;
    // Cleared before the bus is tried: a failed release is not repeated by the destructor, and the
    // next inhibit() asks for a new cookie.
    m_inhibited = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, ScreenSaverPath,
                                                       ScreenSaverInterface, u"UnInhibit"_s);
    call << m_cookie;
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}
