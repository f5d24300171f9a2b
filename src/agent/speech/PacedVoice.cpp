// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/PacedVoice.h"

VoiceSettings PacedVoice(const VoiceSettings& voice, const SpeechPace& pace)
{
    VoiceSettings paced = voice;
    paced.rate = pace.scaledRate(voice.rate);
    // At the default the voice's own sentencePauseMs stays; a negative one makes EspeakSynthesizer
    // leave the script's pauses unscaled.
    if (pace.sentencePauseMs != SpeechPace::defaultSentencePauseMs)
        paced.sentencePauseMs = pace.sentencePauseMs;
    return paced;
}
