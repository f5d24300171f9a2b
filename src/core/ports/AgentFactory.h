// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

class Agent;

// Makes a new character control. The main window makes one each time it loads a character,
// and the composition root decides which implementation it gets.
using AgentFactory = std::function<std::unique_ptr<Agent>()>;
