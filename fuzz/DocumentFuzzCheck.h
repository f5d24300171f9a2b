// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every document reader promises for any bytes: either paragraphs of running text (no line
// breaks inside, no blanks at their ends) or a problem with a message naming the file; never a
// crash, never more memory than its limits allow. The limits are those of the program, a little
// tighter, so that an input of 64 KB cannot ask for gigabytes.

#include "FuzzCheck.h"
#include "HeapPeak.h"

#include "documents/DocumentReader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

inline DocumentLimits fuzzDocumentLimits()
{
    DocumentLimits limits;
    limits.maxEntryBytes = 16 << 20;
    limits.maxUncompressedBytes = 32 << 20;
    limits.maxTextCharacters = 8 << 20;
    limits.maxSeconds = 5;
    return limits;
}

template <typename Reader>
void fuzzDocumentReader(const uint8_t* data, size_t size, const QString& fileName)
{
    constexpr std::ptrdiff_t kMaxReadBytes = 300 * 1024 * 1024;
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    HeapPeak::startInput();
    const DocumentReadResult result =
        Reader().readDevice(buffer, fileName, fuzzDocumentLimits(), DocumentProgress{});
    FUZZ_CHECK(HeapPeak::peakSinceStart() < kMaxReadBytes);
    if (!result.ok()) {
        FUZZ_CHECK(result.message.contains(fileName));
        FUZZ_CHECK(result.text.paragraphs.isEmpty());
        return;
    }
    FUZZ_CHECK(!result.text.paragraphs.isEmpty());
    for (const DocumentParagraph& paragraph : result.text.paragraphs) {
        FUZZ_CHECK(!paragraph.text.isEmpty());
        FUZZ_CHECK(!paragraph.text.contains(u'\n') && !paragraph.text.contains(u'\r'));
        FUZZ_CHECK(!paragraph.text.front().isSpace() && !paragraph.text.back().isSpace());
    }
}
