// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProfileDocument.h"

#include "core/settings/ProfileText.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");
const QByteArray utf16LittleEndianMark("\xFF\xFE");
const QByteArray utf16BigEndianMark("\xFE\xFF");

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

// Gives the size of bytes when they are empty or all blank, so the caller must test for that
// before reading the byte at the result.
qsizetype firstNonBlank(QByteArrayView bytes)
{
    qsizetype first = 0;
    while (first < bytes.size() && isBlank(bytes.at(first)))
        ++first;
    return first;
}

// Names in the file are compared without surrounding blanks; the caller's may carry some.
bool sameName(const QString& nameInFile, const QString& wanted)
{
    return nameInFile.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

// A line break inside a name or a value would split the written line in two at the next reading.
bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// "16" and '16' read as 16, as hand-written settings files expect; a lone quote stays.
QString withoutQuotes(const QString& value)
{
    // The size test keeps a lone quote from matching itself. Only one outer pair goes, and a pair
    // with nothing inside gives an empty value.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

QByteArray utf16ToUtf8(QByteArrayView bytes, bool littleEndian)
{
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    return QString(decoder.decode(bytes)).toUtf8();
}

QByteArray utf8ToUtf16(const QByteArray& bytes, bool littleEndian)
{
    // The mark is written again because fromBytes cuts it off before decoding; the result is thus
    // comparable with the whole file.
    QStringEncoder encoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(bytes));
}

} // namespace

ProfileDocument ProfileDocument::fromBytes(const QByteArray& bytes)
{
    ProfileDocument document;
    document.m_source = bytes;
    qsizetype start = 0;
    if (bytes.startsWith(utf8ByteOrderMark)) {
        document.m_hasByteOrderMark = true;
        start = utf8ByteOrderMark.size();
    } else if (bytes.startsWith(utf16LittleEndianMark) || bytes.startsWith(utf16BigEndianMark)) {
        const bool littleEndian = bytes.startsWith(utf16LittleEndianMark);
        document.m_encoding = littleEndian ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
        // From here on the text is UTF-8 whatever the file holds, so the scan below and kindOf can
        // look for single ASCII bytes. Both UTF-16 marks are two bytes long, hence the 2.
        document.m_source = utf16ToUtf8(QByteArrayView(bytes).sliced(2), littleEndian);
        // Sequences that are not valid UTF-16 do not survive the decoding. Encoding again and
        // comparing shows this, and PrivateProfileStore then refuses to save, since a save would
        // alter lines nobody asked to change.
        document.m_canBeWrittenBack = utf8ToUtf16(document.m_source, littleEndian) == bytes;
    }
    const QByteArray& source = document.m_source;
    const qsizetype size = source.size();
    const char* data = source.constData();
    // An upper bound: a CR LF counts twice, and the 1 is for a last line without a break.
    document.m_lines.reserve(source.count('\n') + source.count('\r') + 1);
    const auto addLine = [&](qsizetype lineStart, qsizetype lineEnd, QByteArrayView lineBreak) {
        const QByteArrayView line(data + lineStart, lineEnd - lineStart);
        // A line holds offsets into m_source, not a copy, and its break is a view of a string
        // literal, so both stay good when the document is returned. The -1 says that the line has
        // no bytes of its own in m_ownLines.
        document.m_lines.append(Line{lineStart, lineEnd - lineStart, -1, kindOf(line), lineBreak});
    };
    bool firstBreak = true;
    qsizetype lineStart = start;
    for (qsizetype i = start; i < size; ++i) {
        const char byte = data[i];
        if (byte != '\r' && byte != '\n')
            continue;
        const bool crlf = byte == '\r' && i + 1 < size && data[i + 1] == '\n';
        const QByteArrayView lineBreak = crlf ? "\r\n" : (byte == '\r' ? "\r" : "\n");
        // The first break found becomes the one for lines added later, so they match the file;
        // without any break the member's initial value stays.
        if (firstBreak)
            document.m_lineBreak = lineBreak;
        firstBreak = false;
        addLine(lineStart, i, lineBreak);
        // The LF of a CR LF is stepped over, or it would count as an empty line. In "a\r\nb" the
        // break is found at 1 and the next line starts at 3.
        if (crlf)
            ++i;
        lineStart = i + 1;
    }
    // A text that ends with a break gets no extra empty line: "a\n" is one line, "a\nb" is two,
    // the second with an empty break.
    if (lineStart < size)
        addLine(lineStart, size, {});
    return document;
}

QByteArray ProfileDocument::toBytes() const
{
    const QByteArray bytes = toUtf8Bytes();
    if (m_encoding == Encoding::Utf8OrWindows1252)
        return bytes;
    return utf8ToUtf16(bytes, m_encoding == Encoding::Utf16LittleEndian);
}

QByteArray ProfileDocument::toUtf8Bytes() const
{
    qsizetype size = m_hasByteOrderMark ? utf8ByteOrderMark.size() : 0;
    // The 2 leaves room for the longest break, CR LF.
    for (const Line& line : m_lines)
        size += bytesOf(line).size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    if (m_hasByteOrderMark)
        bytes.append(utf8ByteOrderMark);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        bytes.append(bytesOf(line));
        // The file's last line may have had no line break; one is needed once a line follows.
        const bool last = i + 1 == m_lines.size();
        QByteArrayView lineBreak = line.lineBreak.isEmpty() && !last ? m_lineBreak : line.lineBreak;
        // A lone CR followed by an empty LF line (once a line between them is gone) would read
        // as one CR LF, and the empty line would vanish from the file.
        if (lineBreak == "\r" && !last && joinsCarriageReturn(m_lines.at(i + 1)))
            lineBreak = "\r\n";
        bytes.append(lineBreak);
    }
    return bytes;
}

std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const qsizetype index = findKey(*range, key);
    if (index < 0)
        return std::nullopt;
    const QString text = ProfileText::decodeLine(bytesOf(m_lines.at(index)));
    // Cuts at the first "=", so "a=b=c" gives "b=c" for "a". Trimming comes before the quotes are
    // removed, so blanks inside quotes are kept.
    return withoutQuotes(text.sliced(text.indexOf(u'=') + 1).trimmed());
}

bool ProfileDocument::canHold(const QString& section, const QString& key, const QString& value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    // nameOf ends a section's name at the first "]", so such a name would be read back shorter and
    // never found again.
    if (section.contains(u']'))
        return false;
    const QString trimmedKey = key.trimmed();
    // Each of these would make the line read as something else: "=" would end the key early, a
    // leading ";" makes a comment and a leading "[" a header. The trimmed key is tested because
    // kindOf skips leading blanks too.
    return !trimmedKey.isEmpty() && !trimmedKey.contains(u'=') && !trimmedKey.startsWith(u';') &&
           !trimmedKey.startsWith(u'[');
}

// Returns whether the document changed, not whether it succeeded: on false PrivateProfileStore
// reports success without touching the file.
bool ProfileDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    // The check is gone in builds without assertions, so callers must have asked canHold first, as
    // PrivateProfileStore does before it loads the file.
    Q_ASSERT(canHold(section, key, value));
    const auto range = findSection(section);
    if (!range) {
        // The new section goes to the end. If the line before it has no break, toBytes supplies
        // one.
        m_lines.append(ownLine(ProfileText::encodeLine(u'[' + section + u']'), LineKind::Section,
                               m_lineBreak));
        m_lines.append(
            ownLine(ProfileText::encodeLine(key + u'=' + value), LineKind::Key, m_lineBreak));
        return true;
    }
    const qsizetype index = findKey(*range, key);
    if (index >= 0) {
        // The key keeps the spelling and the line break the file gives it.
        const Line& old = m_lines.at(index);
        // Blanks around the name and "=" are not kept: "Font = 12" set to 12 becomes "Font=12",
        // which differs from the old bytes and so counts as a change.
        QByteArray replacement = ProfileText::encodeLine(nameOf(old) + u'=' + value);
        if (replacement == bytesOf(old))
            return false;
        // A last line without a line break gets one once it is changed, as every written line.
        const QByteArrayView lineBreak = old.lineBreak.isEmpty() ? "\r\n" : old.lineBreak;
        m_lines[index] = ownLine(std::move(replacement), LineKind::Key, lineBreak);
        return true;
    }
    // A new key goes after the section's last key, so blank lines and comments before the next
    // header stay below it. With the header at 0, a key at 1 and a blank line at 2, it is inserted
    // at 2; in a section without keys, right under the header.
    qsizetype insertAt = range->header + 1;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        if (m_lines.at(i).kind == LineKind::Key)
            insertAt = i + 1;
    }
    m_lines.insert(
        insertAt, ownLine(ProfileText::encodeLine(key + u'=' + value), LineKind::Key, m_lineBreak));
    return true;
}

bool ProfileDocument::removeSection(const QString& section)
{
    const auto range = findSection(section);
    if (!range)
        return false;
    // Comments and blank lines up to the next header go with the section. A second section of the
    // same name stays.
    m_lines.remove(range->header, range->end - range->header);
    return true;
}

bool ProfileDocument::removeKey(const QString& section, const QString& key)
{
    const auto range = findSection(section);
    if (!range)
        return false;
    const qsizetype index = findKey(*range, key);
    if (index < 0)
        return false;
    m_lines.remove(index);
    return true;
}

ProfileDocument::LineKind ProfileDocument::kindOf(QByteArrayView bytes)
{
    // The order of the tests matters: ";a=1" is a comment and "[a=b]" a header, although both
    // contain "=".
    const qsizetype first = firstNonBlank(bytes);
    if (first == bytes.size() || bytes.at(first) == ';')
        return LineKind::Other;
    // A header that lost its "]" still opens its section, so that the whole section is not
    // silently ignored (and a save does not add a second one).
    if (bytes.at(first) == '[')
        return LineKind::Section;
    if (bytes.indexOf('=', first) >= 0)
        return LineKind::Key;
    return LineKind::Other;
}

bool ProfileDocument::joinsCarriageReturn(const Line& line) const
{
    return bytesOf(line).isEmpty() && line.lineBreak.startsWith('\n');
}

QByteArrayView ProfileDocument::bytesOf(const Line& line) const
{
    // The result is a view, not a copy, and must not outlive the document.
    if (line.ownLine >= 0)
        return m_ownLines.at(line.ownLine);
    return QByteArrayView(m_source).sliced(line.start, line.length);
}

// A section's name lies between "[" and the first "]"; a key's name before the first "=".
// Either without surrounding blanks. The whole line decides between UTF-8 and Windows-1252.
QString ProfileDocument::nameOf(const Line& line) const
{
    const QString text = ProfileText::decodeLine(bytesOf(line));
    if (line.kind == LineKind::Section) {
        const qsizetype open = text.indexOf(u'[');
        qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            close = text.size();
        return text.sliced(open + 1, close - open - 1).trimmed();
    }
    // Needs a line of kind Key, which is sure to have an "="; callers test the kind before asking
    // for the name.
    return text.first(text.indexOf(u'=')).trimmed();
}

ProfileDocument::Line ProfileDocument::ownLine(QByteArray bytes, LineKind kind,
                                               QByteArrayView lineBreak)
{
    // Lines refer to these bytes by index, so entries are only added here: the bytes of a replaced
    // or removed line stay, and the other indexes remain right.
    m_ownLines.append(std::move(bytes));
    return Line{0, 0, m_ownLines.size() - 1, kind, lineBreak};
}

std::optional<ProfileDocument::SectionRange>
ProfileDocument::findSection(const QString& section) const
{
    const qsizetype count = m_lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind != LineKind::Section || !sameName(nameOf(line), section))
            continue;
        // The end is one past the section's last line. Lines above the first header belong to no
        // section, so keys there are never found.
        qsizetype end = i + 1;
        while (end < count && m_lines.at(end).kind != LineKind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

qsizetype ProfileDocument::findKey(SectionRange range, const QString& key) const
{
    // Among keys of the same name the first one wins, for reading, changing and removing alike.
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == LineKind::Key && sameName(nameOf(line), key))
            return i;
    }
    return -1;
}
