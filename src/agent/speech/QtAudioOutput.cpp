// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>

namespace {

// The sink's own buffer. Timing does not depend on it (the played position comes from the
// sound server) and a stop drops it at once; it only has to outlast a busy moment of the GUI
// thread that feeds it: with 200 ms, a machine busy compiling on both cores made one pause of a
// reading 55 ms longer (the sink ran dry).
constexpr qint64 bufferMs = 400;

} // namespace

QtAudioOutput::QtAudioOutput(QObject* parent) : AudioOutput(parent) {}

QtAudioOutput::~QtAudioOutput()
{
    stop();
}

bool QtAudioOutput::hasDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool QtAudioOutput::start(int sampleRate)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;

    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->setBufferSize(qsizetype(format.bytesForDuration(bufferMs * 1000)));
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &QtAudioOutput::onStateChanged);
    m_device = m_sink->start();
    if (m_device.isNull() || m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    m_deviceId = device.id();
    m_sampleRate = sampleRate;
    m_written = 0;
    return true;
}

qint64 QtAudioOutput::write(const qint16* samples, qint64 count)
{
    if (!m_sink || m_device.isNull() || count <= 0)
        return 0;
    const QAudio::State state = m_sink->state();
    if (state != QAudio::ActiveState && state != QAudio::IdleState)
        return 0;
    const qint64 freeSamples = std::max<qint64>(m_sink->bytesFree(), 0) / qint64(sizeof(qint16));
    const qint64 wanted = std::min(count, freeSamples);
    if (wanted <= 0)
        return 0;
    const qint64 bytes =
        m_device->write(reinterpret_cast<const char*>(samples), wanted * qint64(sizeof(qint16)));
    const qint64 taken = std::max<qint64>(bytes, 0) / qint64(sizeof(qint16));
    m_written += taken;
    return taken;
}

qint64 QtAudioOutput::playedSamples() const
{
    if (!m_sink)
        return 0;
    const qint64 played = m_sink->processedUSecs() * m_sampleRate / 1000000;
    return std::clamp<qint64>(played, 0, m_written);
}

void QtAudioOutput::stop()
{
    if (!m_sink)
        return;
    m_stopping = true;
    m_sink->disconnect(this);
    m_sink->stop();
    m_sink.reset();
    m_device.clear();
    m_written = 0;
    m_stopping = false;
}

bool QtAudioOutput::isOnDefaultDevice() const
{
    return !m_sink || QMediaDevices::defaultAudioOutput().id() == m_deviceId;
}

void QtAudioOutput::onStateChanged(QAudio::State state)
{
    if (m_stopping || !m_sink || state != QAudio::StoppedState)
        return;
    if (m_sink->error() == QAudio::NoError)
        return;
    // Reported later, from the event loop, so the owner never replaces this output from
    // inside one of its own calls.
    QMetaObject::invokeMethod(this, &AudioOutput::failed, Qt::QueuedConnection);
}
