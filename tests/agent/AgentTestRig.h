// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ManualAnimationClock.h"
#include "ManualAudioOutput.h"
#include "agent/AnimatedAgent.h"
#include "agent/AnimatedCharacter.h"
#include "core/ports/AgentCharacter.h"
#include "core/ports/AgentCharacters.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

// A real AnimatedAgent on a manual animation clock and a manual loudspeaker, with every event
// it raises written down together with the moment it arrived. step() moves both clocks on by
// the same few milliseconds (waiting, when speech is due, for the synthesizer thread to have
// produced it) and then lets the event loop deliver what is due.
class AgentTestRig
{
public:
    // One event as it was received. The meaning of value depends on kind: the bookmark's number,
    // the request's id, the cause of a Show or the button of a drag. The two times are those of
    // the animation clock and of the loudspeaker.
    struct Event
    {
        QString kind; // "Bookmark", "RequestComplete", "Show", "DragComplete"
        qint64 value = 0;
        qint64 clockMs = 0;
        qint64 heardMs = 0;
    };

    static QString charactersFolder()
    {
        // The build defines the macro as a string literal, which the compiler joins to the path
        // after it.
        return QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters");
    }

    AgentTestRig()
    {
        AgentEnvironment environment;
        // Serves as both the normal and the fallback output. The agent gets ownership; audio just
        // watches the latest one made, and turns null when that is deleted.
        const auto makeOutput = [this] {
            auto output = std::make_unique<ManualAudioOutput>();
            audio = output.get();
            return output;
        };
        environment.audioOutput = makeOutput;
        environment.audioFallback = makeOutput;
        environment.clock = &clock;
        // A fixed seed, so whatever is drawn from it repeats from run to run.
        environment.randomSeed = 11;
        environment.translucentWindows = true;
        agent = std::make_unique<AnimatedAgent>(charactersFolder(), environment);
        // The agent is the context object too, so these connections end with it.
        QObject::connect(agent.get(), &Agent::Bookmark, agent.get(),
                         [this](qint32 id) { record(QStringLiteral("Bookmark"), id); });
        QObject::connect(agent.get(), &Agent::RequestComplete, agent.get(),
                         [this](AgentRequest request) {
                             record(QStringLiteral("RequestComplete"), qint64(request.id()));
                         });
        QObject::connect(agent.get(), &Agent::Show, agent.get(), [this](const QString&, int cause) {
            record(QStringLiteral("Show"), cause);
        });
        QObject::connect(agent.get(), &Agent::DragComplete, agent.get(),
                         [this](const QString&, int button, int, int, int) {
                             record(QStringLiteral("DragComplete"), button);
                         });
    }

    bool load(const QString& file = QStringLiteral("Testina.fav"))
    {
        QString error;
        if (!agent->Characters().Load(QStringLiteral("Testina"), file, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        // step() leaves the loudspeaker alone while this is null, so speech needs a successful
        // load() first.
        character = agent->animatedCharacter(QStringLiteral("Testina"));
        return character != nullptr;
    }

    qint64 heardMs() const
    {
        // 11025 samples at 22050 a second are 500 ms. Zero as long as there is no output.
        return audio ? audio->playedSamples() * 1000 / audio->sampleRate() : 0;
    }

    void deliver()
    {
        // The limit of 1000 passes keeps a test from hanging when events go on arriving. It needs
        // a live agent.
        for (int i = 0; i < 1000 && !agent->eventsDelivered(); ++i)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Moves time on by ms. False when speech was due and the synthesizer produced nothing.
    bool step(int ms = 10, bool deliverEvents = true)
    {
        // advanceMs() can't go past what has been written. Without this wait the sound would stand
        // still while the animation clock ran on, and the result would hang on the synthesizer
        // thread's speed.
        if (character && character->isSpeaking()) {
            const bool ready = QTest::qWaitFor(
                [this] {
                    // The wait runs the event loop, so the speech may end meanwhile; that counts
                    // as ready too.
                    return !character->isSpeaking() ||
                           (audio && audio->writtenSamples() > audio->playedSamples());
                },
                20000);
            if (!ready)
                return false;
            // The sound moves before the clock, so timers that fire in advance() find the new
            // played position.
            if (audio && character->isSpeaking())
                audio->advanceMs(ms);
        }
        clock.advance(ms);
        if (deliverEvents)
            deliver();
        return true;
    }

    // Steps until the condition holds; false after maxMs of simulated time.
    bool runUntil(const std::function<bool()>& condition, qint64 maxMs = 60000)
    {
        // Tested before stepping, so a condition that already holds costs no simulated time.
        for (qint64 elapsed = 0; elapsed <= maxMs; elapsed += 10) {
            if (condition())
                return true;
            if (!step())
                return false;
        }
        // The last step may have made it true.
        return condition();
    }

    bool completed(AgentRequest request) const
    {
        // Looks at delivered events, so a request that has finished but whose event still waits in
        // the queue doesn't count.
        for (const Event& event : events) {
            if (event.kind == QLatin1String("RequestComplete") &&
                event.value == qint64(request.id()))
                return true;
        }
        return false;
    }

    QList<qint64> valuesOf(const QString& kind) const
    {
        // In the order of arrival, with repeats kept.
        QList<qint64> values;
        for (const Event& event : events) {
            if (event.kind == kind)
                values.append(event.value);
        }
        return values;
    }

    const Event* find(const QString& kind, qint64 value) const
    {
        // The pointer leads into the list, so use it before further events are appended.
        for (const Event& event : events) {
            if (event.kind == kind && event.value == value)
                return &event;
        }
        return nullptr;
    }

    // Stands before agent so that it is destroyed after it: a timer takes itself off the clock's
    // list in its destructor.
    ManualAnimationClock clock;
    QPointer<ManualAudioOutput> audio;
    std::unique_ptr<AnimatedAgent> agent;
    AnimatedCharacter* character = nullptr;
    QList<Event> events;
    // Optional hook, run from inside the delivery of an event.
    std::function<void(const Event&)> onEvent;

private:
    void record(const QString& kind, qint64 value)
    {
        // Both times are taken on arrival, not when the agent queued the event. The hook comes
        // after the append, so it finds its own event in the list.
        events.append({kind, value, clock.nowMs(), heardMs()});
        if (onEvent)
            onEvent(events.constLast());
    }
};
