// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"

#include "core/reading/SentenceBreakRules.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QStringView bookmarkOpening = u"\\Mrk=";
// Its first backslash closes the bookmark tag; the rest is the pause, then its closing backslash.
constexpr QStringView pauseOpening = u"\\\\Pau=";

qsizetype decimalDigits(qint32 number)
{
    qsizetype digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

QChar* writeDecimal(QChar* out, qint32 number, qsizetype digits)
{
    for (qsizetype i = digits - 1; i >= 0; --i) {
        out[i] = QChar(static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    }
    return out + digits;
}

QChar* writeText(QChar* out, QStringView text)
{
    std::copy(text.begin(), text.end(), out);
    return out + text.size();
}

qint32 clampedToInt32(qint64 value)
{
    return static_cast<qint32>(std::min<qint64>(value, std::numeric_limits<qint32>::max()));
}

// Counts the tokens, then restarts the tokenizer on the text. The lists are then sized once: on a
// long text, growing them step by step costs more (fresh memory, copies) than this extra scan.
qsizetype startCountedPass(StringTokenizer& tokenizer, const QString& text,
                           const QString& sentenceDelimiters)
{
    tokenizer.setDelimiters(sentenceDelimiters);
    tokenizer.setUserString(text);
    qsizetype tokens = 0;
    while (!tokenizer.nextTokenView().isEmpty())
        ++tokens;
    tokenizer.setUserString(text);
    return tokens;
}

// The sentences of the smart rules, as views into text: the tokens, with every token that
// SentenceBreakRules joins to the one before merged into it.
QList<QStringView> smartSentenceViews(StringTokenizer& tokenizer, const QString& text,
                                      const QString& sentenceDelimiters)
{
    tokenizer.setDelimiters(sentenceDelimiters);
    tokenizer.setUserString(text);
    const QStringView whole(tokenizer.UserString());
    QList<QStringView> sentences;
    for (QStringView token = tokenizer.nextTokenView(); !token.isEmpty();
         token = tokenizer.nextTokenView()) {
        const qsizetype start = token.data() - whole.data();
        const qsizetype end = start + token.size();
        if (!sentences.isEmpty()) {
            QStringView& previous = sentences.last();
            const qsizetype previousStart = previous.data() - whole.data();
            const qsizetype previousEnd = previousStart + previous.size();
            // A piece joined to a blank one would make a sentence of bare punctuation.
            if (!isBlankText(previous) &&
                SentenceBreakRules::joinsPrevious(whole, previousEnd, start, end)) {
                previous = whole.mid(previousStart, end - previousStart);
                continue;
            }
        }
        sentences.append(token);
    }
    return sentences;
}

} // namespace

bool isBlankText(QStringView text)
{
    // A byte-order mark left inside a text says nothing either.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isSpace() || c == QChar::ByteOrderMark; });
}

QString SpeechEntry(QStringView sentence, qint32 bookmarkNumber, qint32 pauseMs)
{
    const qsizetype backslashes = sentence.contains(u'\\') ? sentence.count(u'\\') : 0;
    const qsizetype digits = decimalDigits(bookmarkNumber);
    pauseMs = std::max<qint32>(pauseMs, 0);
    const qsizetype pauseDigits = decimalDigits(pauseMs);
    QString entry(sentence.size() + backslashes + bookmarkOpening.size() + digits +
                      pauseOpening.size() + pauseDigits + 1,
                  Qt::Uninitialized);
    QChar* out = entry.data();
    if (backslashes == 0) {
        out = writeText(out, sentence);
    } else {
        for (const QChar character : sentence) {
            *out++ = character;
            if (character == u'\\')
                *out++ = character;
        }
    }
    out = writeText(out, bookmarkOpening);
    out = writeDecimal(out, bookmarkNumber, digits);
    out = writeText(out, pauseOpening);
    out = writeDecimal(out, pauseMs, pauseDigits);
    *out = u'\\';
    return entry;
}

QString SentenceOfEntry(const QString& entry)
{
    const qsizetype tag = entry.lastIndexOf(bookmarkOpening);
    QString sentence = tag < 0 ? entry : entry.left(tag);
    if (sentence.contains(u'\\'))
        sentence.replace(u"\\\\"_s, u"\\"_s);
    return sentence;
}

QStringList SplitSentences(StringTokenizer& tokenizer, const QString& text,
                           const QString& sentenceDelimiters, SplittingRules rules)
{
    QStringList sentences;
    if (rules == SplittingRules::Smart) {
        const QList<QStringView> views = smartSentenceViews(tokenizer, text, sentenceDelimiters);
        sentences.reserve(views.size());
        for (const QStringView view : views)
            sentences.append(view.toString());
        while (!sentences.isEmpty() && isBlankText(sentences.last()))
            sentences.removeLast();
        return sentences;
    }
    sentences.reserve(startCountedPass(tokenizer, text, sentenceDelimiters));
    qsizetype sentencesBeforeTrailingBlanks = 0;
    for (QStringView token = tokenizer.nextTokenView(); !token.isEmpty();
         token = tokenizer.nextTokenView()) {
        sentences.append(token.toString());
        if (!isBlankText(token))
            sentencesBeforeTrailingBlanks = sentences.size();
    }
    sentences.resize(sentencesBeforeTrailingBlanks);
    return sentences;
}

namespace {

// Two line breaks of a kind (LF LF, CR LF CR LF, CR CR) between a sentence and the next: the
// sentence ends its paragraph.
bool endsParagraph(QStringView gap)
{
    const qsizetype lineFeeds = gap.count(u'\n');
    return lineFeeds >= 2 || (lineFeeds == 0 && gap.count(u'\r') >= 2);
}

ReadingScript scriptOfSentences(const QList<QStringView>& sentences, QStringView whole)
{
    qsizetype count = sentences.size();
    while (count > 0 && isBlankText(sentences.at(count - 1)))
        --count;
    count = std::min<qsizetype>(count, std::numeric_limits<qint32>::max());
    ReadingScript script;
    script.SpeechScript.reserve(count);
    script.CumulativeLength.reserve(count);
    qint64 runningLength = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const auto bookmarkNumber = static_cast<qint32>(i + 1);
        const QStringView sentence = sentences.at(i);
        const qsizetype gapStart = sentence.data() - whole.data() + sentence.size();
        const qsizetype gapEnd =
            i + 1 < sentences.size() ? sentences.at(i + 1).data() - whole.data() : whole.size();
        const bool lastOfParagraph = endsParagraph(whole.mid(gapStart, gapEnd - gapStart));
        script.SpeechScript.append(SpeechEntry(
            sentence, bookmarkNumber, lastOfParagraph ? paragraphPauseMs : sentencePauseMs));
        runningLength += sentences.at(i).size() + decimalDigits(bookmarkNumber);
        script.CumulativeLength.append(clampedToInt32(runningLength));
    }
    script.LastSentence = static_cast<qint32>(count - 1);
    return script;
}

} // namespace

ReadingScript BuildSpeechScript(StringTokenizer& tokenizer, const QString& text,
                                const QString& sentenceDelimiters, SplittingRules rules)
{
    if (rules == SplittingRules::Smart)
        return scriptOfSentences(smartSentenceViews(tokenizer, text, sentenceDelimiters), text);
    // Tags straight from views of the text, so each sentence is copied once (into its entry); the
    // sentences are those SplitSentences returns.
    const qsizetype tokens = startCountedPass(tokenizer, text, sentenceDelimiters);
    ReadingScript script;
    script.SpeechScript.reserve(tokens);
    script.CumulativeLength.reserve(tokens);
    qsizetype sentencesBeforeTrailingBlanks = 0;
    qint64 runningLength = 0;
    for (QStringView token = tokenizer.nextTokenView(); !token.isEmpty();
         token = tokenizer.nextTokenView()) {
        if (script.SpeechScript.size() == std::numeric_limits<qint32>::max())
            break; // bookmark numbers are 32-bit; no real text comes near this
        const auto bookmarkNumber = static_cast<qint32>(script.SpeechScript.size() + 1);
        script.SpeechScript.append(SpeechEntry(token, bookmarkNumber));
        runningLength += token.size() + decimalDigits(bookmarkNumber);
        script.CumulativeLength.append(clampedToInt32(runningLength));
        if (!isBlankText(token))
            sentencesBeforeTrailingBlanks = script.SpeechScript.size();
    }
    script.SpeechScript.resize(sentencesBeforeTrailingBlanks);
    script.CumulativeLength.resize(sentencesBeforeTrailingBlanks);
    script.LastSentence = static_cast<qint32>(sentencesBeforeTrailingBlanks - 1);
    return script;
}
