// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SsmlDocument.h"

#include "agent/speech/VoiceWording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Characters that XML cannot carry or that mean nothing to a listener.
bool isUnspeakableControl(char32_t c)
{
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return false;
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xfffe || c == 0xffff;
}

QString entityFor(char32_t c)
{
    switch (c) {
    case u'&':
        return u"&amp;"_s;
    case u'<':
        return u"&lt;"_s;
    case u'>':
        return u"&gt;"_s;
    case u'"':
        return u"&quot;"_s;
    case u'\'':
        return u"&apos;"_s; // espeak-ng reads it as the apostrophe it stands for
    default:
        return {};
    }
}

} // namespace

namespace {

// A run of words that the script ends with its bookmark and pause ("sentence\Mrk=N\\Pau=1000\")
// is a sentence: it is handed over as <s>words<mark/></s> so espeak-ng gives it the falling tune
// of a sentence end. A mark or a pause alone in the middle of words leaves them one phrase.
bool endsSentence(const QList<SpeechSegment>& segments, qsizetype textIndex, bool closesSentence)
{
    qsizetype i = textIndex + 1;
    while (i < segments.size() && segments.at(i).kind == SpeechSegment::Kind::Mark)
        ++i;
    if (i == textIndex + 1)
        return false;
    if (i == segments.size())
        return closesSentence;
    return segments.at(i).kind == SpeechSegment::Kind::Pause;
}

} // namespace

int SsmlDocument::sentenceEndPauseMs(int wordsPerMinute)
{
    // Measured with espeak-ng 1.51: the silence that espeak-ng adds of its own around a sentence
    // end or a break after a mark is 0 to 8400 / rate ms, depending on the sentence and on the
    // one before; half of it is the best single guess.
    const int rate = std::clamp(wordsPerMinute, 80, 450);
    return (4200 + rate / 2) / rate;
}

SsmlDocument SsmlDocument::fromSegments(const QList<SpeechSegment>& segments, int wordsPerMinute,
                                        bool closesSentence, int sentencePauseMs,
                                        const Lexicon& lexicon)
{
    SsmlDocument document;
    document.m_sentencePauseMs = std::max(0, sentencePauseMs);
    document.m_lexicon = lexicon;
    bool inSentence = false;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const SpeechSegment& segment = segments.at(i);
        switch (segment.kind) {
        case SpeechSegment::Kind::Text:
            inSentence = endsSentence(segments, i, closesSentence);
            if (inSentence)
                document.appendMarkup(u"<s>"_s);
            document.appendWords(segment.text, segment.plainStart);
            break;
        case SpeechSegment::Kind::Mark: {
            document.appendMarkup(u"<mark name=\"%1\"/>"_s.arg(segment.bookmarkId));
            // espeak-ng loses a mark that falls between two sentences ("mare.<mark/> Poi")
            // unless a break follows it; a break of 0 ms keeps every mark.
            const bool pauseFollows =
                i + 1 < segments.size() && segments.at(i + 1).kind == SpeechSegment::Kind::Pause;
            if (inSentence && i + 1 == segments.size())
                document.appendMarkup(u"</s>"_s); // the caller lays down the pause
            else if (!pauseFollows)
                document.appendMarkup(u"<break time=\"0ms\"/>"_s);
            break;
        }
        case SpeechSegment::Kind::Pause: {
            int pauseMs = segment.pauseMs;
            if (inSentence) {
                // The mark stays inside the sentence, where the voice ends; the pause after it
                // loses what espeak-ng adds of its own at a sentence end.
                document.appendMarkup(u"</s>"_s);
                pauseMs = std::max(0, pauseMs - sentenceEndPauseMs(wordsPerMinute));
                inSentence = false;
            }
            document.appendMarkup(u"<break time=\"%1ms\"/>"_s.arg(pauseMs));
            break;
        }
        }
    }
    return document;
}

QString SsmlDocument::escaped(const QString& words)
{
    SsmlDocument document;
    document.appendEscaped(words, 0);
    return document.m_text;
}

int SsmlDocument::plainPosition(qsizetype codePointIndex) const
{
    if (codePointIndex < 0)
        return 0;
    if (codePointIndex >= m_plainAt.size())
        return m_plainLength;
    return m_plainAt.at(codePointIndex);
}

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'\'' || c == u'\u2019' || c == u'\u02bc' ||
           c.isSurrogate();
}

} // namespace

int SsmlDocument::wordEnd(int plainStart) const
{
    int end = std::clamp(plainStart, 0, int(m_plain.size()));
    while (end < m_plain.size() && isWordCharacter(m_plain.at(end)))
        ++end;
    // Punctuation that closes the word goes with it ("città.", "ciao," of "ciao,mondo").
    while (end < m_plain.size() && !m_plain.at(end).isSpace() &&
           !m_plain.at(end).isLetterOrNumber())
        ++end;
    return end;
}

int SsmlDocument::blankAfter(int plainStart) const
{
    int end = std::clamp(plainStart, 0, int(m_plain.size()));
    while (end < m_plain.size() && !m_plain.at(end).isSpace())
        ++end;
    return end;
}

int SsmlDocument::nextWordStart(int plainStart) const
{
    int start = std::clamp(plainStart, 0, int(m_plain.size()));
    while (start < m_plain.size() && !m_plain.at(start).isLetterOrNumber())
        ++start;
    return start;
}

void SsmlDocument::appendMarkup(const QString& markup)
{
    // Markup holds ASCII only: one code point per UTF-16 unit.
    m_text += markup;
    m_plainAt.insert(m_plainAt.size(), markup.size(), m_plainLength);
}

void SsmlDocument::appendWords(const QString& words, int plainStart)
{
    // What the voice hears differs from the words shown where the user's list says so, and
    // then in a few places the program knows (VoiceWording). A changed stretch is written as
    // the voice should hear it, every character of it standing for the first character of what
    // it replaces.
    m_plain.resize(plainStart, u' ');
    m_plain += words;
    m_wordsStart = plainStart;
    qsizetype at = 0;
    for (const Lexicon::Change& change : m_lexicon.changes(words)) {
        appendWorded(QStringView(words).mid(at, change.start - at), plainStart + int(at));
        appendReplaced(change.spoken, plainStart + int(change.start));
        at = change.start + change.length;
    }
    appendWorded(QStringView(words).mid(at), plainStart + int(at));
    m_plainLength = plainStart + int(words.size());
}

void SsmlDocument::appendWorded(QStringView words, int plainStart)
{
    qsizetype at = 0;
    for (const VoiceWording::Change& change : VoiceWording::changes(words)) {
        appendPunctuated(words.mid(at, change.start - at), plainStart + int(at));
        appendReplaced(change.spoken, plainStart + int(change.start));
        at = change.start + change.length;
    }
    appendPunctuated(words.mid(at), plainStart + int(at));
}

void SsmlDocument::appendReplaced(const QString& spoken, int plainStart)
{
    const qsizetype before = m_plainAt.size();
    appendEscaped(spoken, plainStart);
    std::fill(m_plainAt.begin() + before, m_plainAt.end(), plainStart);
}

int SsmlDocument::punctuationPauseMs(QStringView words, qsizetype at, int sentencePauseMs)
{
    // espeak-ng pauses the same at a comma, a semicolon and a colon; a reader stops a little
    // longer at the last two, and holds a suspension ("e poi... e poi") longer still, though
    // far less than a sentence's end. Only where more words follow on the line.
    const QChar c = words.at(at);
    const bool suspension =
        c == u'…' || (c == u'.' && at >= 2 && words.at(at - 1) == u'.' && words.at(at - 2) == u'.');
    if (c != u';' && c != u':' && !suspension)
        return 0;
    if (at + 1 >= words.size() || (words.at(at + 1) != u' ' && words.at(at + 1) != u'\t'))
        return 0;
    qsizetype next = at + 1;
    while (next < words.size() && words.at(next).isSpace())
        ++next;
    if (next >= words.size() || !words.at(next).isLetterOrNumber())
        return 0;
    const int share = suspension ? suspensionPauseShare : clausePauseShare;
    return int(qint64(sentencePauseMs) * share / 1000);
}

qsizetype SsmlDocument::questionWordStart(QStringView words, qsizetype at)
{
    if (words.at(at) != u'?')
        return -1;
    qsizetype start = at;
    while (start > 0 && isWordCharacter(words.at(start - 1)))
        --start;
    return start < at ? start : -1;
}

QString SsmlDocument::withNamesInSmallLetters(QStringView words, int plainStart) const
{
    // espeak-ng reads a few capitalised words by another language's rules ("Lee", "Sean" in
    // English), and only when capitalised: of the 811 capitalised words of the shared stories
    // none sounds different in small letters, and of 1,290 capitals inside their sentences none
    // changes a sentence's phonemes. The same number of characters, so nothing moves.
    QString spoken = words.toString();
    if (m_sentencePauseMs <= 0)
        return spoken;
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        if (spoken.at(i).isUpper() && opensNameToLower(plainStart + int(i)))
            spoken[i] = spoken.at(i).toLower();
    }
    return spoken;
}

bool SsmlDocument::opensNameToLower(int plainAt) const
{
    // A word of two letters or more, a capital and then small letters ("Lee", not "ONU" or "A").
    const auto isLetter = [](QChar c) { return c.isLetter() || c.isMark(); };
    if (plainAt > m_wordsStart && isLetter(m_plain.at(plainAt - 1)))
        return false;
    int end = plainAt + 1;
    while (end < m_plain.size() && isLetter(m_plain.at(end))) {
        if (m_plain.at(end).isUpper())
            return false;
        ++end;
    }
    if (end - plainAt < 2)
        return false;
    // A capital after a sentence's end in the same run keeps that end for espeak-ng, which reads
    // "mare. poi" as one sentence.
    int before = plainAt;
    while (before > m_wordsStart && m_plain.at(before - 1).isSpace())
        --before;
    if (before == m_wordsStart)
        return true;
    const QChar mark = m_plain.at(before - 1);
    return mark != u'.' && mark != u'!' && mark != u'?' && mark != u'…';
}

void SsmlDocument::appendPunctuated(QStringView shown, int plainStart)
{
    const QString spoken = withNamesInSmallLetters(shown, plainStart);
    const QStringView words = spoken;
    qsizetype done = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // espeak-ng's Italian tune leaves a question nearly level at its end: the word before
        // the question mark is raised, so a question sounds like one.
        const qsizetype questionWord = m_sentencePauseMs > 0 ? questionWordStart(words, i) : -1;
        if (questionWord >= done) {
            appendEscaped(words.mid(done, questionWord - done), plainStart + int(done));
            appendMarkup(u"<prosody pitch=\"+%1%\">"_s.arg(questionRisePercent));
            appendEscaped(words.mid(questionWord, i + 1 - questionWord),
                          plainStart + int(questionWord));
            appendMarkup(u"</prosody>"_s);
            done = i + 1;
        }
        const int pauseMs =
            m_sentencePauseMs > 0 ? punctuationPauseMs(words, i, m_sentencePauseMs) : 0;
        if (pauseMs <= 0)
            continue;
        appendEscaped(words.mid(done, i + 1 - done), plainStart + int(done));
        appendMarkup(u"<break time=\"%1ms\"/>"_s.arg(pauseMs));
        done = i + 1;
    }
    appendEscaped(words.mid(done), plainStart + int(done));
}

void SsmlDocument::appendEscaped(QStringView words, int plainStart)
{
    qsizetype i = 0;
    while (i < words.size()) {
        const int plainPos = plainStart + int(i);
        char32_t c = words.at(i).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < words.size() && words.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(words.at(i), words.at(i + 1));
            units = 2;
        } else if (QChar::isSurrogate(c) || isUnspeakableControl(c)) {
            c = u' ';
        }
        const QString entity = entityFor(c);
        if (!entity.isEmpty()) {
            m_text += entity;
            m_plainAt.insert(m_plainAt.size(), entity.size(), plainPos);
        } else {
            if (units == 2)
                m_text += words.mid(i, 2);
            else
                m_text += QChar(char16_t(c));
            m_plainAt.append(plainPos);
        }
        i += units;
    }
}
