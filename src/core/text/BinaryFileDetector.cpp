// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/BinaryFileDetector.h"

#include "core/text/TextDecoder.h"

#include <array>

namespace {

// The first bytes of the kinds of file that users most often rename or mistake for a text.
constexpr std::array<QByteArrayView, 16> binarySignatures = {
    QByteArrayView("\x89PNG\r\n\x1a\n", 8), // PNG picture
    QByteArrayView("\xFF\xD8\xFF", 3),      // JPEG picture
    QByteArrayView("GIF87a", 6),            // GIF picture
    QByteArrayView("GIF89a", 6),            // GIF picture
    QByteArrayView("PK\x03\x04", 4),        // ZIP, and the office files made of it
    QByteArrayView("\x1F\x8B", 2),          // gzip
    QByteArrayView("BZh", 3),               // bzip2
    QByteArrayView("\xFD"
                   "7zXZ\x00",
                   6),                       // xz
    QByteArrayView("7z\xBC\xAF\x27\x1C", 6), // 7-Zip
    QByteArrayView("\x7F"
                   "ELF",
                   4),                                     // a program
    QByteArrayView("MZ", 2),                               // a Windows program
    QByteArrayView("%PDF-", 5),                            // PDF
    QByteArrayView("{\\rtf", 5),                           // RTF: markup, not the words
    QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), // old Word and Excel files
    QByteArrayView("OggS", 4),                             // sound
    QByteArrayView("ID3", 3),                              // MP3 sound
};

// Control characters a text may hold: tab, line feed, vertical tab, form feed, carriage return.
bool isUnexpectedControl(unsigned code)
{
    if (code < 0x20)
        return code != 0x09 && code != 0x0A && code != 0x0B && code != 0x0C && code != 0x0D;
    return code == 0x7F;
}

bool hasBinarySignature(QByteArrayView bytes)
{
    for (QByteArrayView signature : binarySignatures)
        if (bytes.startsWith(signature))
            return true;
    return false;
}

// More than 8 control characters that are more than one in fifty characters.
bool tooManyControls(qsizetype controls, qsizetype characters)
{
    return controls > 8 && controls * 50 > characters;
}

bool controlShareTooHigh8Bit(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == '\0')
        --end;
    qsizetype controls = 0;
    for (qsizetype i = 0; i < end; ++i)
        controls += isUnexpectedControl(static_cast<unsigned char>(bytes.at(i))) ? 1 : 0;
    return tooManyControls(controls, end);
}

bool controlShareTooHigh16Bit(QByteArrayView bytes, bool littleEndian)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype units = bytes.size() / 2;
    auto unitAt = [&](qsizetype i) -> unsigned {
        const unsigned first = data[2 * i];
        const unsigned second = data[2 * i + 1];
        return littleEndian ? first | (second << 8) : (first << 8) | second;
    };
    while (units > 0 && unitAt(units - 1) == 0)
        --units;
    qsizetype controls = 0;
    for (qsizetype i = 0; i < units; ++i)
        controls += isUnexpectedControl(unitAt(i)) ? 1 : 0;
    return tooManyControls(controls, units);
}

} // namespace

bool IsPlainlyNotText(QByteArrayView bytes)
{
    if (hasBinarySignature(bytes))
        return true;
    switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Utf16LittleEndianWithMark:
        return controlShareTooHigh16Bit(bytes.sliced(2), true);
    case TextEncoding::Utf16BigEndianWithMark:
        return controlShareTooHigh16Bit(bytes.sliced(2), false);
    case TextEncoding::Utf16LittleEndian:
        return controlShareTooHigh16Bit(bytes, true);
    case TextEncoding::Utf16BigEndian:
        return controlShareTooHigh16Bit(bytes, false);
    case TextEncoding::Utf8WithMark:
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    return controlShareTooHigh8Bit(bytes);
}
