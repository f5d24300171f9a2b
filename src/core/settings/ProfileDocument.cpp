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

// Names in the file are stored without surrounding blanks; the caller's may carry some.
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
    qsizetype start = 0;
    if (bytes.startsWith(utf8ByteOrderMark)) {
        document.m_hasByteOrderMark = true;
        start = utf8ByteOrderMark.size();
    }
    const qsizetype size = bytes.size();
    qsizetype lineStart = start;
    for (qsizetype i = start; i < size; ++i) {
        const char byte = bytes.at(i);
        if (byte != '\r' && byte != '\n')
            continue;
        document.m_lines.append(parseLine(bytes.sliced(lineStart, i - lineStart)));
        if (byte == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size)
        document.m_lines.append(parseLine(bytes.sliced(lineStart)));
    return document;
}

QByteArray ProfileDocument::toBytes() const
{
    qsizetype size = m_hasByteOrderMark ? utf8ByteOrderMark.size() : 0;
    for (const Line& line : m_lines)
        size += line.bytes.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    if (m_hasByteOrderMark)
        bytes.append(utf8ByteOrderMark);
    for (const Line& line : m_lines) {
        bytes.append(line.bytes);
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
    const QString text = ProfileText::decodeLine(m_lines.at(index).bytes);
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
        m_lines.append(sectionLine(section));
        m_lines.append(keyLine(key, value));
        return true;
    }
    const qsizetype index = findKey(*range, key);
    if (index >= 0) {
        // The key keeps the spelling the file gives it.
        Line replacement = keyLine(m_lines.at(index).name, value);
        if (replacement.bytes == m_lines.at(index).bytes)
            return false;
        m_lines[index] = std::move(replacement);
        return true;
    }
    qsizetype insertAt = range->header + 1;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        if (m_lines.at(i).kind == LineKind::Key)
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, keyLine(key, value));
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

ProfileDocument::Line ProfileDocument::parseLine(QByteArray bytes)
{
    Line line;
    line.bytes = std::move(bytes);
    const QByteArray& text = line.bytes;
    qsizetype first = 0;
    while (first < text.size() && isBlank(text.at(first)))
        ++first;
    if (first == text.size() || text.at(first) == ';')
        return line;
    if (text.at(first) == '[') {
        const qsizetype close = text.indexOf(']', first + 1);
        if (close >= 0) {
            line.kind = LineKind::Section;
            line.name =
                ProfileText::decodeLine(text.sliced(first + 1, close - first - 1)).trimmed();
            return line;
        }
    }
    const qsizetype equals = text.indexOf('=', first);
    if (equals >= 0) {
        line.kind = LineKind::Key;
        // The whole line decides between UTF-8 and Windows-1252, so decode it whole.
        const QString decoded = ProfileText::decodeLine(text);
        line.name = decoded.first(decoded.indexOf(u'=')).trimmed();
    }
    return line;
}

ProfileDocument::Line ProfileDocument::keyLine(const QString& key, const QString& value)
{
    Line line;
    line.bytes = ProfileText::encodeLine(key + u'=' + value);
    line.kind = LineKind::Key;
    line.name = key.trimmed();
    return line;
}

ProfileDocument::Line ProfileDocument::sectionLine(const QString& section)
{
    Line line;
    line.bytes = ProfileText::encodeLine(u'[' + section + u']');
    line.kind = LineKind::Section;
    line.name = section.trimmed();
    return line;
}

std::optional<ProfileDocument::SectionRange>
ProfileDocument::findSection(const QString& section) const
{
    const qsizetype count = m_lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind != LineKind::Section || !sameName(line.name, section))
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
        if (line.kind == LineKind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}
