// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/PreparedText.h"

#include "core/reading/SpeechScriptBuilder.h"
#include "core/reading/StringTokenizer.h"

#include <algorithm>

// Reads, joins and splits in that order, each step working on the result of the one before; a
// failed read returns early with the reader's reason and no script.
PreparedText PrepareText(const TextReader& readText, const QString& path,
                         const QString& sentenceDelimiters, SplittingRules rules,
                         ParagraphMode paragraphs)
{
    PreparedText prepared;
    TextReadResult text = readText ? readText(path) : TextReadResult();
    if (!text) {
        prepared.problem = text.problem;
        prepared.cancelled = text.cancelled;
        return prepared;
    }
    prepared.readable = true;
    // The seek bar measures the sentences against the text they were cut from.
    *text = ParagraphJoiner::textToSplit(*text, paragraphs);
    // Clamped before the narrowing cast: a size of 2^31 would otherwise turn negative, fail the
    // test below and leave the script empty.
    prepared.textLength = static_cast<qint32>(std::min<qsizetype>(text->size(), 0x7fffffff));
    if (prepared.textLength > 0) {
        StringTokenizer tokenizer;
        prepared.script = BuildSpeechScript(tokenizer, *text, sentenceDelimiters, rules);
    }
    // Moved only here, since the splitting above still reads the text.
    prepared.text = std::move(*text);
    return prepared;
}
