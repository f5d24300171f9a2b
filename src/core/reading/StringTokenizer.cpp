// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/StringTokenizer.h"

// Walks the text front to back: each token request skips leading delimiters, takes the run up to
// the next one and leaves the position just past it. Only writing the text rewinds; new delimiters
// apply from the current position. With ";" the text "a;;b" gives "a" and position 2, then "b" and
// position 4.
void StringTokenizer::setUserString(const QString& text)
{
    m_userString = text;
    m_position = 0;
}

void StringTokenizer::setDelimiters(const QString& delimiters)
{
    m_delimiters = delimiters;
    m_asciiDelimiter.fill(false);
    m_otherDelimiters.clear();
    for (const QChar character : delimiters) {
        if (character.unicode() < m_asciiDelimiter.size())
            m_asciiDelimiter[character.unicode()] = true;
        else if (!m_otherDelimiters.contains(character))
            m_otherDelimiters.append(character);
    }
}

QString StringTokenizer::NextToken()
{
    return nextTokenView().toString();
}

QStringView StringTokenizer::nextTokenView()
{
    const qsizetype length = m_userString.size();
    if (m_position >= length || m_delimiters.isEmpty())
        return {};

    const QChar* const text = m_userString.constData();
    qsizetype start = m_position;
    while (start < length && isDelimiter(text[start]))
        ++start;
    // Only delimiters were left, so the position jumps to the end and later calls stop at the
    // first test.
    if (start == length) {
        m_position = length;
        return {};
    }

    qsizetype end = start + 1;
    while (end < length && !isDelimiter(text[end]))
        ++end;
    // The delimiter that ends the token belongs to neither this token nor the next.
    m_position = end < length ? end + 1 : length;
    return QStringView(text + start, end - start);
}
