// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentLimits.h"
#include "documents/DocumentReadResult.h"

#include <QString>

#include <atomic>
#include <functional>

// What a long read (OCR above all) reports while it works, and how it learns that the user has
// pressed "Annulla". Called from the reading's worker thread.
struct DocumentProgress
{
    // done out of total steps (pages); may be left empty.
    std::function<void(int done, int total)> report;
    // Set from any thread; a reader checks it between steps and gives DocumentProblem::Cancelled.
    const std::atomic_bool* cancelled = nullptr;

    bool isCancelled() const { return cancelled && cancelled->load(); }
    void step(int done, int total) const
    {
        if (report)
            report(done, total);
    }
};

// Turns one kind of file into the paragraphs read aloud. A reader is stateless and may be used
// from any thread; everything it reads is outside input and is held to limits.
class DocumentReader
{
public:
    virtual ~DocumentReader() = default;

    virtual DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                                    const DocumentProgress& progress) const = 0;
};
