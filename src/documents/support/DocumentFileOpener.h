// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

#include <QString>

#include <functional>

class QIODevice;

// What every reader does around its own work: opening the file (missing, a folder, too large),
// and turning whatever stopped the read (ReadFailure, memory running out) or a document with no
// text into the answer with its Italian message. kind names what the file should have been.
class DocumentFileOpener
{
public:
    using DeviceRead = std::function<DocumentReadResult(QIODevice& device, const QString& name)>;
    static DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                                   const QString& kind, const DeviceRead& readDevice);

    static DocumentReadResult guard(const QString& fileName, const QString& kind,
                                    const std::function<DocumentText()>& work);
};
