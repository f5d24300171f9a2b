// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the desktop's screen saver from starting while a story is read. Without a session
// service to ask, both calls do nothing and report false; callers ignore the result.
class ScreenSaverInhibitor
{
public:
    virtual ~ScreenSaverInhibitor() = default;

    // active false: the screen saver stays off until called again with true.
    virtual bool setScreenSaverActive(bool active) = 0;
};
