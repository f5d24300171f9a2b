// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Turns the bytes of a text file into the text the program reads. A byte-order mark decides
// (UTF-8, UTF-16 LE, UTF-16 BE; the mark itself is dropped); otherwise text that is valid UTF-8
// is read as UTF-8, anything else as Windows-1252, the way texts written on older Windows PCs are
// stored. Control characters other than tab, CR and LF (NUL padding, form feeds, C1 codes) become
// blanks so that they never reach the synthesiser; malformed sequences become U+FFFD. Any byte
// sequence decodes.
QString DecodeText(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing beyond
// U+10FFFF, no truncated sequence.
bool IsStrictUtf8(QByteArrayView bytes);

// The character of a Windows-1252 byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the code points of the same number.
char16_t Windows1252ToUnicode(unsigned char byte);
