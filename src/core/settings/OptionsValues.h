// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The state of the Options window's controls that the settings file is written from and
// loaded into, named after the controls themselves.
struct OptionsValues
{
    bool chkVisualizzaFumetto = false;
    int optLineBallon = -1; // selected button 0..2 (captions "1".."3"), -1 none
    int optChar = -1;       // selected character button 0..3, -1 none
    bool chkSkipPresentazione = false;
    int HDimFont = 14; // 10 to 20
    bool chkFullScreen = false;
    std::array<bool, 3> ChkToken{}; // 0 ";", 1 "-", 2 ":"
};
