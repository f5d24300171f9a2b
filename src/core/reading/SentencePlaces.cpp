// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SentencePlaces.h"

#include "core/reading/SpeechScriptBuilder.h"

#include <algorithm>

SentencePlaces::SentencePlaces(const QString& text, const ReadingScript& script)
    : m_text(text), m_script(script)
{}

bool SentencePlaces::locateMore(qint32 count)
{
    const qint32 total = sentenceCount();
    for (qint32 n = 0; n < count && located() < total; ++n) {
        const QString sentence = SentenceOfEntry(m_script.SpeechScript.at(located()));
        qsizetype place = m_text.indexOf(sentence, m_searchFrom);
        if (place < 0) {
            // Not a piece of this text (it cannot happen with the text the script was built
            // from): the rest is left unmapped rather than mapped wrongly.
            m_script.SpeechScript.resize(located());
            return false;
        }
        m_starts.append(static_cast<qint32>(place));
        m_lengths.append(static_cast<qint32>(sentence.size()));
        m_searchFrom = static_cast<qint32>(place + sentence.size());
    }
    return located() < sentenceCount();
}

qint32 SentencePlaces::start(qint32 sentence) const
{
    return sentence >= 0 && sentence < located() ? m_starts.at(sentence) : -1;
}

qint32 SentencePlaces::length(qint32 sentence) const
{
    return sentence >= 0 && sentence < located() ? m_lengths.at(sentence) : 0;
}

qint32 SentencePlaces::sentenceAt(qint32 place) const
{
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), place);
    return static_cast<qint32>(after - m_starts.cbegin()) - 1;
}
