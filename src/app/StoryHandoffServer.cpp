// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StoryHandoffServer.h"

#include "app/LockFileStartupServices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 5000;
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
    const QString path = QString::fromUtf8(socket->readLine()).chopped(1);
    socket->write(answer.data(), answer.size());
    socket->flush();
    socket->disconnectFromServer();
    if (!path.isEmpty())
        Q_EMIT storyReceived(path);
}

bool StoryHandoffServer::send(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == answer.toByteArray();
}
