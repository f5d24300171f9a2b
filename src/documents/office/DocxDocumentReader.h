// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

class QIODevice;

// Word documents (.docx): the body's paragraphs in order, headings found from their paragraph
// style ("Heading 1", "Titolo 1", "Title") or outline level. Deleted text of tracked changes,
// footnotes, comments, text boxes and field codes are not read.
class DocxDocumentReader final : public DocumentReader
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
