// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/AudioOutput.h"
#include "agent/speech/SpeechSynthesis.h"
#include "agent/speech/VoiceSettings.h"
#include "core/reading/SpeechPace.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class SpeechSynthesisQueue;
struct PlayingUtterance;

// The voice of one character. Utterances are handed over (enqueue) as soon as the character
// queues them and are synthesized on a worker thread, in order and a bounded stretch ahead of
// what is playing; play() makes one heard when its turn comes. Bookmarks, words and the end
// of each utterance are signalled on this object's thread through the event loop, timed from
// the audio output's played position, so they match what the listener hears. stopAll() cuts
// the sound and drops everything, and no signal of a dropped utterance arrives afterwards.
// The request queue and the character's animation are left to the caller.
class SpeechOutput : public QObject
{
    Q_OBJECT

public:
    // Real sound through the default device; silent real-time playback when there is none or
    // when the sound server goes away.
    explicit SpeechOutput(QObject* parent = nullptr);
    // output makes the stream an utterance plays on; fallback is used once output fails.
    // synthesis (espeak-ng when not given) runs on the synthesis thread.
    SpeechOutput(AudioOutputFactory output, AudioOutputFactory fallback,
                 SpeechSynthesis synthesis = {}, QObject* parent = nullptr);
    ~SpeechOutput() override;

    void enqueue(quint64 utteranceId, const QString& taggedText, const VoiceSettings& voice);
    // From the next utterance on (also those already enqueued), the voice speaks at this pace.
    void setPace(const SpeechPace& pace);
    // Starts hearing the utterance now; whatever this output was playing is dropped.
    // An id never enqueued finishes at once.
    void play(quint64 utteranceId);
    void stopAll();

    // 0..1: how loud what is heard right now is, for the moving mouth. Cheap.
    double mouthOpening() const;
    bool isSpeaking() const;

    // Most audio kept synthesized ahead of what is playing.
    static constexpr int lookAheadSeconds = 60;
    // The synthesis the program uses: espeak-ng.
    static SpeechSynthesis espeakSynthesis();

Q_SIGNALS:
    void bookmarkReached(quint64 utteranceId, qint32 bookmarkId);
    // start and length in the utterance's SpeechText::plainText().
    void wordReached(quint64 utteranceId, int start, int length);
    // The utterance's last sample has been heard.
    void finished(quint64 utteranceId);

private:
    void service();
    // False when a receiver stopped or replaced the utterance meanwhile.
    bool deliverDueEvents();
    void feed();
    void scheduleNextService();
    bool startStream();
    bool returnToSound();
    void switchToFallback();
    void setOutput(std::unique_ptr<AudioOutput> output);
    void finishCurrent();
    void dropCurrent();

    AudioOutputFactory m_makeOutput;
    AudioOutputFactory m_makeFallback;
    std::unique_ptr<AudioOutput> m_output;
    bool m_usingFallback = false;
    std::unique_ptr<SpeechSynthesisQueue> m_queue;
    std::unique_ptr<PlayingUtterance> m_playing;
    QTimer m_serviceTimer;
    quint64 m_generation = 0; // changes whenever the utterance playing is dropped or replaced
};
