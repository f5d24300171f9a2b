// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a Word document and as an OpenDocument text. The checks are in DocumentFuzzCheck.h.

#include "DocumentFuzzCheck.h"

#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzDocumentReader<DocxDocumentReader>(data, size, u"fuzz.docx"_s);
    fuzzDocumentReader<OdtDocumentReader>(data, size, u"fuzz.odt"_s);
    return 0;
}
