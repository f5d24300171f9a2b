// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SilentAudioOutput.h"

#include <algorithm>

namespace {

// How far ahead of the clock a write may go, like the buffer of a real sink.
constexpr qint64 bufferMs = 200;

} // namespace

bool SilentAudioOutput::start(int sampleRate)
{
    m_sampleRate = sampleRate;
    m_running = true;
    m_written = 0;
    m_played = 0;
    m_fraction = 0.0;
    m_clock.start();
    m_lastNs = 0;
    return true;
}

qint64 SilentAudioOutput::write(const qint16* /*samples*/, qint64 count)
{
    if (!m_running || count <= 0)
        return 0;
    advanceClock();
    const qint64 room = m_played + bufferMs * m_sampleRate / 1000 - m_written;
    const qint64 taken = std::clamp<qint64>(count, 0, room);
    m_written += taken;
    return taken;
}

qint64 SilentAudioOutput::playedSamples() const
{
    if (!m_running)
        return 0;
    advanceClock();
    return m_played;
}

void SilentAudioOutput::stop()
{
    m_running = false;
    m_written = 0;
    m_played = 0;
}

void SilentAudioOutput::advanceClock() const
{
    const qint64 now = m_clock.nsecsElapsed();
    const double due = double(now - m_lastNs) * m_sampleRate / 1e9 + m_fraction;
    m_lastNs = now;
    const qint64 whole = qint64(due);
    m_fraction = due - double(whole);
    m_played += whole;
    if (m_played >= m_written) {
        // Out of samples: the clock waits for more, as a sink does after an underrun.
        m_played = m_written;
        m_fraction = 0.0;
    }
}
