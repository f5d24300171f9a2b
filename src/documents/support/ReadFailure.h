// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReadResult.h"

#include <QString>

// Thrown inside a reader the moment a file turns out to be unreadable, damaged or over a limit,
// however deep in an archive or a markup tree the reader is; the reader's entry point catches it
// and turns it into the Italian message.
struct ReadFailure
{
    DocumentProblem problem = DocumentProblem::Damaged;
    bool missingPart = false; // a part the document names is not in it
    bool refused = false;     // refused on purpose (declarations): not to be read another way
};
