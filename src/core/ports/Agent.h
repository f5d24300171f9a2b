// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/AgentRequest.h"

#include <QList>
#include <QObject>
#include <QString>

class AgentCharacters;

// The speaking-character control: it loads characters and raises their events.
// Events are delivered on the GUI thread through the event loop, one at a time, and never
// from inside one of the character's own calls. Destroying the Agent removes its characters
// from the screen and stops their speech.
class Agent : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Agent() override = default;

    virtual AgentCharacters& Characters() = 0;

    // Where the characters stand: a widget of the program's window. Their windows then belong
    // to that window (above it, never above other programs, never in a task bar), follow the
    // stage when the window or its layout moves it (unless the user has dragged the character
    // elsewhere), and the balloon keeps clear of the window's title bar and of the widgets of
    // keepClear. Characters loaded later stand there too. Without a stage they stand alone.
    virtual void setStage(QObject* stage, const QList<QObject*>& keepClear)
    {
        Q_UNUSED(stage);
        Q_UNUSED(keepClear);
    }

Q_SIGNALS:
    // Speech reached the tag \Mrk=bookmarkId\ (the moment its audio is heard).
    void Bookmark(qint32 bookmarkId);
    // The audio of a word starts being heard: word stands at [start, start + its length) of the
    // text being spoken, tags removed (a sentence of the script as written).
    void Word(qint32 start, const QString& word);
    // A queued request has finished (for speech: its last sample has been played).
    void RequestComplete(AgentRequest request);
    // The user dropped the character after dragging it; x, y are screen pixels.
    void DragComplete(const QString& characterId, int button, int shift, int x, int y);
    // The character became visible (cause: 1 shown by the user, 2 by the program).
    void Show(const QString& characterId, int cause);
};
