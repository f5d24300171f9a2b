// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What any one file may make a reader do. A file that breaks a limit is refused with a message
// (DocumentProblem::TooLarge), never read in part without saying so, and never allowed to run
// the program out of memory or time.
struct DocumentLimits
{
    qint64 maxFileBytes = 256LL << 20;          // the file itself
    qint64 maxUncompressedBytes = 256LL << 20;  // all the entries of an archive read, together
    qint64 maxEntryBytes = 64LL << 20;          // one entry of an archive, uncompressed
    int maxArchiveEntries = 20000;              // entries in an archive's directory
    int maxXmlDepth = 256;                      // nesting of elements
    qint64 maxTextCharacters = 64LL << 20;      // the text given to the reading
    int maxPages = 5000;                        // pages of a PDF read for their text
    int maxOcrPages = 60;                       // pages (or frames) recognised by OCR
    qint64 maxImagePixels = 60LL * 1000 * 1000; // one page image given to OCR
    int maxSeconds = 300;                       // the whole reading of one file
};
