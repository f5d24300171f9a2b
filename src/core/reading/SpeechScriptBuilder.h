// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingScript.h"
#include "core/reading/StringTokenizer.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Turning a text into the speech script the character speaks.
//
// Entry i is sentence i as written, then the bookmark tag "\Mrk=" i + 1 "\" and a pause of one
// second "\Pau=1000\" (1.6 s at the end of a paragraph, with the smart rules): bookmark i + 1 is
// reported when sentence i has been spoken. Backslashes of
// the text are doubled in the entry, so no story can smuggle in a speech tag of its own; the
// character speaks them as written.
//
// Sentences are the tokens of the text at the sentence delimiters. Tokens made only of blanks are
// sentences like any other, except at the end of the text: blanks after the last sentence (trailing
// padding, spaces after the last full stop) make no sentence, and a text with nothing but blanks
// and delimiters has no sentence at all.

// How the text is cut into sentences. Original: every token of the tokenizer is a sentence.
// Smart: the same tokens, joined back where a cut falls inside a number, after an abbreviation
// or an initial, at a suspension, a dialogue tag or a numbered step, or before a piece with no
// words (SentenceBreakRules); a joined sentence holds the text between its tokens as written.
enum class SplittingRules
{
    Original,
    Smart,
};

// The text's sentences in order, each exactly as the tokenizer gives it (with the original
// rules). Writes tokenizer's UserString and Delimiters.
QStringList SplitSentences(StringTokenizer& tokenizer, const QString& text,
                           const QString& sentenceDelimiters,
                           SplittingRules rules = SplittingRules::Original);

// The speech script of the text; empty (LastSentence -1) when the text has no sentence. The
// caller resets its CurrentSentence to 0. CumulativeLength(i) is the sum over sentences 0 to i of
// the sentence's length as written plus the number of digits of its bookmark number.
ReadingScript BuildSpeechScript(StringTokenizer& tokenizer, const QString& text,
                                const QString& sentenceDelimiters,
                                SplittingRules rules = SplittingRules::Original);

// The pause after a sentence, and after the last sentence of a paragraph (a blank line follows it;
// smart rules only), at the reading's default pause setting: the voice scales both with the
// setting.
constexpr qint32 sentencePauseMs = 1000;
constexpr qint32 paragraphPauseMs = 1600;

// One entry of the script: the sentence (backslashes doubled), "\Mrk=", the bookmark number,
// "\\Pau=", pauseMs (1000 unless told), "\".
QString SpeechEntry(QStringView sentence, qint32 bookmarkNumber, qint32 pauseMs = sentencePauseMs);

// The sentence of an entry as written: the text before the entry's own (last) "\Mrk=" with the
// doubled backslashes restored. An entry without a bookmark tag is taken whole.
QString SentenceOfEntry(const QString& entry);

// True when the text holds nothing but white space (also when it is empty).
bool isBlankText(QStringView text);
