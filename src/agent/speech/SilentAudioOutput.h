// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/AudioOutput.h"

#include <QElapsedTimer>

// Speech that nobody hears: a real-time clock that "plays" what is written at the speed of
// sound, so bookmarks, words and completions come at the same times as with a loudspeaker.
// Used when there is no output device or the sound server has gone away. Like a real sink it
// takes only a short buffer ahead of the clock, and it stalls (like an underrun) when it runs
// out of samples.
class SilentAudioOutput : public AudioOutput
{
    Q_OBJECT

public:
    using AudioOutput::AudioOutput;

    bool start(int sampleRate) override;
    qint64 write(const qint16* samples, qint64 count) override;
    qint64 playedSamples() const override;
    void stop() override;

private:
    void advanceClock() const;

    int m_sampleRate = 0;
    bool m_running = false;
    qint64 m_written = 0;
    mutable qint64 m_played = 0;
    mutable qint64 m_lastNs = 0;
    mutable double m_fraction = 0.0;
    QElapsedTimer m_clock;
};
