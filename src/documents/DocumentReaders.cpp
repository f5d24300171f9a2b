// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentReaders.h"

#include "documents/ocr/ImageDocumentReader.h"
#include "documents/pdf/PdfDocumentReader.h"

#include <iterator>

namespace DocumentReaders {

namespace {

template <typename Reader> std::unique_ptr<DocumentReader> create()
{
    return std::make_unique<Reader>();
}

struct Entry
{
    DocumentKind kind;
    std::unique_ptr<DocumentReader> (*make)();
};

// One line per kind of document. EPUB, Word, LibreOffice and web pages have no line yet, so they
// are answered "not supported".
constexpr Entry Table[] = {
    {DocumentKind::Pdf, &create<PdfDocumentReader>},
    {DocumentKind::Image, &create<ImageDocumentReader>},
};

} // namespace

std::unique_ptr<DocumentReader> make(DocumentKind kind)
{
    for (const Entry& entry : Table) {
        if (entry.kind == kind)
            return entry.make();
    }
    return nullptr;
}

} // namespace DocumentReaders
