// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/AnimatedAgent.h"

#include "agent/AnimatedCharacter.h"
#include "agent/animation/SystemAnimationClock.h"

// Builds characters on demand and turns what they report into Qt signals. A load calls back into
// makeCharacter, which gives the new character this object as its event sink, together with the
// shared environment and clock. The post methods don't emit directly: they wrap each signal in a
// closure and put it on the event queue, tagged with its request id, so that dropEventsOf can
// withdraw it until it is delivered.
AnimatedAgent::AnimatedAgent(QString charactersFolder, QObject* parent)
    : AnimatedAgent(std::move(charactersFolder), AgentEnvironment{}, parent)
{}

AnimatedAgent::AnimatedAgent(QString charactersFolder, AgentEnvironment environment,
                             QObject* parent)
    : Agent(parent), m_folder(std::move(charactersFolder)), m_environment(std::move(environment)),
      m_characters(m_folder, [this](const QString& id, CharacterDefinition definition) {
          return makeCharacter(id, std::move(definition));
      })
{
    qRegisterMetaType<AgentRequest>();
    // The maker dereferences m_clock, so it must be set before the first load; a clock is owned
    // here only when the environment supplies none.
    if (m_environment.clock) {
        m_clock = m_environment.clock;
    } else {
        m_ownClock = std::make_unique<SystemAnimationClock>();
        m_clock = m_ownClock.get();
    }
}

AnimatedAgent::~AnimatedAgent()
{
    // Characters hold references to this sink and to the clock, so they go while both still exist.
    m_characters.clear();
}

// Applies to characters made from now on; those already loaded keep their stage. Objects that are
// not widgets are skipped, and a stage that is not a widget counts as none.
void AnimatedAgent::setStage(QObject* stage, const QList<QObject*>& keepClear)
{
    m_stage = qobject_cast<QWidget*>(stage);
    m_keepClear.clear();
    for (QObject* object : keepClear) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            m_keepClear.append(widget);
    }
}

AnimatedCharacter* AnimatedAgent::animatedCharacter(const QString& id) const
{
    return m_characters.animatedCharacter(id);
}

std::unique_ptr<AnimatedCharacter> AnimatedAgent::makeCharacter(const QString& id,
                                                                CharacterDefinition definition)
{
    AgentEventSink& sink = *this;
    auto character = std::make_unique<AnimatedCharacter>(id, std::move(definition), sink,
                                                         m_environment, *m_clock);
    if (m_stage)
        character->standOn(m_stage, m_keepClear);
    return character;
}

quint64 AnimatedAgent::newRequestId()
{
    // The first id is 1, which leaves 0 free for events that belong to no request.
    return ++m_lastRequestId;
}

void AnimatedAgent::postBookmark(quint64 requestId, qint32 bookmarkId)
{
    m_events.post(requestId, [this, bookmarkId] { Q_EMIT Bookmark(bookmarkId); });
}

void AnimatedAgent::postWord(quint64 requestId, qint32 start, const QString& word)
{
    m_events.post(requestId, [this, start, word] { Q_EMIT Word(start, word); });
}

void AnimatedAgent::postRequestComplete(quint64 requestId)
{
    m_events.post(requestId,
                  [this, requestId] { Q_EMIT RequestComplete(AgentRequest(requestId)); });
}

void AnimatedAgent::postDragComplete(const QString& characterId, int button, int shift,
                                     QPoint cursor)
{
    // Posted under id 0 because a drag comes from the user, so dropping requests doesn't withdraw
    // it.
    m_events.post(0, [this, characterId, button, shift, cursor] {
        Q_EMIT DragComplete(characterId, button, shift, cursor.x(), cursor.y());
    });
}

void AnimatedAgent::postShow(const QString& characterId, quint64 requestId, int cause)
{
    // Shown is shown: a StopAll after the window appeared does not take the event back.
    Q_UNUSED(requestId);
    m_events.post(0, [this, characterId, cause] { Q_EMIT Show(characterId, cause); });
}

void AnimatedAgent::dropEventsOf(const QSet<quint64>& requestIds)
{
    m_events.withdraw(requestIds);
}
