// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/ScreenSaverInhibitor.h"

// For desktops without a screen-saver service to ask: the screen saver is left alone.
class NullScreenSaverInhibitor : public ScreenSaverInhibitor
{
public:
    bool setScreenSaverActive(bool) override { return false; }
};
