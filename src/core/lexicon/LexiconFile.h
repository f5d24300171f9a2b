// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"

#include <QByteArray>
#include <QString>

// The pronunciation list as a text file that a teacher can also write in any editor, export and
// hand to a whole class. One entry a line, its fields separated by a tab (or, for a line typed by
// hand, by " = "):
//
//     # Lessico di Favolino
//     Paolo VI<TAB>Paolo sesto
//     ONU<TAB>o enne u<TAB>maiuscole
//     gnocchi = gnòcchi
//
// The third field may hold "ovunque" (also inside longer words) and "maiuscole" (only with the
// same capitals). Lines starting with "#" and blank lines are ignored. UTF-8, or Windows-1252 as
// older editors save it.
class LexiconFile
{
public:
    // A file larger than this is not read (5,000 entries of 100 + 300 characters fit well).
    static constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

    struct ReadResult
    {
        Lexicon lexicon;
        // Lines that are not an entry (no separator, an empty written form, too long) or that
        // came after the list was full.
        int skippedLines = 0;
        bool tooLarge = false;   // the file was over maxFileBytes and nothing was read
        bool unreadable = false; // the file exists but could not be opened
    };

    static ReadResult parse(const QByteArray& bytes);
    static QByteArray format(const Lexicon& lexicon);

    // A missing file is an empty list.
    static ReadResult load(const QString& path);
    // Written whole or not at all (a temporary file renamed over the old one).
    static bool save(const QString& path, const Lexicon& lexicon);
};
