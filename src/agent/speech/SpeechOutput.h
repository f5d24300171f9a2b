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
//
// One output stream carries a whole stretch of speech: the utterance the caller names with
// setFollowing() is written right behind the one playing, so the pause between two sentences
// is the silence synthesized at the end of the first, whatever the sound server's latency.
// Between utterances that do not follow each other directly the stream is kept alive with
// silence for a few seconds, so remarks around a reading do not open a stream each; after
// that it is closed, and idle costs nothing.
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
    // Starts hearing the utterance now; whatever this output was playing is dropped (cut at
    // once, the sound server's buffer included). An id never enqueued finishes at once.
    void play(quint64 utteranceId);
    // The utterance that will be played as soon as the one playing has finished, with nothing
    // in between (0: none known). Its sound is written out right behind the playing one.
    void setFollowing(quint64 utteranceId);
    void stopAll();

    // 0..1: how loud what is heard right now is, for the moving mouth. Cheap.
    double mouthOpening() const;
    bool isSpeaking() const;

    // Most audio kept synthesized ahead of what is playing.
    static constexpr int lookAheadSeconds = 60;
    // Silence kept flowing after the last utterance before the stream is closed.
    static constexpr int lingerMs = 3000;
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
    void serviceIdleStream();
    void feed();
    // False while the utterance's sound is not all written (blocked, or still synthesizing).
    bool writeUtterance(PlayingUtterance& utterance);
    bool writeFollowing();
    void writeSilence();
    void scheduleNextService();
    bool ensureStream();
    bool returnToSound();
    void switchToFallback();
    void setOutput(std::unique_ptr<AudioOutput> output);
    void openedStream();
    void closeStream();
    void finishCurrent();
    // Drops the utterance playing and the one following; cut also silences the stream.
    void dropCurrent(bool cut);

    AudioOutputFactory m_makeOutput;
    AudioOutputFactory m_makeFallback;
    std::unique_ptr<AudioOutput> m_output;
    bool m_usingFallback = false;
    std::unique_ptr<SpeechSynthesisQueue> m_queue;
    std::unique_ptr<PlayingUtterance> m_playing;
    std::unique_ptr<PlayingUtterance> m_following; // written out behind m_playing
    bool m_streamOpen = false;
    qint64 m_streamWritten = 0; // samples written to the open stream
    qint64 m_soundEnd = 0;      // stream position where the last utterance's sound ends
    QTimer m_serviceTimer;
    quint64 m_generation = 0; // changes whenever the utterance playing is dropped or replaced
};
