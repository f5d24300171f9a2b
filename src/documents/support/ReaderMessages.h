// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReadResult.h"

#include <QString>

// The Italian message for a document that gave no text. fileName is the file's name without its
// folder; kind names what the file should have been ("un libro EPUB", "un documento Word").
class ReaderMessages
{
public:
    static QString message(DocumentProblem problem, const QString& fileName, const QString& kind);
    // A part the document itself names (a chapter of a book) is not in it.
    static QString missingPart(const QString& fileName);
};
