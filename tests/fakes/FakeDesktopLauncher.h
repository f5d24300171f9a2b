// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/DesktopLauncher.h"

#include <QStringList>

// Remembers the launchers asked for and answers with succeeds, for tests.
class FakeDesktopLauncher : public DesktopLauncher
{
public:
    bool CreateDesktopShortcut(const QString& name, const QString& textPath) override
    {
        requests << name + QStringLiteral(" -> ") + textPath;
        return succeeds;
    }

    bool succeeds = true;
    QStringList requests;
};
