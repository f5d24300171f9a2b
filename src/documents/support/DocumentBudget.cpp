// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/DocumentBudget.h"

#include "documents/support/ReadFailure.h"

// Starts the read's clock on construction and keeps only references to the limits and the
// progress, so both must outlive this object.
DocumentBudget::DocumentBudget(const DocumentLimits& limits, const DocumentProgress& progress)
    : limits_(limits), progress_(progress)
{
    clock_.start();
}

void DocumentBudget::check() const
{
    if (progress_.isCancelled())
        throw ReadFailure{DocumentProblem::Cancelled, {}};
    // Widened to 64 bits before the product; with maxSeconds 60 the read stops past 60000 ms.
    if (clock_.elapsed() > qint64(limits_.maxSeconds) * 1000)
        throw ReadFailure{DocumentProblem::TooLarge, {}};
}
