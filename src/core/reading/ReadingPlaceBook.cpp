// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ReadingPlaceBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

const QByteArray FirstHeader = QByteArrayLiteral("Favolino reading places 1");
const QByteArray Header = QByteArrayLiteral("Favolino reading places 2");
constexpr qsizetype DigestLength = 40;

bool isDigest(const QByteArray& text)
{
    return text.size() == DigestLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A whole decimal number from 0 up, written plainly (no sign, blanks or other bases).
std::optional<qint64> plainNumber(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toLongLong();
}

// withLead: a line of the second format, with the lead before the path.
std::optional<ReadingPlaceBook::Place> parsePlace(QByteArrayView line, bool withLead)
{
    // Counted first: a long damaged line is not cut into thousands of pieces.
    if (line.count('\t') != (withLead ? 5 : 4))
        return std::nullopt;
    QList<QByteArray> fields = line.toByteArray().split('\t');
    QByteArray lead;
    if (withLead) {
        lead = fields.takeAt(4);
        if (lead == "-")
            lead.clear();
        else if (!isDigest(lead))
            return std::nullopt;
    }
    const std::optional<qint64> sentence = plainNumber(fields.at(0));
    const std::optional<qint64> last = plainNumber(fields.at(1));
    const std::optional<qint64> length = plainNumber(fields.at(2));
    if (!sentence || !last || !length || *sentence < 1 || *last < *sentence || *last > 0x7fffffff ||
        !isDigest(fields.at(3)))
        return std::nullopt;
    const QByteArray pathBytes = QByteArray::fromPercentEncoding(fields.at(4));
    const QString path = QString::fromUtf8(pathBytes);
    // A path that is not whole UTF-8 or not absolute was not written by us.
    if (path.isEmpty() || path.toUtf8() != pathBytes || !QDir::isAbsolutePath(path) ||
        path.contains(QChar(0)))
        return std::nullopt;
    return ReadingPlaceBook::Place{
        .story = StoryKey{.path = path, .length = *length, .digest = fields.at(3)},
        .sentence = static_cast<qint32>(*sentence),
        .lastSentence = static_cast<qint32>(*last),
        .lead = lead,
    };
}

} // namespace

ReadingPlaceBook::ReadingPlaceBook(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1))
{}

std::optional<qint32> ReadingPlaceBook::placeOf(const StoryKey& story, qint32 lastSentence,
                                                const LeadDigest& leadOf) const
{
    const auto sameText = [&](const Place& place) {
        return place.story.length == story.length && place.story.digest == story.digest &&
               place.lastSentence == lastSentence;
    };
    for (const Place& place : m_places) {
        if (place.story.path != story.path)
            continue;
        if (sameText(place))
            return place.sentence;
        if (leadOf && !place.lead.isEmpty() && place.sentence <= lastSentence &&
            leadOf(place.sentence) == place.lead)
            return place.sentence;
        return std::nullopt;
    }
    for (const Place& place : m_places) {
        if (sameText(place))
            return place.sentence;
    }
    return std::nullopt;
}

void ReadingPlaceBook::keep(const StoryKey& story, qint32 sentence, qint32 lastSentence,
                            QByteArray lead)
{
    forget(story.path);
    if (sentence < 1 || sentence > lastSentence)
        return;
    m_places.prepend(Place{.story = story,
                           .sentence = sentence,
                           .lastSentence = lastSentence,
                           .lead = std::move(lead)});
    while (m_places.size() > m_capacity)
        m_places.removeLast();
}

void ReadingPlaceBook::forget(const QString& path)
{
    m_places.removeIf([&path](const Place& place) { return place.story.path == path; });
}

void ReadingPlaceBook::add(Place place)
{
    if (m_places.size() >= m_capacity)
        return;
    // The first entry of a file is its latest place; an older one written after it is stale.
    const bool known = std::any_of(m_places.cbegin(), m_places.cend(), [&place](const Place& kept) {
        return kept.story.path == place.story.path;
    });
    if (!known)
        m_places.append(std::move(place));
}

QByteArray ReadingPlaceBook::toBytes() const
{
    QByteArray bytes = Header + '\n';
    for (const Place& place : m_places) {
        bytes += QByteArray::number(place.sentence) + '\t' +
                 QByteArray::number(place.lastSentence) + '\t' +
                 QByteArray::number(place.story.length) + '\t' + place.story.digest + '\t' +
                 (place.lead.isEmpty() ? QByteArray("-") : place.lead) + '\t' +
                 place.story.path.toUtf8().toPercentEncoding("/") + '\n';
    }
    return bytes;
}

ReadingPlaceBook ReadingPlaceBook::fromBytes(const QByteArray& bytes, qsizetype capacity)
{
    ReadingPlaceBook book(capacity);
    // Line by line, up to the places that fit: a file of millions of empty lines costs nothing.
    qsizetype from = 0;
    bool first = true;
    bool withLead = true;
    while (from < bytes.size() && book.m_places.size() < book.m_capacity) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = QByteArrayView(bytes).sliced(from, end - from);
        from = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (first) {
            // Another format, or none: nothing in it can be trusted to be a place.
            const QByteArrayView header = line.trimmed();
            if (header != Header && header != FirstHeader)
                return book;
            withLead = header == Header;
            first = false;
        } else if (std::optional<Place> place = parsePlace(line, withLead)) {
            book.add(std::move(*place));
        }
    }
    return book;
}

ReadingPlaceBook ReadingPlaceBook::load(const QString& path, qsizetype capacity)
{
    QFile file(path);
    // Only a plain file: a pipe or a device in its place could block the program or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return ReadingPlaceBook(capacity);
    return fromBytes(file.read(MaxFileBytes), capacity);
}

bool ReadingPlaceBook::save(const QString& path) const
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toBytes();
    // The last of the bytes reach the disk at the flush: a full disk shows there.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
