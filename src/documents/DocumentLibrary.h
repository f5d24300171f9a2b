// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/TextReadResult.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentReader.h"

// The one door through which the program reads a story's file of any supported kind: it tells
// the file's kind (DocumentKinds::of) and hands it to that kind's reader. A text goes through
// ReadTextFile exactly as before; its whole text is then the one paragraph of the result, line
// breaks and all, so that toReadingText() gives it back unchanged.
namespace DocumentLibrary {

DocumentReadResult read(const QString& path, const DocumentLimits& limits = {},
                        const DocumentProgress& progress = {});

// The text the reading reads, or the reader's message. A text file that cannot be read has no
// message (the reading shows its usual one), as before documents could be read.
TextReadResult readText(const QString& path, const DocumentLimits& limits = {},
                        const DocumentProgress& progress = {});

// The kind the file would be read as (it reads the file's first bytes).
DocumentKind kindOf(const QString& path);

} // namespace DocumentLibrary
