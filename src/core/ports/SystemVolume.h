// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The speakers' volume control of the system mixer. Opened when the implementation is made;
// when no mixer or no volume control was found, isAvailable() is false and nothing else counts.
class SystemVolume
{
public:
    virtual ~SystemVolume() = default;

    virtual bool isAvailable() const = 0;
    virtual qint32 minimum() const = 0; // the control's lower bound
    virtual qint32 maximum() const = 0; // the control's upper bound
    virtual qint32 level() const = 0;   // the current value; 0 when it cannot be read
    virtual bool setLevel(qint32 level) = 0;
};
