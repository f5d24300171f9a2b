// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/AgentEnvironment.h"
#include "agent/AgentEventQueue.h"
#include "agent/AgentEventSink.h"
#include "agent/AnimatedAgentCharacters.h"
#include "core/ports/Agent.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AnimatedCharacter;
class AnimationClock;

// Favolino's own speaking-character control: it loads character files from one folder and
// raises the events of its characters (Bookmark, RequestComplete, DragComplete, Show) through
// the event loop, one at a time and never from inside one of its own calls. Destroying it
// silences its characters and takes them off the screen; events not yet delivered are dropped.
class AnimatedAgent : public Agent, private AgentEventSink
{
    Q_OBJECT

public:
    explicit AnimatedAgent(QString charactersFolder, QObject* parent = nullptr);
    // For tests and tools: another audio output, clock, random seed or window mode.
    AnimatedAgent(QString charactersFolder, AgentEnvironment environment,
                  QObject* parent = nullptr);
    ~AnimatedAgent() override;

    AgentCharacters& Characters() override { return m_characters; }
    void setStage(QObject* stage, const QList<QObject*>& keepClear) override;

    QString charactersFolder() const { return m_folder; }
    AnimatedCharacter* animatedCharacter(const QString& id) const;
    // True when no event is waiting to be delivered.
    bool eventsDelivered() const { return m_events.isEmpty(); }

private:
    quint64 newRequestId() override;
    void postBookmark(quint64 requestId, qint32 bookmarkId) override;
    void postWord(quint64 requestId, qint32 start, const QString& word) override;
    void postRequestComplete(quint64 requestId) override;
    void postDragComplete(const QString& characterId, int button, int shift,
                          QPoint cursor) override;
    void postShow(const QString& characterId, quint64 requestId, int cause) override;
    void dropEventsOf(const QSet<quint64>& requestIds) override;

    std::unique_ptr<AnimatedCharacter> makeCharacter(const QString& id,
                                                     CharacterDefinition definition);

    QString m_folder;
    AgentEnvironment m_environment;
    std::unique_ptr<AnimationClock> m_ownClock;
    AnimationClock* m_clock = nullptr;
    AgentEventQueue m_events;
    QPointer<QWidget> m_stage;
    QList<QPointer<QWidget>> m_keepClear;
    AnimatedAgentCharacters m_characters;
    quint64 m_lastRequestId = 0;
};
