// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a saved web page. The checks are in DocumentFuzzCheck.h.

#include "DocumentFuzzCheck.h"

#include "documents/html/HtmlDocumentReader.h"

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzDocumentReader<HtmlDocumentReader>(data, size, u"fuzz.html"_s);
    return 0;
}
