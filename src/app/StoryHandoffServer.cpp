// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StoryHandoffServer.h"

#include "app/LockFileStartupServices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 5000;
constexpr unsigned long retryPauseMs = 50;
constexpr qsizetype maximumWaiting = 16;
// A path longer than this is no path: the connection is dropped.
constexpr qint64 longestLine = 64 * 1024;
constexpr QByteArrayView answer = "ok\n";

} // namespace

StoryHandoffServer::StoryHandoffServer(QObject* parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &StoryHandoffServer::accept);
}

QString StoryHandoffServer::socketPath()
{
    return QDir(LockFileStartupServices::runtimeFolder()).filePath(u"favolino.socket"_s);
}

bool StoryHandoffServer::listen()
{
    QLocalServer::removeServer(socketPath());
    return m_server.listen(socketPath());
}

void StoryHandoffServer::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void StoryHandoffServer::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > longestLine)
            socket->abort();
        return;
    }
    const QString path =
        QFile::decodeName(QByteArray::fromPercentEncoding(socket->readLine().chopped(1)));
    socket->write(answer.data(), answer.size());
    socket->flush();
    socket->disconnectFromServer();
    if (!path.isEmpty())
        announce(path);
}

void StoryHandoffServer::announce(const QString& path)
{
    if (!m_delivering) {
        // A few are plenty: a flood of second copies must not grow the list without end.
        if (m_waiting.size() < maximumWaiting)
            m_waiting.append(path);
        return;
    }
    Q_EMIT storyReceived(path);
}

void StoryHandoffServer::deliver()
{
    m_delivering = true;
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString& path : waiting)
        Q_EMIT storyReceived(path);
}

bool StoryHandoffServer::send(const QString& path)
{
    QLocalSocket socket;
    // The running copy opens its socket in the same moment it takes the lock: a copy that sees
    // the lock may be a moment early, and tries again for a little while.
    const QDeadlineTimer connecting(connectTimeoutMs);
    for (;;) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(connecting.remainingTime())))
            break;
        if (connecting.hasExpired())
            return false;
        QThread::msleep(retryPauseMs);
    }
    socket.write(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/") +
                 '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == answer.toByteArray();
}
