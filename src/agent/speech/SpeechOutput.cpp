// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SpeechOutput.h"

#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/QtAudioOutput.h"
#include "agent/speech/SilentAudioOutput.h"
#include "agent/speech/SpeechSynthesisQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int sampleRate = EspeakSynthesizer::sampleRate;
// Samples handed to the output at a time.
constexpr qsizetype feedChunkSamples = sampleRate / 10;
// The output is topped up at least this often while speaking.
constexpr int feedIntervalMs = 20;
// Silence written ahead of what is heard once the sound written so far has run out: more than
// the output's buffer (QtAudioOutput), which a sound server may want full before it starts.
constexpr qint64 silenceAheadSamples = sampleRate / 2;
// The mouth follows the loudness of this much sound around what is heard.
constexpr qint64 mouthWindowSamples = sampleRate * 30 / 1000;
// Loudness (root mean square) at which the mouth is fully open.
constexpr double fullMouthLoudness = 5000.0;

} // namespace

// An utterance this output is making heard, or writing out behind the one heard.
struct PlayingUtterance
{
    quint64 id = 0;
    SpeechSynthesisQueue::Utterance utterance; // null when the id was never queued
    bool inStream = false;                     // some of it has been written to the open stream
    qint64 streamOffset = 0; // stream position of the utterance's first sample, when inStream
    qint64 written = 0;      // utterance samples handed to the output
    qint64 heard = 0;
    qint64 length = -1; // known once synthesis has ended
    QList<SpeechMark> marks;
    QList<SpeechWord> words;
    qsizetype nextMark = 0;
    qsizetype nextWord = 0;

    // Nothing of it is in the stream: it starts from its beginning wherever it is written next.
    void unwrite()
    {
        inStream = false;
        written = 0;
    }
};

SpeechOutput::SpeechOutput(QObject* parent)
    : SpeechOutput([] { return std::make_unique<QtAudioOutput>(); },
                   [] { return std::make_unique<SilentAudioOutput>(); }, {}, parent)
{}

SpeechOutput::SpeechOutput(AudioOutputFactory output, AudioOutputFactory fallback,
                           SpeechSynthesis synthesis, QObject* parent)
    : QObject(parent), m_makeOutput(std::move(output)), m_makeFallback(std::move(fallback))
{
    m_serviceTimer.setSingleShot(true);
    m_serviceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_serviceTimer, &QTimer::timeout, this, &SpeechOutput::service);
    m_queue = std::make_unique<SpeechSynthesisQueue>(
        synthesis ? std::move(synthesis) : espeakSynthesis(), qint64(lookAheadSeconds) * sampleRate,
        [this] { QMetaObject::invokeMethod(this, &SpeechOutput::service, Qt::QueuedConnection); });
}

SpeechOutput::~SpeechOutput()
{
    m_queue.reset(); // joins the synthesis thread before anything it calls back goes away
    if (m_output)
        m_output->stop();
}

SpeechSynthesis SpeechOutput::espeakSynthesis()
{
    return [](const QString& taggedText, const VoiceSettings& voice,
              const EspeakSynthesizer::ChunkHandler& handler) {
        EspeakSynthesizer synthesizer; // shares the one library; cheap to make
        return synthesizer.synthesize(taggedText, voice, handler);
    };
}

void SpeechOutput::enqueue(quint64 utteranceId, const QString& taggedText,
                           const VoiceSettings& voice)
{
    m_queue->enqueue(utteranceId, taggedText, voice);
}

void SpeechOutput::setPace(const SpeechPace& pace)
{
    m_queue->setPace(pace);
}

void SpeechOutput::play(quint64 utteranceId)
{
    std::unique_ptr<PlayingUtterance> next;
    if (m_following && m_following->id == utteranceId)
        next = std::move(m_following);
    // Sound already written that must not be heard: the rest of an utterance cut short, or one
    // written out behind it that is not the one wanted now.
    const bool cut = m_playing || (m_following && m_following->inStream);
    const bool otherDevice = m_streamOpen && !m_output->isOnDefaultDevice();
    dropCurrent(cut || otherDevice);
    if (!next) {
        next = std::make_unique<PlayingUtterance>();
        next->id = utteranceId;
    } else if (!m_streamOpen) {
        next->unwrite();
    }
    m_playing = std::move(next);
    m_playing->utterance = m_queue->take(utteranceId);
    if (m_playing->utterance && ensureStream())
        feed();
    // Events, even those due at once, come from the event loop, never from inside play().
    m_serviceTimer.start(0);
}

void SpeechOutput::setFollowing(quint64 utteranceId)
{
    if (m_following && m_following->id == utteranceId)
        return;
    if (m_following && m_following->inStream)
        return; // already on its way to the listener; play() cuts it if it is not wanted
    m_following.reset();
    if (utteranceId == 0)
        return;
    m_following = std::make_unique<PlayingUtterance>();
    m_following->id = utteranceId;
    if (m_playing)
        feed();
}

void SpeechOutput::stopAll()
{
    dropCurrent(true);
    m_queue->clear();
}

double SpeechOutput::mouthOpening() const
{
    if (!m_playing || !m_playing->utterance || !m_output || !m_playing->inStream)
        return 0.0;
    const qint64 heard = m_output->playedSamples() - m_playing->streamOffset;
    const double loudness =
        m_queue->loudness(m_playing->utterance, heard + mouthWindowSamples / 2, mouthWindowSamples);
    return std::clamp(loudness / fullMouthLoudness, 0.0, 1.0);
}

bool SpeechOutput::isSpeaking() const
{
    return m_playing != nullptr;
}

void SpeechOutput::service()
{
    if (!m_playing) {
        serviceIdleStream();
        return;
    }
    if (!m_playing->utterance) {
        const quint64 id = m_playing->id;
        m_playing.reset();
        Q_EMIT finished(id);
        return;
    }
    PlayingUtterance& playing = *m_playing;
    if (m_output && m_streamOpen && playing.inStream)
        playing.heard = std::max(playing.heard, m_output->playedSamples() - playing.streamOffset);
    m_queue->notePlayed(playing.utterance, playing.heard);

    QList<SpeechMark> newMarks;
    QList<SpeechWord> newWords;
    m_queue->copyEvents(playing.utterance, playing.marks.size(), playing.words.size(), &newMarks,
                        &newWords);
    playing.marks += newMarks;
    playing.words += newWords;
    playing.length = m_queue->finalLength(playing.utterance);

    if (!deliverDueEvents())
        return; // a receiver stopped or replaced this utterance
    if (playing.length >= 0 && playing.heard >= playing.length &&
        playing.nextMark == playing.marks.size()) {
        finishCurrent();
        return;
    }
    feed();
    scheduleNextService();
}

bool SpeechOutput::deliverDueEvents()
{
    const quint64 generation = m_generation;
    while (m_playing && generation == m_generation) {
        PlayingUtterance& playing = *m_playing;
        const qint64 end =
            playing.length >= 0 ? playing.length : std::numeric_limits<qint64>::max();
        const bool markLeft = playing.nextMark < playing.marks.size();
        const bool wordLeft = playing.nextWord < playing.words.size();
        const qint64 markAt =
            markLeft ? std::min(playing.marks.at(playing.nextMark).sample, end) : -1;
        const qint64 wordAt = wordLeft ? playing.words.at(playing.nextWord).sample : -1;
        if (markLeft && markAt <= playing.heard && (!wordLeft || markAt <= wordAt)) {
            const qint32 bookmark = playing.marks.at(playing.nextMark++).bookmarkId;
            Q_EMIT bookmarkReached(playing.id, bookmark);
        } else if (wordLeft && wordAt <= playing.heard) {
            const SpeechWord word = playing.words.at(playing.nextWord++);
            if (word.sample < end || end == std::numeric_limits<qint64>::max())
                Q_EMIT wordReached(playing.id, word.start, word.length);
        } else {
            return true;
        }
    }
    return false;
}

// Between utterances the stream goes on with silence, so that the next one (a remark after an
// animation, the next reading) starts without a new stream; once that silence has all been
// heard nobody is speaking, and the stream is closed.
void SpeechOutput::serviceIdleStream()
{
    if (!m_streamOpen)
        return;
    feed();
    const qint64 lingerSamples = qint64(lingerMs) * sampleRate / 1000;
    if (m_streamWritten >= m_soundEnd + lingerSamples &&
        m_output->playedSamples() >= m_streamWritten) {
        closeStream();
        return;
    }
    m_serviceTimer.start(feedIntervalMs);
}

void SpeechOutput::feed()
{
    if (!m_output || !m_streamOpen)
        return;
    if (m_playing && m_playing->utterance && !writeUtterance(*m_playing))
        return;
    if (m_playing && m_following && !writeFollowing())
        return;
    writeSilence();
}

bool SpeechOutput::writeUtterance(PlayingUtterance& utterance)
{
    if (!utterance.inStream) {
        utterance.inStream = true;
        utterance.streamOffset = m_streamWritten - utterance.written;
    }
    QList<qint16> chunk;
    while (true) {
        const qsizetype count =
            m_queue->copySamples(utterance.utterance, utterance.written, feedChunkSamples, &chunk);
        if (count == 0)
            break;
        const qint64 taken = m_output->write(chunk.constData(), count);
        utterance.written += taken;
        m_streamWritten += taken;
        m_soundEnd = m_streamWritten;
        if (taken < count)
            return false;
    }
    const qint64 length = m_queue->finalLength(utterance.utterance);
    return length >= 0 && utterance.written >= length;
}

bool SpeechOutput::writeFollowing()
{
    PlayingUtterance& following = *m_following;
    if (!following.utterance) {
        following.utterance = m_queue->reserve(following.id);
        if (!following.utterance) {
            m_following.reset(); // never queued: nothing follows after all
            return true;
        }
    }
    return writeUtterance(following);
}

// Silence goes only a little ahead of what is heard: enough for the sink to start on a short
// utterance and for its clock to run past the last sample, and little enough that an utterance
// played next, not written out behind, is not held up by much silence queued before it.
void SpeechOutput::writeSilence()
{
    const qint64 lingerSamples = qint64(lingerMs) * sampleRate / 1000;
    const qint64 played = m_output->playedSamples();
    const qint64 limit =
        std::min(m_soundEnd + lingerSamples, std::max(m_soundEnd, played) + silenceAheadSamples);
    const QList<qint16> silence(feedChunkSamples, 0);
    while (m_streamWritten < limit) {
        const qint64 taken = m_output->write(
            silence.constData(), std::min<qint64>(limit - m_streamWritten, silence.size()));
        m_streamWritten += taken;
        if (taken == 0)
            return;
    }
}

void SpeechOutput::scheduleNextService()
{
    const PlayingUtterance& playing = *m_playing;
    qint64 nextDue = std::numeric_limits<qint64>::max();
    if (playing.nextMark < playing.marks.size())
        nextDue = std::min(nextDue, playing.marks.at(playing.nextMark).sample);
    if (playing.nextWord < playing.words.size())
        nextDue = std::min(nextDue, playing.words.at(playing.nextWord).sample);
    if (playing.length >= 0)
        nextDue = std::min(nextDue, playing.length);
    int waitMs = feedIntervalMs;
    if (nextDue != std::numeric_limits<qint64>::max()) {
        const qint64 dueMs = ((nextDue - playing.heard) * 1000 + sampleRate - 1) / sampleRate;
        waitMs = int(std::clamp<qint64>(dueMs, 1, feedIntervalMs));
    }
    m_serviceTimer.start(waitMs);
}

bool SpeechOutput::ensureStream()
{
    // The sound server may be back (restarted, or started after the program): each new
    // utterance on the silent clock tries it again, so the voice is heard from the next
    // sentence on.
    if (m_usingFallback && returnToSound())
        return true;
    if (m_streamOpen)
        return true;
    if (!m_output)
        setOutput(m_usingFallback ? m_makeFallback() : m_makeOutput());
    if (m_output->start(sampleRate)) {
        openedStream();
        return true;
    }
    if (m_usingFallback)
        return false;
    switchToFallback();
    return m_streamOpen;
}

bool SpeechOutput::returnToSound()
{
    std::unique_ptr<AudioOutput> output = m_makeOutput();
    if (!output || !output->start(sampleRate))
        return false;
    m_usingFallback = false;
    setOutput(std::move(output));
    openedStream();
    if (m_playing)
        m_playing->unwrite();
    if (m_following)
        m_following->unwrite();
    return true;
}

void SpeechOutput::switchToFallback()
{
    if (m_usingFallback && m_output)
        return;
    m_usingFallback = true;
    if (m_output)
        m_output->stop();
    setOutput(m_makeFallback());
    if (m_following)
        m_following->unwrite();
    if (!m_playing || !m_playing->utterance)
        return;
    if (!m_output->start(sampleRate))
        return;
    openedStream();
    // Carry on from what has been heard: the new stream's start is that point of the utterance.
    PlayingUtterance& playing = *m_playing;
    playing.inStream = true;
    playing.streamOffset = -playing.heard;
    playing.written = playing.heard;
    feed();
}

void SpeechOutput::setOutput(std::unique_ptr<AudioOutput> output)
{
    if (m_output) {
        // It may be the sender of the signal being handled: let the event loop delete it.
        m_output->disconnect(this);
        m_output->stop();
        m_output.release()->deleteLater();
    }
    m_streamOpen = false;
    m_output = std::move(output);
    if (!m_output)
        return;
    connect(m_output.get(), &AudioOutput::failed, this, &SpeechOutput::switchToFallback);
    connect(m_output.get(), &AudioOutput::advanced, this, &SpeechOutput::service);
}

void SpeechOutput::openedStream()
{
    m_streamOpen = true;
    m_streamWritten = 0;
    m_soundEnd = 0;
}

void SpeechOutput::closeStream()
{
    if (m_output)
        m_output->stop();
    m_streamOpen = false;
    m_streamWritten = 0;
    m_soundEnd = 0;
}

void SpeechOutput::finishCurrent()
{
    const quint64 id = m_playing->id;
    ++m_generation;
    m_serviceTimer.stop();
    m_queue->release(m_playing->utterance);
    m_playing.reset();
    Q_EMIT finished(id);
    // Nothing was played in its place: the stream goes on with silence for a while.
    if (!m_playing)
        m_serviceTimer.start(0);
}

void SpeechOutput::dropCurrent(bool cut)
{
    ++m_generation;
    m_serviceTimer.stop();
    if (m_playing && m_playing->utterance)
        m_queue->release(m_playing->utterance);
    m_playing.reset();
    m_following.reset();
    if (cut)
        closeStream();
}
