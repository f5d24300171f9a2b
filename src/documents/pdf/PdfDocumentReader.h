// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

// A PDF read through Poppler: its text layer, page by page, made into paragraphs by
// PdfTextAssembler. A PDF without any text (a scanned book) is read by OCR instead, each page
// drawn at 300 dpi (less for a page so large it would break maxImagePixels). A PDF that needs a
// password to be opened, or that Poppler cannot open, is refused with its message.
class PdfDocumentReader final : public DocumentReader
{
public:
    DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                            const DocumentProgress& progress) const override;
};
