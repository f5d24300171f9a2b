// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

class QIODevice;

// OpenDocument text (.odt, LibreOffice Writer): the body's paragraphs and headings in order,
// lists included. Notes, comments, deleted text of tracked changes, generated indexes and frames
// are not read. A document saved with a password is refused (DocumentProblem::Encrypted).
class OdtDocumentReader final : public DocumentReader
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
