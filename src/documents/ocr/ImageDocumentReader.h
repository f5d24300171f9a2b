// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

// A photo or scan of pages (PNG, JPEG, TIFF with one or more pages) read by OCR. Its size is
// checked from its header before it is decoded; a TIFF's pages count against maxOcrPages.
class ImageDocumentReader final : public DocumentReader
{
public:
    DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                            const DocumentProgress& progress) const override;
};
