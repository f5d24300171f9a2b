// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of a text file as the reading view takes it: decoded, its paragraphs joined as the
// first byte says, cut into sentences, each sentence found again in the text (SentencePlaces);
// its words divided into syllables, and the syllable-by-syllable speech made of it, whose words
// once the tags are read must be the text itself.

#include "FuzzCheck.h"

#include "agent/speech/SpeechText.h"
#include "core/reading/ParagraphJoiner.h"
#include "core/reading/SentencePlaces.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/reading/SpokenSpelling.h"
#include "core/text/ItalianSyllables.h"
#include "core/text/TextDecoder.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString decoded = DecodeText(bytes);
    const QString text = ParagraphJoiner::textToSplit(decoded, ParagraphMode(selector % 3));
    const SplittingRules rules = (selector & 4) ? SplittingRules::Smart : SplittingRules::Original;

    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, text, u".\r\n"_s, rules);
    SentencePlaces places(text, script);
    places.locateAll();
    FUZZ_CHECK(places.located() == script.LastSentence + 1);
    qint32 end = 0;
    for (qint32 i = 0; i < places.located(); ++i) {
        FUZZ_CHECK(places.start(i) >= end);
        FUZZ_CHECK(text.mid(places.start(i), places.length(i)) ==
                   SentenceOfEntry(script.SpeechScript.at(i)));
        FUZZ_CHECK(places.sentenceAt(places.start(i)) == i);
        end = places.start(i) + places.length(i);
    }

    qsizetype last = 0;
    for (const ItalianSyllables::Span& span : ItalianSyllables::syllables(text)) {
        FUZZ_CHECK(span.start >= last && span.length > 0);
        FUZZ_CHECK(span.start + span.length <= text.size());
        last = span.start + span.length;
    }
    FUZZ_CHECK(SpeechText::plainText(SpokenSpelling::bySyllables(text)) == text);
    return 0;
}
