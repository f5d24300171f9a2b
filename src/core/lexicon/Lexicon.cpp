// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lexicon/Lexicon.h"

#include <algorithm>

namespace {

// Finds the written forms of the list in a text and swaps them for their spoken ones. Entries
// enter through insert(), which trims, checks and stores them; index() then rebuilds m_byFirst,
// whose lists hold positions in m_entries. changes() walks the text, looks up the candidates for
// the current character and lets matchesAt() decide, and spoken() applies what was found. Because
// m_byFirst holds positions and not entries, index() has to run after insertions and before the
// next search.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

Lexicon::Lexicon(const QList<LexiconEntry>& entries)
{
    addAll(entries);
}

qsizetype Lexicon::addAll(const QList<LexiconEntry>& entries)
{
    qsizetype refused = 0;
    for (const LexiconEntry& entry : entries) {
        if (!insert(entry))
            ++refused;
    }
    index();
    return refused;
}

bool Lexicon::add(const LexiconEntry& entry)
{
    if (!insert(entry))
        return false;
    index();
    return true;
}

bool Lexicon::insert(LexiconEntry entry)
{
    entry.written = entry.written.trimmed();
    entry.spoken = entry.spoken.trimmed();
    if (entry.written.isEmpty() || entry.written.size() > maxWrittenLength ||
        entry.spoken.size() > maxSpokenLength)
        return false;
    // The case rule is part of an entry's identity: "ONU" with matchCase and "onu" without it
    // stand side by side, while "onu" and "Onu", both without it, are one entry. The later one
    // takes over the earlier one's position.
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const LexiconEntry& e) {
        return e.matchCase == entry.matchCase &&
               e.written.compare(entry.written,
                                 entry.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    });
    if (same != m_entries.end()) {
        *same = entry;
    } else {
        // Checked only for a new entry, so a full list still accepts a replacement.
        if (m_entries.size() >= maxEntries)
            return false;
        m_entries.append(entry);
    }
    return true;
}

char32_t Lexicon::key(QChar first)
{
    // Folded for entries with matchCase too; the lookup only narrows the choice, and matchesAt()
    // compares the case.
    return first.toCaseFolded().unicode();
}

void Lexicon::index()
{
    m_byFirst.clear();
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_byFirst[key(m_entries.at(i).written.front())].append(i);
    for (QList<qsizetype>& candidates : m_byFirst) {
        // The stable sort keeps list order among forms of equal length, so the earlier entry is
        // tried first.
        std::stable_sort(candidates.begin(), candidates.end(), [this](qsizetype a, qsizetype b) {
            return m_entries.at(a).written.size() > m_entries.at(b).written.size();
        });
    }
}

bool Lexicon::matchesAt(const LexiconEntry& entry, QStringView words, qsizetype at) const
{
    const QStringView written = entry.written;
    if (at + written.size() > words.size())
        return false;
    const Qt::CaseSensitivity cs = entry.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (words.mid(at, written.size()).compare(written, cs) != 0)
        return false;
    if (!entry.wholeWord)
        return true;
    // A written form that begins or ends with a mark ("S.", "#") has no word edge to keep there.
    const bool edgeBefore =
        !isWordCharacter(written.front()) || at == 0 || !isWordCharacter(words.at(at - 1));
    // For a whole-word "ONU" at 0 in "ONUs", end is 3 and the "s" there is a word character, so
    // the match is refused; in "ONU." it is accepted.
    const qsizetype end = at + written.size();
    const bool edgeAfter =
        !isWordCharacter(written.back()) || end == words.size() || !isWordCharacter(words.at(end));
    return edgeBefore && edgeAfter;
}

QList<Lexicon::Change> Lexicon::changes(QStringView words) const
{
    QList<Change> found;
    if (m_entries.isEmpty())
        return found;
    qsizetype i = 0;
    while (i < words.size()) {
        const auto candidates = m_byFirst.constFind(key(words.at(i)));
        const LexiconEntry* matched = nullptr;
        if (candidates != m_byFirst.cend()) {
            for (const qsizetype index : *candidates) {
                if (matchesAt(m_entries.at(index), words, i)) {
                    matched = &m_entries.at(index);
                    break;
                }
            }
        }
        if (matched) {
            found.append({i, matched->written.size(), matched->spoken});
            // insert() refuses empty written forms, so this step is at least 1 and the loop moves
            // on.
            i += matched->written.size();
        } else {
            ++i;
        }
    }
    return found;
}

QString Lexicon::spoken(QStringView words) const
{
    return applyWordingChanges(words, changes(words));
}
