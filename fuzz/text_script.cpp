// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of a text file, decoded, split into sentences with one of the program's delimiter sets
// (or with delimiters of the text itself) by the original or the smart rules, and made into the
// speech script. The first byte chooses delimiters and rules; the rest is the file.

#include "FuzzCheck.h"

#include "agent/speech/SpeechText.h"
#include "core/reading/ParagraphJoiner.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextDecoder.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Strict UTF-8 as the Unicode standard's table of well-formed byte sequences states it,
// written apart from the decoder so that the two can disagree.
bool referenceStrictUtf8(const unsigned char* data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned lead = data[i];
        size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead <= 0x7F) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > size || data[i + 1] < low || data[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k) {
            if (data[i + k] < 0x80 || data[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

// The delimiters the options allow: "." and the extras of the bit set, then CR and LF.
QString programDelimiters(unsigned code)
{
    QString delimiters = u"."_s;
    if (code & 1)
        delimiters += u';';
    if (code & 4)
        delimiters += u':';
    if (code & 2)
        delimiters += u'-';
    return delimiters + u"\r\n"_s;
}

void checkDecoded(const QByteArray& bytes, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        FUZZ_CHECK(c >= 0x20 || c == u'\t' || c == u'\r' || c == u'\n');
        FUZZ_CHECK(c < 0x7F || c > 0x9F);
        if (QChar::isHighSurrogate(c)) {
            FUZZ_CHECK(i + 1 < text.size() && text.at(i + 1).isLowSurrogate());
            ++i;
        } else {
            FUZZ_CHECK(!QChar::isLowSurrogate(c));
        }
    }
    const bool strict = IsStrictUtf8(bytes);
    FUZZ_CHECK(strict ==
               referenceStrictUtf8(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   size_t(bytes.size())));
    switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Utf8:
        FUZZ_CHECK(strict);
        FUZZ_CHECK(text.size() <= bytes.size());
        break;
    case TextEncoding::Windows1252:
        FUZZ_CHECK(!strict);
        FUZZ_CHECK(text.size() == bytes.size()); // one character a byte
        break;
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        FUZZ_CHECK(text.size() == (bytes.size() + 1) / 2);
        break;
    default:
        break;
    }
}

void checkScript(const QString& text, const QString& delimiters, SplittingRules rules)
{
    StringTokenizer tokenizer;
    const QStringList sentences = SplitSentences(tokenizer, text, delimiters, rules);
    const ReadingScript script = BuildSpeechScript(tokenizer, text, delimiters, rules);
    FUZZ_CHECK(script.SpeechScript.size() == sentences.size());
    FUZZ_CHECK(script.CumulativeLength.size() == sentences.size());
    FUZZ_CHECK(script.LastSentence == sentences.size() - 1);

    // Original rules: the sentences are the text without its delimiters, in order; what is left
    // after the last one is blank. Smart rules: each sentence is a piece of the text as written,
    // in order.
    QString undelimited;
    for (const QChar c : text) {
        if (!delimiters.contains(c))
            undelimited += c;
    }
    QString joined;
    qsizetype searchFrom = 0;
    qint32 previousLength = 0;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString& sentence = sentences.at(i);
        FUZZ_CHECK(!sentence.isEmpty());
        const qsizetype at = text.indexOf(sentence, searchFrom);
        FUZZ_CHECK(at >= 0);
        searchFrom = at + sentence.size();
        if (rules == SplittingRules::Original) {
            for (const QChar c : sentence)
                FUZZ_CHECK(!delimiters.contains(c));
        }
        joined += sentence;
        FUZZ_CHECK(script.CumulativeLength.at(i) > previousLength);
        previousLength = script.CumulativeLength.at(i);

        // The entry speaks the sentence as written, with its own bookmark and nothing else.
        const QString& entry = script.SpeechScript.at(i);
        FUZZ_CHECK(SentenceOfEntry(entry) == sentence);
        FUZZ_CHECK(SpeechText::plainText(entry) == sentence);
        QList<qint32> marks;
        QList<int> pauses;
        for (const SpeechSegment& segment : SpeechText::parse(entry)) {
            if (segment.kind == SpeechSegment::Kind::Mark)
                marks.append(segment.bookmarkId);
            else if (segment.kind == SpeechSegment::Kind::Pause)
                pauses.append(segment.pauseMs);
        }
        FUZZ_CHECK(marks == QList<qint32>{qint32(i + 1)});
        // A paragraph's last sentence pauses longer, with the smart rules.
        FUZZ_CHECK(pauses == QList<int>{sentencePauseMs} ||
                   (rules == SplittingRules::Smart && pauses == QList<int>{paragraphPauseMs}));
    }
    if (rules == SplittingRules::Original) {
        FUZZ_CHECK(undelimited.startsWith(joined));
        FUZZ_CHECK(isBlankText(QStringView(undelimited).sliced(joined.size())));
    }
    if (!sentences.isEmpty())
        FUZZ_CHECK(!isBlankText(sentences.last()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString text = DecodeText(bytes);
    checkDecoded(bytes, text);
    if (selector & 128) {
        // Wrapped lines joined as the program does (verse and dialogue found line by line):
        // only line breaks become blanks.
        const QString joined = ParagraphJoiner::textToSplit(text, ParagraphMode::Always);
        const auto withoutBreaks = [](QString lines) {
            return lines.remove(u'\r').remove(u'\n').remove(u' ');
        };
        FUZZ_CHECK(withoutBreaks(joined) == withoutBreaks(text));
        text = joined;
    }
    const SplittingRules rules = (selector & 64) ? SplittingRules::Smart : SplittingRules::Original;
    if (selector & 8) {
        // Delimiters of the text's own first characters: any character may be one.
        // (Without any delimiter there is no sentence at all, by design.)
        const qsizetype count = std::min<qsizetype>(1 + (selector >> 4) % 3, text.size());
        if (count > 0)
            checkScript(text.sliced(count), text.first(count), rules);
    } else {
        checkScript(text, programDelimiters(selector & 7), rules);
    }
    return 0;
}
