// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// True for files that are plainly not texts, so that they are refused instead of being read
// aloud as a stream of symbols: pictures, archives, programs, PDF and RTF documents (by the
// signature they start with), and anything else in which control characters make up more than
// 2 % of the characters, counted in the encoding DetectTextEncoding finds and leaving out the
// NUL padding at the end of a file. Real texts, even broken ones (a stray NUL, invalid UTF-8,
// a form feed between pages), stay well below that.
bool IsPlainlyNotText(QByteArrayView bytes);
