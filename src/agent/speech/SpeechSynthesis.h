// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/EspeakSynthesizer.h"

#include <functional>

// Turns one tagged utterance into sound piece by piece (EspeakSynthesizer::synthesize in the
// program; a scripted stand-in in tests). Called on the synthesis thread; false = stopped.
using SpeechSynthesis = std::function<bool(const QString& taggedText, const VoiceSettings& voice,
                                           const EspeakSynthesizer::ChunkHandler& handler)>;
