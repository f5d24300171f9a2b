// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/TextDecoder.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Decoding takes two passes: DecodeText turns the bytes into characters in the encoding
// DetectTextEncoding names, then cleanDecodedText replaces what the reader must not meet.
// Detection goes from the surest sign to the weakest: byte-order mark, pattern of zero bytes,
// strict UTF-8, and at last Windows-1252, which gives every byte a character. Nothing is kept
// between calls, and no path reports failure.
constexpr char16_t replacementCharacter = 0xFFFD;

// 0x80 to 0x9F; every other byte is its own code point (ISO 8859-1).
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

bool isContinuation(unsigned char byte, unsigned char lowest = 0x80, unsigned char highest = 0xBF)
{
    return byte >= lowest && byte <= highest;
}

// Length of the well-formed sequence at data[0], or 0 when it is malformed.
qsizetype utf8SequenceLength(const unsigned char* data, qsizetype available)
{
    const unsigned char lead = data[0];
    if (lead < 0x80)
        return 1;
    // count is the number of bytes after the lead. The length is compared first, so a sequence cut
    // off by the end of the data is malformed and never read past. Only the second byte has a
    // range that depends on the lead.
    auto continues = [&](qsizetype count, unsigned char secondLowest, unsigned char secondHighest) {
        if (available < count + 1 || !isContinuation(data[1], secondLowest, secondHighest))
            return false;
        for (qsizetype i = 2; i <= count; ++i) {
            if (!isContinuation(data[i]))
                return false;
        }
        return true;
    };
    // C0 and C1 are left out because they could only spell characters below U+0080, which take one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continues(1, 0x80, 0xBF) ? 2 : 0;
    // A second byte below A0 would give a character below U+0800, an overlong form.
    if (lead == 0xE0)
        return continues(2, 0xA0, 0xBF) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return continues(2, 0x80, 0xBF) ? 3 : 0;
    if (lead == 0xED) // U+D800 to U+DFFF are not characters
        return continues(2, 0x80, 0x9F) ? 3 : 0;
    // A second byte below 90 would give a character below U+10000, again overlong.
    if (lead == 0xF0)
        return continues(3, 0x90, 0xBF) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return continues(3, 0x80, 0xBF) ? 4 : 0;
    // A second byte above 8F would go beyond U+10FFFF.
    if (lead == 0xF4)
        return continues(3, 0x80, 0x8F) ? 4 : 0;
    // Left over are continuation bytes without a lead, C0, C1 and F5 to FF.
    return 0;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // The places start uninitialised, which works because one byte gives exactly one character and
    // the loop fills them all.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    const qsizetype units = bytes.size() / 2;
    // A last byte without a partner becomes one U+FFFD: 5 bytes give 2 characters and the
    // replacement.
    const bool oddByteLeft = bytes.size() % 2 != 0;
    QString text(units + (oddByteLeft ? 1 : 0), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned first = data[2 * i];
        const unsigned second = data[2 * i + 1];
        out[i] = QChar(
            static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second));
    }
    if (oddByteLeft)
        out[units] = QChar(replacementCharacter);
    return text;
}

bool isUnwantedControl(char16_t code)
{
    if (code < 0x20)
        return code != u'\t' && code != u'\r' && code != u'\n';
    // DEL and the C1 range. The undefined Windows-1252 bytes, such as 0x81, decode into this range
    // and so end up as blanks.
    return code >= 0x7F && code <= 0x9F;
}

// Blanks for control characters, U+FFFD for halves of surrogate pairs that have no partner.
void cleanDecodedText(QString& text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    // Most texts need no change: look before detaching.
    for (; i < length; ++i) {
        const char16_t code = text.at(i).unicode();
        if (isUnwantedControl(code) || QChar::isSurrogate(code))
            break;
    }
    if (i == length)
        return;
    QChar* data = text.data();
    // Goes on from the place where the search stopped. That search halts at the first surrogate,
    // paired or not, so this loop cannot start in the middle of a pair.
    for (; i < length; ++i) {
        const char16_t code = data[i].unicode();
        if (isUnwantedControl(code)) {
            data[i] = QChar(u' ');
        } else if (QChar::isHighSurrogate(code) && i + 1 < length &&
                   QChar::isLowSurrogate(data[i + 1].unicode())) {
            // Steps over the low half too, or the next turn would take it for one without a
            // partner.
            ++i;
        } else if (QChar::isSurrogate(code)) {
            data[i] = QChar(replacementCharacter);
        }
    }
}

// How many bytes from the start of a file decide whether it is UTF-16 without a mark.
constexpr qsizetype utf16SampleBytes = 4096;

// True for little-endian, false for big-endian, nothing when the bytes do not look like UTF-16:
// at least two characters, at least 60 % of the non-padding pairs with a zero in the high byte
// only, and under 10 % the other way round.
std::optional<bool> unmarkedUtf16IsLittleEndian(QByteArrayView bytes)
{
    // Rounded down to an even number so that data[i + 1] stays inside the sample: 7 bytes give 6.
    const qsizetype sample = std::min(bytes.size(), utf16SampleBytes) & ~qsizetype(1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype pairs = 0;
    qsizetype zeroHigh = 0; // x 00: little-endian Latin
    qsizetype zeroLow = 0;  // 00 x: big-endian Latin
    for (qsizetype i = 0; i < sample; i += 2) {
        const bool firstZero = data[i] == 0;
        const bool secondZero = data[i + 1] == 0;
        if (firstZero && secondZero)
            continue; // padding, or a NUL character: says nothing
        ++pairs;
        zeroHigh += secondZero ? 1 : 0;
        zeroLow += firstZero ? 1 : 0;
    }
    if (pairs < 2)
        return std::nullopt;
    // Whole-number forms of the two shares: of 20 pairs, at least 12 must have a zero high byte
    // and at most 1 a zero low byte.
    if (zeroHigh * 10 >= pairs * 6 && zeroLow * 10 < pairs)
        return true;
    if (zeroLow * 10 >= pairs * 6 && zeroHigh * 10 < pairs)
        return false;
    return std::nullopt;
}

} // namespace

char16_t Windows1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return windows1252High[byte - 0x80];
    return byte;
}

bool IsStrictUtf8(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceLength(data + i, size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

TextEncoding DetectTextEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithMark;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LittleEndianWithMark;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BigEndianWithMark;
    // This must come before the UTF-8 test, because zero bytes are valid UTF-8: "a" and "b" stored
    // as 61 00 62 00 would pass it and decode with a NUL after each letter.
    if (const std::optional<bool> littleEndian = unmarkedUtf16IsLittleEndian(bytes))
        return *littleEndian ? TextEncoding::Utf16LittleEndian : TextEncoding::Utf16BigEndian;
    // Plain ASCII, an empty file and one of NULs alone all come out as UTF-8.
    return IsStrictUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString DecodeText(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    QString text;
    switch (DetectTextEncoding(view)) {
    case TextEncoding::Utf8WithMark:
        text = QString::fromUtf8(view.sliced(3)); // malformed sequences become U+FFFD
        break;
    case TextEncoding::Utf16LittleEndianWithMark:
        text = decodeUtf16(view.sliced(2), true);
        break;
    case TextEncoding::Utf16BigEndianWithMark:
        text = decodeUtf16(view.sliced(2), false);
        break;
    case TextEncoding::Utf16LittleEndian:
        text = decodeUtf16(view, true);
        break;
    case TextEncoding::Utf16BigEndian:
        text = decodeUtf16(view, false);
        break;
    case TextEncoding::Utf8:
        text = QString::fromUtf8(view);
        break;
    case TextEncoding::Windows1252:
        text = decodeWindows1252(view);
        break;
    }
    // Cleaning has to wait until the bytes are characters, since in UTF-16 a zero byte is half of
    // an ordinary letter.
    cleanDecodedText(text);
    return text;
}
