// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an EPUB book. The checks are in DocumentFuzzCheck.h.

#include "DocumentFuzzCheck.h"

#include "documents/epub/EpubDocumentReader.h"

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzDocumentReader<EpubDocumentReader>(data, size, u"fuzz.epub"_s);
    return 0;
}
