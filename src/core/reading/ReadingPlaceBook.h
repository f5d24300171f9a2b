// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/StoryKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The sentences where readings of stories were interrupted, so that a story read again can go
// on from there: one place per file, the most recently kept first, at most a few hundred (the
// oldest go first). A place counts only for the same text split into the same sentences; an
// edited file, or one split differently since, is read from the start.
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

        friend bool operator==(const Place&, const Place&) = default;
    };

    explicit ReadingPlaceBook(qsizetype capacity = DefaultCapacity);

    // The sentence to go on from when story, split into sentences 0 to lastSentence, is read
    // again; nothing when no place is kept for this very text.
    std::optional<qint32> placeOf(const StoryKey& story, qint32 lastSentence) const;
    // Keeps sentence as the place of story, in place of any other kept for the same file. At
    // sentence 0 there is nothing to go on from, and a sentence beyond lastSentence is no place
    // in this text: both forget the file's place instead.
    void keep(const StoryKey& story, qint32 sentence, qint32 lastSentence);
    // Forgets the place kept for the file at path (whatever text it held).
    void forget(const QString& path);

    // Most recently kept first.
    const QList<Place>& places() const { return m_places; }

    // A first line naming the format, then one line per place: the sentence, the last sentence,
    // the text's length and digest, and the path percent-encoded (UTF-8), separated by tabs.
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
