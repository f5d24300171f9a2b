// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/LexiconEntry.h"
#include "core/lexicon/WordingChange.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// The user's pronunciation list, ready to be applied to the words a voice speaks (never to what
// is shown or printed). Where several entries could start at the same place the longest written
// form wins; the text is searched from left to right and a replaced stretch is not searched
// again, so entries never apply to each other's spoken forms.
class Lexicon
{
public:
    // Outside input: a list kept or imported holds at most this many entries of at most these
    // lengths; longer ones are refused by add() (and by the file reader before it).
    static constexpr qsizetype maxEntries = 5000;
    static constexpr qsizetype maxWrittenLength = 100;
    static constexpr qsizetype maxSpokenLength = 300;

    Lexicon() = default;
    explicit Lexicon(const QList<LexiconEntry>& entries);

    // False when the entry is refused: an empty or too long written form, a too long spoken
    // form, or a full list. An entry with the written form and case rule of an earlier one
    // takes its place.
    bool add(const LexiconEntry& entry);
    // The same for many entries at once (an imported list), indexed once at the end rather than
    // after each; returns how many were refused.
    qsizetype addAll(const QList<LexiconEntry>& entries);
    const QList<LexiconEntry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    using Change = WordingChange;
    // The changes for a run of words, in order and never overlapping.
    QList<Change> changes(QStringView words) const;
    // The words as the voice is to say them.
    QString spoken(QStringView words) const;

    friend bool operator==(const Lexicon& a, const Lexicon& b)
    {
        return a.m_entries == b.m_entries;
    }

private:
    bool insert(LexiconEntry entry);
    static char32_t key(QChar first);
    bool matchesAt(const LexiconEntry& entry, QStringView words, qsizetype at) const;
    void index();

    QList<LexiconEntry> m_entries;
    // The entries by the case-folded first character of their written form, longest first.
    QHash<char32_t, QList<qsizetype>> m_byFirst;
};
