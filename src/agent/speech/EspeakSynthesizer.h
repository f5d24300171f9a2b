// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechMark.h"
#include "agent/speech/SpeechWord.h"
#include "agent/speech/SynthesizedSpeech.h"
#include "agent/speech/VoiceSettings.h"

#include <QList>
#include <QString>

#include <functional>

// Turns tagged speech text into 22,050 Hz mono 16-bit samples with espeak-ng, with bookmarks
// and word positions. The espeak-ng library is process-global: every EspeakSynthesizer shares
// the one initialised library, and a process-wide lock lets only one synthesis run at a time,
// so the library is never entered from two threads at once. The voice (variant, rate, pitch,
// range) is set afresh for every utterance. Playback and timing are left to SpeechOutput.
class EspeakSynthesizer
{
public:
    static constexpr int sampleRate = 22050;

    // Receives the speech of one utterance piece by piece, in order. Sample positions of marks
    // and words count from the utterance's first sample. Return false to stop the synthesis.
    using ChunkHandler =
        std::function<bool(const qint16* samples, qsizetype count, const QList<SpeechMark>& marks,
                           const QList<SpeechWord>& words)>;

    EspeakSynthesizer();
    ~EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    // False when espeak-ng could not be initialised (no voice data); synthesis then gives
    // silence of the pauses only, with every mark, so the reading still moves on.
    bool isAvailable() const;

    // Blocking: the whole utterance at once.
    SynthesizedSpeech synthesize(const QString& taggedText, const VoiceSettings& voice);
    // Streaming: returns false when handler stopped it.
    bool synthesize(const QString& taggedText, const VoiceSettings& voice,
                    const ChunkHandler& handler);

    // The folder espeak-ng takes its data from (espeak-ng-data), found or not.
    static QString dataFolder();

    // "it+m3" for language 1040 and variant "m3".
    static QString voiceName(const VoiceSettings& voice);
};
