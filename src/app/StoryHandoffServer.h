// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

// The running copy's ear for stories opened while it runs: a local socket in the user's runtime
// folder, beside the lock that keeps the program to one copy. A second copy started with a story
// sends the story's full path as one line (the file name's bytes percent-encoded, so that any
// name, line breaks included, arrives intact) and waits for the answer "ok" before it ends; the
// running copy answers as soon as it has the line and then announces the story, or keeps it
// until deliver() when the window is not ready yet. What to do with the story is left to the
// window.
class StoryHandoffServer : public QObject
{
    Q_OBJECT

public:
    explicit StoryHandoffServer(QObject* parent = nullptr);

    // Starts listening. Only the copy that holds the lock may call it: a socket left behind by a
    // copy that died is removed first. False when the socket could not be made; second copies
    // then show their usual message.
    bool listen();

    // The second copy's side: true when the running copy has taken the story at path (made
    // absolute here). Waits a few seconds at most for a copy that does not answer.
    static bool send(const QString& path);

    // The socket's full path.
    static QString socketPath();

    // From now on stories are announced as they come, those kept so far first.
    void deliver();

Q_SIGNALS:
    void storyReceived(const QString& path);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    void announce(const QString& path);

    QLocalServer m_server;
    bool m_delivering = false;
    QStringList m_waiting;
};
