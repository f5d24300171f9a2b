// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SpeechText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Splits a tagged speech text into text, mark and pause segments in one left-to-right pass. The
// parser looks at each backslash and hands the builder a character or a whole tag; the builder
// gathers characters into a run and closes it when a mark or pause arrives. Positions count UTF-16
// units of plain text, so tags take no room in them.
constexpr QChar backslash = u'\\';

bool isTagNameLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A tag found at a backslash: \Name=value\ on one line.
struct Tag
{
    // Both views point into the text given to readTag, which must outlive the tag.
    QStringView name;
    QStringView value;
    qsizetype end = 0; // index just past the closing backslash
};

bool readTag(const QString& text, qsizetype at, Tag* tag)
{
    qsizetype nameEnd = at + 1;
    while (nameEnd < text.size() && isTagNameLetter(text.at(nameEnd)))
        ++nameEnd;
    if (nameEnd == at + 1 || nameEnd >= text.size() || text.at(nameEnd) != u'=')
        return false;
    qsizetype close = nameEnd + 1;
    while (close < text.size() && text.at(close) != backslash && text.at(close) != u'\n' &&
           text.at(close) != u'\r')
        ++close;
    if (close >= text.size() || text.at(close) != backslash)
        return false;
    tag->name = QStringView(text).mid(at + 1, nameEnd - at - 1);
    tag->value = QStringView(text).mid(nameEnd + 1, close - nameEnd - 1);
    tag->end = close + 1;
    return true;
}

class SegmentBuilder
{
public:
    void addChar(QChar c)
    {
        // An empty run means this character opens a new one, so its plain position is kept for
        // flushText.
        if (m_pending.isEmpty())
            m_pendingStart = m_plainLength;
        m_pending.append(c);
        ++m_plainLength;
    }

    void addTag(const Tag& tag)
    {
        const QStringView value = tag.value.trimmed();
        bool ok = false;
        if (tag.name.compare(u"Mrk"_s, Qt::CaseInsensitive) == 0) {
            const qint32 id = value.toInt(&ok);
            if (ok) {
                SpeechSegment mark;
                mark.kind = SpeechSegment::Kind::Mark;
                mark.bookmarkId = id;
                add(std::move(mark));
            }
        } else if (tag.name.compare(u"Pau"_s, Qt::CaseInsensitive) == 0) {
            const qlonglong ms = value.toLongLong(&ok);
            if (ok) {
                SpeechSegment pause;
                pause.kind = SpeechSegment::Kind::Pause;
                // Clamped while still 64-bit, so the cast to int cannot overflow: 90000 becomes
                // 60000 and -5 becomes 0.
                pause.pauseMs = int(std::clamp<qlonglong>(ms, 0, SpeechText::maxPauseMs));
                add(std::move(pause));
            }
        }
        // Every other tag (voice, speed, emphasis of other engines) is accepted and ignored.
    }

    QList<SpeechSegment> finish()
    {
        flushText();
        return std::move(m_segments);
    }

private:
    void add(SpeechSegment segment)
    {
        // Words gathered so far must go in first, or the mark or pause would come before them.
        flushText();
        m_segments.append(std::move(segment));
    }

    void flushText()
    {
        if (m_pending.isEmpty())
            return;
        SpeechSegment text;
        text.text = std::move(m_pending);
        text.plainStart = m_pendingStart;
        m_segments.append(std::move(text));
        // A moved-from string has no promised content, and addChar relies on an empty one.
        m_pending.clear();
    }

    QList<SpeechSegment> m_segments;
    QString m_pending;
    int m_pendingStart = 0;
    int m_plainLength = 0;
};

} // namespace

QList<SpeechSegment> SpeechText::parse(const QString& tagged)
{
    SegmentBuilder builder;
    qsizetype i = 0;
    while (i < tagged.size()) {
        const QChar c = tagged.at(i);
        if (c != backslash) {
            builder.addChar(c);
            ++i;
        } else if (i + 1 < tagged.size() && tagged.at(i + 1) == backslash) {
            builder.addChar(backslash);
            i += 2;
        } else if (Tag tag; readTag(tagged, i, &tag)) {
            builder.addTag(tag);
            i = tag.end;
        } else {
            // Not a tag: a backslash of the story (a path, a lone one at the end) is spoken.
            builder.addChar(backslash);
            // Only the backslash is passed, so a real tag further on is still found.
            ++i;
        }
    }
    return builder.finish();
}

// Joins the text segments of the same parse, so each plainStart is an index into this string.
QString SpeechText::plainText(const QString& tagged)
{
    QString plain;
    for (const SpeechSegment& segment : parse(tagged)) {
        if (segment.kind == SpeechSegment::Kind::Text)
            plain += segment.text;
    }
    return plain;
}
