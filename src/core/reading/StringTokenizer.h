// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Cuts a text into tokens at any of a set of single delimiter characters. A run of delimiters
// separates like one; a token is never empty and never contains a delimiter; tokens are not
// trimmed. It knows nothing of sentences or speech: the speech script builder gives it the
// sentence delimiters. The rest of the text is kept as a position in UserString, so a pass over a
// long text copies nothing but the tokens it hands out.
class StringTokenizer
{
public:
    // The text last written, whole (not what is left of it).
    QString UserString() const { return m_userString; }
    // Stores the text and starts tokenizing again from its beginning.
    void setUserString(const QString& text);

    QString Delimiters() const { return m_delimiters; }
    // Every character is a delimiter; order and repetition do not matter. The rest of the text is
    // left as it is: the new delimiters apply from the next NextToken on.
    void setDelimiters(const QString& delimiters);

    // The next token, or "" when none is left (also at once when Delimiters is empty).
    QString NextToken();

    // Like NextToken, but without copying: the view points into UserString and stays valid until
    // UserString is written again. An empty view means the end.
    QStringView nextTokenView();

    bool isDelimiter(QChar character) const
    {
        const char16_t code = character.unicode();
        if (code < m_asciiDelimiter.size())
            return m_asciiDelimiter[code];
        return !m_otherDelimiters.isEmpty() && m_otherDelimiters.contains(character);
    }

private:
    QString m_userString;
    qsizetype m_position = 0; // start of the text not yet consumed
    QString m_delimiters;
    std::array<bool, 128> m_asciiDelimiter{}; // fast lookup for the usual delimiters
    QString m_otherDelimiters;                // delimiters outside ASCII, searched one by one
};
