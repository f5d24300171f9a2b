// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the bytes of a text are to be read.
enum class TextEncoding
{
    Utf8WithMark,
    Utf16LittleEndianWithMark,
    Utf16BigEndianWithMark,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf8,
    Windows1252,
};

// A byte-order mark decides; otherwise UTF-16 without a mark is recognised by its zero bytes
// (every other byte of a Latin text, at odd offsets for little-endian and even ones for
// big-endian, as text editors do); otherwise valid UTF-8 is UTF-8, and anything else
// Windows-1252. Pairs of zero bytes (the NUL padding some programs leave at the end of a file)
// count for neither.
TextEncoding DetectTextEncoding(QByteArrayView bytes);

// Turns the bytes of a text file into the text the program reads, in the encoding that
// DetectTextEncoding finds (a byte-order mark itself is dropped), the way texts written on
// older Windows PCs and by today's editors are stored. Control characters other than tab, CR and LF
// (NUL padding, form feeds, C1 codes) become blanks so that they never reach the synthesiser;
// malformed sequences become U+FFFD. Any byte sequence decodes.
QString DecodeText(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing beyond
// U+10FFFF, no truncated sequence.
bool IsStrictUtf8(QByteArrayView bytes);

// The character of a Windows-1252 byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the code points of the same number.
char16_t Windows1252ToUnicode(unsigned char byte);
