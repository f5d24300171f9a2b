// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentKind.h"
#include "documents/DocumentReader.h"

#include <memory>

// The reader of each kind of document, in one table (DocumentReaders.cpp): a kind without a
// reader there is answered with DocumentProblem::Unsupported.
namespace DocumentReaders {

// Nothing for DocumentKind::Text (texts are read by ReadTextFile) and for a kind not in the table.
std::unique_ptr<DocumentReader> make(DocumentKind kind);

} // namespace DocumentReaders
