// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/AudioOutput.h"

#include <algorithm>

// An audio output whose played position moves only when the test advances it, like a
// loudspeaker with a buffer of half a second.
class ManualAudioOutput : public AudioOutput
{
public:
    bool start(int sampleRate) override
    {
        m_sampleRate = sampleRate;
        m_written = 0;
        m_played = 0;
        ++m_starts;
        return true;
    }
    qint64 write(const qint16*, qint64 count) override
    {
        const qint64 room = std::max<qint64>(0, m_played + m_sampleRate / 2 - m_written);
        const qint64 taken = std::min(count, room);
        m_written += taken;
        return taken;
    }
    qint64 playedSamples() const override { return m_played; }
    void stop() override
    {
        m_written = m_played;
        ++m_stops;
    }

    // Plays ms milliseconds of what has been written (no more than that).
    void advanceMs(int ms)
    {
        m_played = std::min(m_written, m_played + qint64(ms) * m_sampleRate / 1000);
        Q_EMIT advanced();
    }
    qint64 writtenSamples() const { return m_written; }
    int sampleRate() const { return m_sampleRate; }
    int stops() const { return m_stops; }
    int starts() const { return m_starts; }

private:
    int m_sampleRate = 22050;
    qint64 m_written = 0;
    qint64 m_played = 0;
    int m_starts = 0;
    int m_stops = 0;
};
