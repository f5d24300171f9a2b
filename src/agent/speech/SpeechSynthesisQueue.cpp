// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SpeechSynthesisQueue.h"

#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/PacedVoice.h"

#include <algorithm>
#include <cmath>

namespace {

// Heard sound kept in memory behind the listener (for the mouth and for carrying on with
// another output after a failure).
constexpr qint64 keptBehindSamples = EspeakSynthesizer::sampleRate;
// Freed only in steps of this size, so the memory moves rarely.
constexpr qint64 releaseStepSamples = 10 * EspeakSynthesizer::sampleRate;

} // namespace

// The worker thread starts here and sleeps in run() until something is enqueued. onProgress is
// called on that thread with m_lock released, so it has to hand over to its owner's thread itself,
// as SpeechOutput does with a queued call.
SpeechSynthesisQueue::SpeechSynthesisQueue(SpeechSynthesis synthesis, qint64 lookAheadSamples,
                                           std::function<void()> onProgress)
    : m_synthesis(std::move(synthesis)), m_lookAheadSamples(lookAheadSamples),
      m_onProgress(std::move(onProgress)), m_thread([this] { run(); })
{}

SpeechSynthesisQueue::~SpeechSynthesisQueue()
{
    {
        // Set under the lock, or the worker could check its condition, miss the wake-up and sleep
        // on while join() waits for it.
        const std::lock_guard lock(m_lock);
        m_quit = true;
        ++m_generation;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SpeechSynthesisQueue::enqueue(quint64 id, const QString& text, const VoiceSettings& voice)
{
    auto utterance = std::make_shared<SynthesizedUtterance>();
    utterance->id = id;
    utterance->text = text;
    utterance->voice = voice;
    {
        const std::lock_guard lock(m_lock);
        // Stamped under the same lock clear() uses, so an utterance belongs clearly to the time
        // before or after a clear().
        utterance->generation = m_generation;
        m_pending.push_back(std::move(utterance));
    }
    m_wake.notify_all();
}

void SpeechSynthesisQueue::setPace(const SpeechPace& pace)
{
    {
        const std::lock_guard lock(m_lock);
        if (pace == m_pace)
            return;
        m_pace = pace;
        for (Utterance& utterance : m_pending) {
            // Jobs not yet started need nothing, as run() reads the pace when it starts them. A
            // reserved one keeps its old pace, because its first samples may already be in the
            // output stream.
            if (!utterance->started || utterance->reserved)
                continue;
            // A fresh copy waits for the synthesis thread; the old one stops where it is.
            auto again = std::make_shared<SynthesizedUtterance>();
            again->id = utterance->id;
            again->text = utterance->text;
            again->voice = utterance->voice;
            again->generation = utterance->generation;
            utterance->dropped = true;
            // Replaced in place, so the order of the queue stays. The worker still holds the old
            // object through its own shared pointer and gives it up at its next check.
            utterance = std::move(again);
        }
    }
    m_wake.notify_all();
}

// Taking an utterance skips whatever was queued before it: with 4, 5 and 6 pending, take(5) drops
// 4, makes 5 the playing one and leaves 6. An unknown id returns null and changes nothing.
SpeechSynthesisQueue::Utterance SpeechSynthesisQueue::take(quint64 id)
{
    Utterance taken;
    {
        const std::lock_guard lock(m_lock);
        const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                        [id](const Utterance& u) { return u->id == id; });
        if (found == m_pending.end())
            return {};
        for (auto it = m_pending.begin(); it != found; ++it)
            (*it)->dropped = true;
        if (m_playing)
            m_playing->dropped = true;
        taken = *found;
        m_pending.erase(m_pending.begin(), found + 1);
        m_playing = taken;
    }
    m_wake.notify_all();
    return taken;
}

// The utterance stays in the pending list, so a later take() still finds it; the flag only keeps
// setPace() from swapping it for a new copy.
SpeechSynthesisQueue::Utterance SpeechSynthesisQueue::reserve(quint64 id)
{
    const std::lock_guard lock(m_lock);
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [id](const Utterance& u) { return u->id == id; });
    if (found == m_pending.end())
        return {};
    (*found)->reserved = true;
    return *found;
}

void SpeechSynthesisQueue::release(const Utterance& utterance)
{
    {
        const std::lock_guard lock(m_lock);
        utterance->dropped = true;
        // The caller may release an utterance that is no longer the playing one, and that must not
        // clear its successor.
        if (m_playing == utterance)
            m_playing.reset();
    }
    m_wake.notify_all();
}

void SpeechSynthesisQueue::clear()
{
    {
        const std::lock_guard lock(m_lock);
        ++m_generation;
        for (const Utterance& utterance : m_pending)
            utterance->dropped = true;
        m_pending.clear();
        if (m_playing)
            m_playing->dropped = true;
        m_playing.reset();
        m_playerWaiting = false;
    }
    m_wake.notify_all();
}

qsizetype SpeechSynthesisQueue::copySamples(const Utterance& utterance, qint64 from,
                                            qsizetype maxCount, QList<qint16>* out)
{
    const std::lock_guard lock(m_lock);
    const qint64 begin = std::max(from, utterance->base);
    const qint64 count = std::clamp<qint64>(utterance->synthesizedEnd() - begin, 0, maxCount);
    out->clear();
    if (count > 0) {
        // Positions count from the utterance's start, while the array starts at base: with base
        // 1000, position 1200 is index 200.
        const qint16* first = utterance->samples.constData() + (begin - utterance->base);
        *out = QList<qint16>(first, first + count);
    } else if (!utterance->done) {
        // Noted under the same lock as the empty result, so no chunk can slip in between; the next
        // one triggers onProgress.
        m_playerWaiting = true;
    }
    return count;
}

void SpeechSynthesisQueue::copyEvents(const Utterance& utterance, qsizetype marksFrom,
                                      qsizetype wordsFrom, QList<SpeechMark>* marks,
                                      QList<SpeechWord>* words) const
{
    const std::lock_guard lock(m_lock);
    *marks = utterance->marks.mid(marksFrom);
    *words = utterance->words.mid(wordsFrom);
}

// The length is -1 until the synthesis call has returned, because further chunks could still move
// the end.
qint64 SpeechSynthesisQueue::finalLength(const Utterance& utterance) const
{
    const std::lock_guard lock(m_lock);
    return utterance->done ? utterance->synthesizedEnd() : -1;
}

void SpeechSynthesisQueue::notePlayed(const Utterance& utterance, qint64 position)
{
    bool moved = false;
    {
        const std::lock_guard lock(m_lock);
        moved = position > utterance->played;
        utterance->played = std::max(utterance->played, position);
        // With 11 seconds heard and base 0, 10 seconds are releasable: they are removed, base
        // moves up to 10 seconds and the last second stays.
        const qint64 releasable = utterance->played - keptBehindSamples - utterance->base;
        if (releasable >= releaseStepSamples) {
            utterance->samples.remove(0, releasable);
            utterance->base += releasable;
        }
    }
    // The worker may be asleep because it is too far ahead; progress of the listener makes room.
    if (moved)
        m_wake.notify_all();
}

double SpeechSynthesisQueue::loudness(const Utterance& utterance, qint64 position,
                                      qint64 window) const
{
    const std::lock_guard lock(m_lock);
    const qint64 end = std::min(position, utterance->synthesizedEnd());
    // Near the start the window shrinks: position 300 with window 480 and base 0 averages 300
    // samples, not 480.
    const qint64 begin = std::max(end - window, utterance->base);
    if (end <= begin)
        return 0.0;
    double sum = 0.0;
    for (qint64 i = begin; i < end; ++i) {
        const double sample = utterance->samples.at(i - utterance->base);
        sum += sample * sample;
    }
    return std::sqrt(sum / double(end - begin));
}

void SpeechSynthesisQueue::run()
{
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [this] { return m_quit || nextJobLocked(); });
        if (m_quit)
            return;
        const Utterance job = nextJobLocked();
        // Marked in the same locked stretch that reads the pace, so a setPace() coming later sees
        // that this job needs a fresh copy.
        job->started = true;
        const VoiceSettings voice = pacedLocked(job->voice);
        // Synthesis runs unlocked: the chunk handler takes m_lock itself, and the player must be
        // able to copy samples meanwhile.
        lock.unlock();

        m_synthesis(job->text, voice,
                    [this, &job](const qint16* samples, qsizetype count,
                                 const QList<SpeechMark>& marks, const QList<SpeechWord>& words) {
                        std::unique_lock chunkLock(m_lock);
                        if (!stillWantedLocked(*job))
                            return false;
                        job->samples.append(QList<qint16>(samples, samples + count));
                        job->marks += marks;
                        job->words += words;
                        const bool wakePlayer = std::exchange(m_playerWaiting, false);
                        if (wakePlayer) {
                            // Unlocked so that onProgress may call back into the queue. The job
                            // can be dropped in that gap, which is why it is checked again below.
                            chunkLock.unlock();
                            m_onProgress();
                            chunkLock.lock();
                        }
                        // Holding back inside the handler pauses the synthesis itself. It goes on
                        // once enough has been heard, or returns false when the job is no longer
                        // wanted.
                        m_wake.wait(chunkLock, [this, &job] {
                            return !stillWantedLocked(*job) ||
                                   unheardSamplesLocked() <= m_lookAheadSamples;
                        });
                        return stillWantedLocked(*job);
                    });

        lock.lock();
        // Set however the synthesis ended, its result being ignored, so a player waiting for the
        // end gets a final length even from a job that broke off.
        job->done = true;
        m_playerWaiting = false;
        lock.unlock();
        m_onProgress();
        lock.lock();
    }
}

SpeechSynthesisQueue::Utterance SpeechSynthesisQueue::nextJobLocked()
{
    // What the listener is waiting for goes before anything pending.
    if (m_playing && !m_playing->started)
        return m_playing;
    for (const Utterance& utterance : m_pending) {
        if (!utterance->started)
            return utterance;
    }
    return {};
}

qint64 SpeechSynthesisQueue::unheardSamplesLocked() const
{
    qint64 unheard = 0;
    // The heard position can pass the last sample, since silence follows in the stream; the excess
    // must not offset pending sound. With 50 seconds made and 20 heard, plus 25 pending, 55 are
    // unheard.
    if (m_playing)
        unheard += std::max<qint64>(m_playing->synthesizedEnd() - m_playing->played, 0);
    for (const Utterance& utterance : m_pending)
        unheard += utterance->synthesizedEnd();
    return unheard;
}

bool SpeechSynthesisQueue::stillWantedLocked(const SynthesizedUtterance& job) const
{
    return !m_quit && !job.dropped && job.generation == m_generation;
}

VoiceSettings SpeechSynthesisQueue::pacedLocked(const VoiceSettings& voice) const
{
    return PacedVoice(voice, m_pace);
}
