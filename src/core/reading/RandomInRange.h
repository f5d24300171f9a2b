// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A whole number from low to high, for the random choice of a closing phrase. The generator is
// seeded afresh from the clock at every call. The result is r * (high - low) + low rounded to the
// nearest integer, halves to the even neighbour, so both ends are half as likely as each value
// between them.
qint32 RandomInRange(qint32 low, qint32 high);

// The same with the random number r given (0 <= r < 1): the pure rule, for tests.
qint32 RandomInRange(qint32 low, qint32 high, double r);
