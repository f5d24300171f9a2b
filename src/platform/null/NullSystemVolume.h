// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/SystemVolume.h"

// The volume of a system without a mixer: never available, so the volume bar stays disabled.
class NullSystemVolume : public SystemVolume
{
public:
    bool isAvailable() const override { return false; }
    qint32 minimum() const override { return 0; }
    qint32 maximum() const override { return 0; }
    qint32 level() const override { return 0; }
    bool setLevel(qint32) override { return false; }
};
