// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/StoryKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The sentences where readings of stories were interrupted, so that a story read again can go
// on from there: one place per file, the most recently kept first, at most a few hundred (the
// oldest go first). A place counts for the same text split into the same sentences, also when
// the file has been moved, and for a text that agrees with it up to the sentence reached (more
// was written after it); a file edited before its place, or split differently since, is read
// from the start.
//
// The book is kept in a small text file of its own (see toBytes), written atomically. Whatever
// that file holds, reading it never fails: entries that cannot be understood are skipped. It
// knows nothing of where the file is or of when to ask the user; that is the window's part.
class ReadingPlaceBook
{
public:
    // Places kept at most.
    static constexpr qsizetype DefaultCapacity = 300;
    // Bytes of a places file read at most; anything after them (older places) is ignored.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    struct Place
    {
        StoryKey story;
        qint32 sentence = 0;     // the sentence reached, as the counter shows it (1 or more)
        qint32 lastSentence = 0; // the last sentence of the text when it was read
        QByteArray lead;         // SentenceLeads' digest up to sentence; empty when not known

        friend bool operator==(const Place&, const Place&) = default;
    };

    explicit ReadingPlaceBook(qsizetype capacity = DefaultCapacity);

    // The digest of a text's sentences 0 to n (SentenceLeads), empty when it has no sentence n.
    using LeadDigest = std::function<QByteArray(qint32 sentence)>;

    // The sentence to go on from when story, split into sentences 0 to lastSentence, is read
    // again; nothing when no place is kept for this text. The file's own place counts for the
    // very same text, or for one whose lead up to the place is the kept one; without a place of
    // its own, one kept for the very same text at another path (the file was moved) counts.
    std::optional<qint32> placeOf(const StoryKey& story, qint32 lastSentence,
                                  const LeadDigest& leadOf = {}) const;
    // Keeps sentence as the place of story, in place of any other kept for the same file. At
    // sentence 0 there is nothing to go on from, and a sentence beyond lastSentence is no place
    // in this text: both forget the file's place instead.
    void keep(const StoryKey& story, qint32 sentence, qint32 lastSentence, QByteArray lead = {});
    // Forgets the place kept for the file at path (whatever text it held).
    void forget(const QString& path);

    // Most recently kept first.
    const QList<Place>& places() const { return m_places; }

    // A first line naming the format, then one line per place: the sentence, the last sentence,
    // the text's length and digest, the lead ("-" when not known) and the path percent-encoded
    // (UTF-8), separated by tabs. Files of the first format, without the lead, are read too.
    QByteArray toBytes() const;
    static ReadingPlaceBook fromBytes(const QByteArray& bytes,
                                      qsizetype capacity = DefaultCapacity);

    // No file, or one that cannot be read, gives an empty book.
    static ReadingPlaceBook load(const QString& path, qsizetype capacity = DefaultCapacity);
    // Writes the book to path through a temporary file renamed over it, creating the folder:
    // on failure the file keeps what it held before.
    bool save(const QString& path) const;

private:
    void add(Place place);

    qsizetype m_capacity;
    QList<Place> m_places;
};
