// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingScript.h"

#include <QList>
#include <QString>

// Where each sentence of a reading stands in the text it was cut from, so that the reading view
// can mark the sentence being read and read from the sentence clicked. The sentences are pieces
// of the text in order with only delimiters between them, so each is found at or after the end
// of the one before; the search goes on in steps (locateMore) so that a long book is mapped
// without holding up the window.
class SentencePlaces
{
public:
    SentencePlaces() = default;
    SentencePlaces(const QString& text, const ReadingScript& script);

    // Maps up to count more sentences; false once every sentence is mapped.
    bool locateMore(qint32 count);
    void locateAll()
    {
        while (locateMore(4096)) {
        }
    }

    // Sentences mapped so far (from the first).
    qint32 located() const { return static_cast<qint32>(m_starts.size()); }
    qint32 sentenceCount() const { return static_cast<qint32>(m_script.SpeechScript.size()); }
    // The first character of sentence and its length; -1 and 0 when it is not mapped (yet).
    qint32 start(qint32 sentence) const;
    qint32 length(qint32 sentence) const;
    // The sentence at or before character place (among those mapped); -1 before the first.
    qint32 sentenceAt(qint32 place) const;

private:
    QString m_text;
    ReadingScript m_script;
    QList<qint32> m_starts;
    QList<qint32> m_lengths;
    qint32 m_searchFrom = 0;
};
