// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechSynthesis.h"
#include "agent/speech/SynthesizedUtterance.h"
#include "core/reading/SpeechPace.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Synthesizes the utterances of one SpeechOutput on a worker thread of its own, strictly in
// the order they were queued, while at most lookAheadSamples of sound wait unheard: the thread
// then sleeps until the player catches up, so a long batch never sits in memory whole. The
// player (on the GUI thread) takes an utterance when its turn comes, copies its samples and
// events as they appear, reports how far it has been heard and releases it at the end.
// clear() drops everything at once; the synthesis in progress stops within one chunk.
class SpeechSynthesisQueue
{
public:
    using Utterance = std::shared_ptr<SynthesizedUtterance>;

    // onProgress is called on the worker thread when new sound appears for a player that
    // found none, or when an utterance's synthesis ends.
    SpeechSynthesisQueue(SpeechSynthesis synthesis, qint64 lookAheadSamples,
                         std::function<void()> onProgress);
    ~SpeechSynthesisQueue();
    SpeechSynthesisQueue(const SpeechSynthesisQueue&) = delete;
    SpeechSynthesisQueue& operator=(const SpeechSynthesisQueue&) = delete;

    void enqueue(quint64 id, const QString& text, const VoiceSettings& voice);
    // Every utterance not yet playing is spoken at this pace: those already synthesized ahead
    // are synthesized again. The one playing keeps the pace it started with.
    void setPace(const SpeechPace& pace);
    // The utterance id, now playing; utterances queued before it are dropped (their turn has
    // passed). Null when id was never queued.
    Utterance take(quint64 id);
    // The queued utterance id, to be written out behind the one playing before its turn comes;
    // it stays queued (take() still finds it) but keeps the pace it was synthesized at, since its
    // first samples may already be on their way. Null when id is not queued.
    Utterance reserve(quint64 id);
    // The playing utterance is over (heard to the end, or cut).
    void release(const Utterance& utterance);
    void clear();

    // Copies up to maxCount samples from position from; returns how many.
    qsizetype copySamples(const Utterance& utterance, qint64 from, qsizetype maxCount,
                          QList<qint16>* out);
    void copyEvents(const Utterance& utterance, qsizetype marksFrom, qsizetype wordsFrom,
                    QList<SpeechMark>* marks, QList<SpeechWord>* words) const;
    // Total length when synthesis has ended, else -1.
    qint64 finalLength(const Utterance& utterance) const;
    // The listener has heard up to position; sound more than a second behind it is freed.
    void notePlayed(const Utterance& utterance, qint64 position);
    // Root mean square of the window samples before position, 0..32768.
    double loudness(const Utterance& utterance, qint64 position, qint64 window) const;

private:
    void run();
    Utterance nextJobLocked();
    qint64 unheardSamplesLocked() const;
    bool stillWantedLocked(const SynthesizedUtterance& job) const;
    VoiceSettings pacedLocked(const VoiceSettings& voice) const;

    const SpeechSynthesis m_synthesis;
    const qint64 m_lookAheadSamples;
    const std::function<void()> m_onProgress;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Utterance> m_pending;
    Utterance m_playing;
    quint64 m_generation = 0;
    SpeechPace m_pace;
    bool m_playerWaiting = false;
    bool m_quit = false;
    std::thread m_thread;
};
