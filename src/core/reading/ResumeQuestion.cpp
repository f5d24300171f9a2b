// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ResumeQuestion.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString beginningOf(QStringView sentence)
{
    // Only what can be shown is looked at: a sentence of a million characters costs nothing.
    const QString simplified =
        sentence.first(std::min(sentence.size(), MaxQuotedLength * 4)).toString().simplified();
    if (simplified.size() <= MaxQuotedLength)
        return simplified;
    qsizetype cut = simplified.lastIndexOf(u' ', MaxQuotedLength);
    if (cut <= MaxQuotedLength / 2) // one long word: cut inside it
        cut = MaxQuotedLength;
    if (simplified.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    QString beginning = simplified.first(cut);
    while (!beginning.isEmpty() && (beginning.back().isSpace() || beginning.back().isPunct()))
        beginning.chop(1);
    return beginning + u'…';
}

} // namespace

QString ResumeQuestion(QStringView sentence)
{
    return u"Vuoi riprendere da «%1»?"_s.arg(beginningOf(sentence));
}
