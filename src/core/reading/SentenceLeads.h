// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

struct ReadingScript;

// Tells whether two texts agree up to a sentence: the digest of sentences 0 to n of a script,
// chained sentence by sentence, so that a text with more written after a kept place still
// matches it. Digests are worked out as far as asked and remembered, so following a reading
// sentence by sentence hashes each sentence once.
class SentenceLeads
{
public:
    explicit SentenceLeads(const ReadingScript& script);

    // 40 lower-case hexadecimal digits; empty for a sentence the script does not have.
    QByteArray digestUpTo(qint32 sentence);

    // Whether script is the one these digests are of (it shares its sentences with it).
    bool isOf(const ReadingScript& script) const;

private:
    QStringList m_entries;     // shared with the script's own
    QList<QByteArray> m_chain; // raw digests of sentences 0..i
};
