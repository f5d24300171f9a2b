// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProfileDocument.h"

#include "core/settings/ProfileText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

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

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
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
    }
    const qsizetype size = bytes.size();
    const char* data = bytes.constData();
    document.m_lines.reserve(bytes.count('\n') + bytes.count('\r') + 1);
    const auto addLine = [&](qsizetype lineStart, qsizetype lineEnd) {
        const QByteArrayView line(data + lineStart, lineEnd - lineStart);
        document.m_lines.append(Line{lineStart, lineEnd - lineStart, -1, kindOf(line)});
    };
    qsizetype lineStart = start;
    for (qsizetype i = start; i < size; ++i) {
        const char byte = data[i];
        if (byte != '\r' && byte != '\n')
            continue;
        addLine(lineStart, i);
        if (byte == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size)
        addLine(lineStart, size);
    return document;
}

QByteArray ProfileDocument::toBytes() const
{
    qsizetype size = m_hasByteOrderMark ? utf8ByteOrderMark.size() : 0;
    for (const Line& line : m_lines)
        size += bytesOf(line).size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    if (m_hasByteOrderMark)
        bytes.append(utf8ByteOrderMark);
    for (const Line& line : m_lines) {
        bytes.append(bytesOf(line));
        bytes.append("\r\n");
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
    return text.sliced(text.indexOf(u'=') + 1).trimmed();
}

bool ProfileDocument::canHold(const QString& section, const QString& key, const QString& value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    if (section.contains(u']'))
        return false;
    const QString trimmedKey = key.trimmed();
    return !trimmedKey.isEmpty() && !trimmedKey.contains(u'=') && !trimmedKey.startsWith(u';') &&
           !trimmedKey.startsWith(u'[');
}

bool ProfileDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    Q_ASSERT(canHold(section, key, value));
    const auto range = findSection(section);
    if (!range) {
        m_lines.append(ownLine(ProfileText::encodeLine(u'[' + section + u']'), LineKind::Section));
        m_lines.append(ownLine(ProfileText::encodeLine(key + u'=' + value), LineKind::Key));
        return true;
    }
    const qsizetype index = findKey(*range, key);
    if (index >= 0) {
        // The key keeps the spelling the file gives it.
        QByteArray replacement = ProfileText::encodeLine(nameOf(m_lines.at(index)) + u'=' + value);
        if (replacement == bytesOf(m_lines.at(index)))
            return false;
        m_lines[index] = ownLine(std::move(replacement), LineKind::Key);
        return true;
    }
    qsizetype insertAt = range->header + 1;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        if (m_lines.at(i).kind == LineKind::Key)
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, ownLine(ProfileText::encodeLine(key + u'=' + value), LineKind::Key));
    return true;
}

bool ProfileDocument::removeSection(const QString& section)
{
    const auto range = findSection(section);
    if (!range)
        return false;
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
    const qsizetype first = firstNonBlank(bytes);
    if (first == bytes.size() || bytes.at(first) == ';')
        return LineKind::Other;
    if (bytes.at(first) == '[' && bytes.indexOf(']', first + 1) >= 0)
        return LineKind::Section;
    if (bytes.indexOf('=', first) >= 0)
        return LineKind::Key;
    return LineKind::Other;
}

QByteArrayView ProfileDocument::bytesOf(const Line& line) const
{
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
        const qsizetype close = text.indexOf(u']', open + 1);
        return text.sliced(open + 1, close - open - 1).trimmed();
    }
    return text.first(text.indexOf(u'=')).trimmed();
}

ProfileDocument::Line ProfileDocument::ownLine(QByteArray bytes, LineKind kind)
{
    m_ownLines.append(std::move(bytes));
    return Line{0, 0, m_ownLines.size() - 1, kind};
}

std::optional<ProfileDocument::SectionRange>
ProfileDocument::findSection(const QString& section) const
{
    const qsizetype count = m_lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind != LineKind::Section || !sameName(nameOf(line), section))
            continue;
        qsizetype end = i + 1;
        while (end < count && m_lines.at(end).kind != LineKind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

qsizetype ProfileDocument::findKey(SectionRange range, const QString& key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == LineKind::Key && sameName(nameOf(line), key))
            return i;
    }
    return -1;
}
