// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

#include <QElapsedTimer>

// The limits of one read together with its clock and the user's "Annulla": a reader calls
// check() between steps (entries, chapters, every few thousand markup tokens), which throws
// ReadFailure when the user has cancelled or the read has taken longer than it may.
class DocumentBudget
{
public:
    DocumentBudget(const DocumentLimits& limits, const DocumentProgress& progress);

    const DocumentLimits& limits() const { return limits_; }
    const DocumentProgress& progress() const { return progress_; }
    void check() const;

private:
    const DocumentLimits& limits_;
    const DocumentProgress& progress_;
    QElapsedTimer clock_;
};
