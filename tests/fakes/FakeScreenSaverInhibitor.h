// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/ScreenSaverInhibitor.h"

#include <QList>

// Remembers every switch of the screen saver, for tests.
class FakeScreenSaverInhibitor : public ScreenSaverInhibitor
{
public:
    bool setScreenSaverActive(bool active) override
    {
        switches << active;
        return true;
    }

    QList<bool> switches;
};
