// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/AudioOutput.h"

#include <optional>

class AnimationClock;

// What a speaking character runs on: where its voice is heard, the clock its movements follow,
// the seed of its blinks and fidgets, and whether its windows are translucent. Every field left
// empty means the real thing (default audio device, system clock, a random seed, asking the
// desktop); tests fill them in to run without waiting.
struct AgentEnvironment
{
    AudioOutputFactory audioOutput;   // empty: the default audio device
    AudioOutputFactory audioFallback; // empty: silent playback in real time
    AnimationClock* clock = nullptr;  // not owned; must outlive the agent
    std::optional<quint32> randomSeed;
    std::optional<bool> translucentWindows;
};
