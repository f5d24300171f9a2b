// SPDX-License-Identifier: GPL-3.0-or-later
// The screen saver kept off through org.freedesktop.ScreenSaver, on a private session bus of
// the test's own with a stand-in for the desktop's service.
#include "platform/freedesktop/DBusScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

// The desktop's screen-saver service as far as the program uses it: it hands out cookies and
// records what it was asked. It answers on a thread of its own while the caller waits.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // A snapshot of the service's records. The first two lists only grow, while held keeps the
    // cookies handed out and not yet given back.
    struct Log
    {
        QStringList inhibitedBy;
        QList<uint> lifted;
        QList<uint> held;
    };

    // Returns a copy taken under the lock, so the test thread can go on reading it while the slots
    // change the original on the service thread.
    Log log() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_log;
    }

public Q_SLOTS:
    // The cookie comes from the length of a list that never shrinks, so no two calls share one:
    // the first gets 1001, the second 1002, even if 1001 was given back in between.
    uint Inhibit(const QString& applicationName, const QString& reason)
    {
        const QMutexLocker lock(&m_mutex);
        m_log.inhibitedBy.append(applicationName + u": "_s + reason);
        const uint cookie = 1000 + static_cast<uint>(m_log.inhibitedBy.size());
        m_log.held.append(cookie);
        return cookie;
    }

    // An unknown cookie is still noted in lifted but changes nothing in held, so a wrong call
    // leaves a trace the tests can see.
    void UnInhibit(uint cookie)
    {
        const QMutexLocker lock(&m_mutex);
        m_log.lifted.append(cookie);
        m_log.held.removeAll(cookie);
    }

private:
    mutable QMutex m_mutex;
    Log m_log;
};

// The tests share one service whose log runs on from test to test. They therefore compare list
// sizes with the snapshot init takes, and leave no inhibition held behind, since some check held
// for an absolute size.
class DBusScreenSaverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readingKeepsTheScreenSaverOffUntilSwitchedOnAgain();
    void switchingOffTwiceAsksOnce();
    void switchingOnWithoutHavingSwitchedOffAsksNothing();
    void anInhibitionStillHeldIsLiftedWhenTheProgramEnds();
    void withoutTheServiceNothingHappens();

private:
    QProcess m_bus;
    QThread m_serviceThread;
    // Stays null when initTestCase skips or fails early, which cleanupTestCase relies on. It has
    // no parent, as moveToThread requires, and is deleted through the thread's finished signal.
    FakeScreenSaver* m_service = nullptr;
    FakeScreenSaver::Log m_before;
};

void DBusScreenSaverTest::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    // Without forking, the daemon stays the direct child of m_bus, so cleanupTestCase can stop it.
    // It prints its address to standard output, where the lines below read it.
    m_bus.start(daemon, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(m_bus.waitForReadyRead());
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before anything in this process touches the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());

    // The service gets a connection of its own, apart from the process-wide one, under a name by
    // which cleanupTestCase closes it.
    QDBusConnection serviceBus =
        QDBusConnection::connectToBus(QString::fromUtf8(address), u"stand-in screen saver"_s);
    QVERIFY(serviceBus.isConnected());
    m_service = new FakeScreenSaver;
    m_service->moveToThread(&m_serviceThread);
    connect(&m_serviceThread, &QThread::finished, m_service, &QObject::deleteLater);
    m_serviceThread.start();
    // The object is registered before the name, so whoever finds the service on the bus also finds
    // something answering at its path.
    QVERIFY(serviceBus.registerObject(u"/org/freedesktop/ScreenSaver"_s, m_service,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(serviceBus.registerService(u"org.freedesktop.ScreenSaver"_s));
}

void DBusScreenSaverTest::init()
{
    m_before = m_service->log();
}

void DBusScreenSaverTest::cleanupTestCase()
{
    if (m_service) {
        // The connection goes first so that no further call reaches the service, then the thread
        // is ended and waited for, because destroying a QThread that still runs aborts the
        // program.
        QDBusConnection::disconnectFromBus(u"stand-in screen saver"_s);
        m_serviceThread.quit();
        m_serviceThread.wait();
    }
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished();
    }
}

void DBusScreenSaverTest::readingKeepsTheScreenSaverOffUntilSwitchedOnAgain()
{
    DBusScreenSaverInhibitor screenSaver;
    QVERIFY(screenSaver.setScreenSaverActive(false));
    QVERIFY(screenSaver.isInhibiting());
    const auto during = m_service->log();
    QCOMPARE(during.inhibitedBy.size(), m_before.inhibitedBy.size() + 1);
    QVERIFY(during.inhibitedBy.constLast().startsWith(u"Favolino: "_s));
    QCOMPARE(during.held.size(), 1);

    QVERIFY(screenSaver.setScreenSaverActive(true));
    QVERIFY(!screenSaver.isInhibiting());
    const auto after = m_service->log();
    // The cookie given back must be the very one received, not just some number.
    QCOMPARE(after.lifted.constLast(), during.held.constFirst());
    QVERIFY(after.held.isEmpty());
}

void DBusScreenSaverTest::switchingOffTwiceAsksOnce()
{
    DBusScreenSaverInhibitor screenSaver;
    QVERIFY(screenSaver.setScreenSaverActive(false));
    QVERIFY(screenSaver.setScreenSaverActive(false));
    // Two requests, but the log grows by one entry; the single switch-on below must then be enough
    // to empty held.
    QCOMPARE(m_service->log().inhibitedBy.size(), m_before.inhibitedBy.size() + 1);
    QVERIFY(screenSaver.setScreenSaverActive(true));
    QVERIFY(m_service->log().held.isEmpty());
}

void DBusScreenSaverTest::switchingOnWithoutHavingSwitchedOffAsksNothing()
{
    DBusScreenSaverInhibitor screenSaver;
    // With nothing to lift the call reports false and sends no UnInhibit.
    QVERIFY(!screenSaver.setScreenSaverActive(true));
    QCOMPARE(m_service->log().lifted.size(), m_before.lifted.size());
}

void DBusScreenSaverTest::anInhibitionStillHeldIsLiftedWhenTheProgramEnds()
{
    {
        // The inner block ends the inhibitor's life while the service still runs; the log is read
        // straight afterwards, so its destructor must have had the cookie lifted by then.
        DBusScreenSaverInhibitor screenSaver;
        QVERIFY(screenSaver.setScreenSaverActive(false));
        QCOMPARE(m_service->log().held.size(), 1);
    }
    QVERIFY(m_service->log().held.isEmpty());
}

void DBusScreenSaverTest::withoutTheServiceNothingHappens()
{
    DBusScreenSaverInhibitor screenSaver(u"org.example.NessunSalvaschermo"_s);
    QVERIFY(!screenSaver.setScreenSaverActive(false));
    QVERIFY(!screenSaver.isInhibiting());
    QVERIFY(!screenSaver.setScreenSaverActive(true));
    QCOMPARE(m_service->log().inhibitedBy.size(), m_before.inhibitedBy.size());
}

QTEST_GUILESS_MAIN(DBusScreenSaverTest)
#include "tst_dbus_screensaver.moc"
