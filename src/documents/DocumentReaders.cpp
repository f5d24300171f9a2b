// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentReaders.h"

#include "documents/epub/EpubDocumentReader.h"
#include "documents/html/HtmlDocumentReader.h"
#include "documents/ocr/ImageDocumentReader.h"
#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"
#include "documents/pdf/PdfDocumentReader.h"

#include <iterator>

namespace DocumentReaders {

namespace {

// Maps a kind of document to a newly made reader through a constant table. Its rows pair a kind
// with a create() instance, and make() calls the one whose kind matches, so the caller owns a
// fresh reader.
template <typename Reader> std::unique_ptr<DocumentReader> create()
{
    return std::make_unique<Reader>();
}

struct Entry
{
    DocumentKind kind;
    // create() returns the base class pointer whatever the Reader, so one function pointer type
    // fits all rows and the table can be constexpr.
    std::unique_ptr<DocumentReader> (*make)();
};

// One line per kind of document.
constexpr Entry Table[] = {
    {DocumentKind::Pdf, &create<PdfDocumentReader>},
    {DocumentKind::Image, &create<ImageDocumentReader>},
    {DocumentKind::Epub, &create<EpubDocumentReader>},
    {DocumentKind::Docx, &create<DocxDocumentReader>},
    {DocumentKind::Odt, &create<OdtDocumentReader>},
    {DocumentKind::Html, &create<HtmlDocumentReader>},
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
