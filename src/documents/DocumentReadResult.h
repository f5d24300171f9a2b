// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentText.h"

#include <QString>

// Why a document gave no text.
enum class DocumentProblem
{
    None,
    Unreadable,   // missing, a folder, no permission, not a file
    Damaged,      // not the format its name or content says, or broken inside
    Encrypted,    // a password-protected PDF
    DrmProtected, // an EPUB under DRM
    TooLarge,     // it breaks one of DocumentLimits
    NoText,       // nothing readable in it (OCR found no words)
    Cancelled,    // the user pressed "Annulla"
    Unsupported,  // a kind of file no reader takes
};

// A reader's answer: the text, or the problem with an Italian message that names the file
// (for example: «Il file "Storia.pdf" è protetto da una password e non si può leggere.»).
struct DocumentReadResult
{
    DocumentText text;
    DocumentProblem problem = DocumentProblem::None;
    QString message;

    bool ok() const { return problem == DocumentProblem::None; }
    static DocumentReadResult failure(DocumentProblem problem, QString message)
    {
        DocumentReadResult result;
        result.problem = problem;
        result.message = std::move(message);
        return result;
    }
};
