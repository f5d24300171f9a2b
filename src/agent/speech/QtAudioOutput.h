// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/AudioOutput.h"

#include <QAudio>
#include <QByteArray>
#include <QPointer>

#include <memory>

class QAudioSink;
class QIODevice;

// Speech through Qt Multimedia on the default output device (PulseAudio or PipeWire).
// The played position comes from the sink's processedUSecs(), which follows what has been
// heard; the sink's idle state and its device's read position run ahead of the sound and are
// not used for timing. A sink that dies mid-stream is reported with failed().
class QtAudioOutput : public AudioOutput
{
    Q_OBJECT

public:
    explicit QtAudioOutput(QObject* parent = nullptr);
    ~QtAudioOutput() override;

    bool start(int sampleRate) override;
    qint64 write(const qint16* samples, qint64 count) override;
    qint64 playedSamples() const override;
    void stop() override;
    bool isOnDefaultDevice() const override;

    // Whether the system has an audio output device at all.
    static bool hasDevice();

private:
    void onStateChanged(QAudio::State state);

    std::unique_ptr<QAudioSink> m_sink;
    QPointer<QIODevice> m_device;
    QByteArray m_deviceId;
    int m_sampleRate = 0;
    qint64 m_written = 0;
    bool m_stopping = false;
};
