// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lexicon/WordingChange.h"

// Copies the words between changes and puts each spoken form where its stretch stood; an empty
// spoken form removes the stretch.
QString applyWordingChanges(QStringView words, const QList<WordingChange>& changes)
{
    QString heard;
    qsizetype at = 0;
    for (const WordingChange& change : changes) {
        heard += words.mid(at, change.start - at);
        heard += change.spoken;
        at = change.start + change.length;
    }
    heard += words.mid(at);
    return heard;
}
