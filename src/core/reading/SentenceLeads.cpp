// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SentenceLeads.h"

#include "core/reading/ReadingScript.h"
#include "core/reading/SpeechScriptBuilder.h"

#include <QCryptographicHash>

SentenceLeads::SentenceLeads(const ReadingScript& script) : m_entries(script.SpeechScript) {}

// Compares the address of the list's storage, not its texts: copies of a QStringList share one
// buffer, so this is instant, but an equal list built separately does not match.
bool SentenceLeads::isOf(const ReadingScript& script) const
{
    return m_entries.constData() == script.SpeechScript.constData() &&
           m_entries.size() == script.SpeechScript.size();
}

QByteArray SentenceLeads::digestUpTo(qint32 sentence)
{
    if (sentence < 0 || sentence >= m_entries.size())
        return {};
    // Each digest takes in the raw digest before it, so the chain grows in order without gaps:
    // with 0 to 2 held, asking for 5 hashes 3, 4 and 5.
    while (m_chain.size() <= sentence) {
        // Only the sentence itself counts, not the marks and pauses around it.
        const QString text = SentenceOfEntry(m_entries.at(m_chain.size()));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (!m_chain.isEmpty())
            hash.addData(m_chain.last());
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                                    text.size() * qsizetype(sizeof(char16_t))));
        m_chain.append(hash.result());
    }
    return m_chain.at(sentence).toHex();
}
