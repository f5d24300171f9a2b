// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Where speech is heard: one stream of 16-bit mono samples and the clock of what has been
// played. SpeechOutput times bookmarks and words from playedSamples(), so an implementation
// must count what has actually reached the listener, not what has been accepted.
// All calls happen on the thread that owns the object.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioOutput() override = default;

    // Opens a new stream; written and played positions restart at 0. False when no sound can
    // be made (no device, no sound server).
    virtual bool start(int sampleRate) = 0;
    // Takes as many of the samples as fit now and returns how many it took.
    virtual qint64 write(const qint16* samples, qint64 count) = 0;
    // Samples of the current stream heard so far (never more than were written).
    virtual qint64 playedSamples() const = 0;
    // Silence at once; everything written and not yet heard is dropped.
    virtual void stop() = 0;
    // False once the system's default output has changed since start(): a new stream would
    // go elsewhere. Asked between utterances only.
    virtual bool isOnDefaultDevice() const { return true; }

Q_SIGNALS:
    // The sound went away while playing (sound server gone): the stream is dead and the owner
    // should carry on with another output.
    void failed();
    // The played position moved without anyone asking (only outputs driven from outside,
    // such as a test's manual clock, need to say so).
    void advanced();
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
