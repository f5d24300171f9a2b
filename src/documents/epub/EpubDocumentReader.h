// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

class QIODevice;

// EPUB 2 and 3 books: the chapters of the book's spine in reading order, their headings marked.
// Notes, the table of contents, scripts, styles and pictures are not read. A book under DRM is
// refused (DocumentProblem::DrmProtected); fonts merely obfuscated by the publisher are no DRM.
class EpubDocumentReader final : public DocumentReader
{
public:
    DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                            const DocumentProgress& progress) const override;

    // The same from a device already open for reading (a file, bytes in memory); fileName is
    // the name the messages give the file.
    DocumentReadResult readDevice(QIODevice& device, const QString& fileName,
                                  const DocumentLimits& limits,
                                  const DocumentProgress& progress) const;
};
