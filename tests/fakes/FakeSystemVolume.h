// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/SystemVolume.h"

#include <QList>

// A mixer control kept in memory, for tests: the bounds and level it is given, and every level
// written to it.
class FakeSystemVolume : public SystemVolume
{
public:
    FakeSystemVolume() = default;
    FakeSystemVolume(qint32 minimumLevel, qint32 maximumLevel, qint32 currentLevel)
        : available(true), low(minimumLevel), high(maximumLevel), current(currentLevel)
    {}

    bool isAvailable() const override { return available; }
    qint32 minimum() const override { return low; }
    qint32 maximum() const override { return high; }
    qint32 level() const override { return current; }
    bool setLevel(qint32 value) override
    {
        writes << value;
        current = value;
        return available;
    }

    bool available = false;
    qint32 low = 0;
    qint32 high = 0;
    qint32 current = 0;
    QList<qint32> writes;
};
