// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/VoiceSettings.h"
#include "core/reading/SpeechPace.h"

// The voice as it speaks at a pace: the character's rate scaled by the pace's step and, unless the
// pace keeps the script's own one-second pause, the pause after each sentence. The reading's
// synthesis queue and the audiobook export both speak through it, so they sound the same.
VoiceSettings PacedVoice(const VoiceSettings& voice, const SpeechPace& pace);
