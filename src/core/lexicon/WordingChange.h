// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The characters [start, start + length) of some shown words, heard as spoken: what the user's
// pronunciation list and the program's own wording give the voice in place of the text.
struct WordingChange
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString spoken;

    friend bool operator==(const WordingChange&, const WordingChange&) = default;
};

// The words with the changes (in order, never overlapping) made.
QString applyWordingChanges(QStringView words, const QList<WordingChange>& changes);
