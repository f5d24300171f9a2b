// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechSegment.h"
#include "core/lexicon/Lexicon.h"

#include <QList>
#include <QString>

// The SSML text handed to espeak-ng for one utterance. A sentence of the script (words, then
// its bookmark and pause) is marked as a sentence so it ends on a falling tune; the words are
// those the voice should hear: the user's own pronunciations first (Lexicon), then the program's
// (VoiceWording). Everything that came from the story is escaped, so a
// story can never inject synthesizer markup; control characters, NULs and broken surrogates become
// spaces. It remembers, for every code point it holds, the matching position in the plain text, so
// the synthesizer's word positions can be mapped back to the balloon.
class SsmlDocument
{
public:
    static constexpr int defaultWordsPerMinute = 165;

    // wordsPerMinute is the voice's rate, which sets how long espeak-ng pauses at a sentence end.
    // closesSentence: the segments end with a sentence's words and marks whose pause the caller
    // lays down itself; they are handed over as a sentence, without a break.
    // sentencePauseMs > 0 (the reading's pause after a sentence) adds a pause of its own after
    // a semicolon, a colon or a suspension inside the words (punctuationPauseMs), and raises the
    // last word of each question (questionRisePercent), and has a capitalised word inside a
    // sentence ("Lee") heard in small letters, so espeak-ng keeps to Italian.
    static SsmlDocument fromSegments(const QList<SpeechSegment>& segments,
                                     int wordsPerMinute = defaultWordsPerMinute,
                                     bool closesSentence = false, int sentencePauseMs = 0,
                                     const Lexicon& lexicon = {});
    // Thousandths of the sentence pause added after a semicolon or a colon, and after a
    // suspension ("...", "…"), when words follow on the same line.
    static constexpr int clausePauseShare = 250;
    static constexpr int suspensionPauseShare = 400;
    // The rise of the word that ends a question, in percent of the voice's pitch.
    static constexpr int questionRisePercent = 60;
    // Where the word ending with the question mark at position at starts; -1 when the character
    // there is no question mark or no word comes right before it.
    static qsizetype questionWordStart(QStringView words, qsizetype at);
    // The pause added after the character at of words (0 when none).
    static int punctuationPauseMs(QStringView words, qsizetype at, int sentencePauseMs);
    // What espeak-ng adds of its own to a pause after a sentence at this rate (half its range).
    static int sentenceEndPauseMs(int wordsPerMinute);
    // Story words made safe to stand between SSML tags.
    static QString escaped(const QString& words);

    const QString& text() const { return m_text; }
    // Plain-text position (UTF-16) of the code point at codePointIndex (0-based) of text();
    // markup maps to the next plain character, indexes past the end to the plain length.
    int plainPosition(qsizetype codePointIndex) const;
    int plainLength() const { return m_plainLength; }
    // Word boundaries in the plain text, for mending the synthesizer's word positions: it
    // reports some words short ("L" of "L'uomo") or in the wrong place.
    // The end of the word (letters, digits, apostrophes, then the punctuation closing it)
    // that starts at plainStart.
    int wordEnd(int plainStart) const;
    // The first blank at or after plainStart (or the plain length).
    int blankAfter(int plainStart) const;
    // The first letter or digit at or after plainStart (or the plain length).
    int nextWordStart(int plainStart) const;

private:
    void appendMarkup(const QString& markup);
    void appendWords(const QString& words, int plainStart);
    void appendWorded(QStringView words, int plainStart);
    // A stretch heard as spoken, every character of it standing for the shown one at plainStart.
    void appendReplaced(const QString& spoken, int plainStart);
    void appendPunctuated(QStringView shown, int plainStart);
    QString withNamesInSmallLetters(QStringView words, int plainStart) const;
    bool opensNameToLower(int plainAt) const;
    void appendEscaped(QStringView words, int plainStart);

    QString m_text;
    QString m_plain;
    QList<int> m_plainAt; // one entry per code point of m_text
    int m_plainLength = 0;
    int m_wordsStart = 0; // where the run of words being appended starts in m_plain
    int m_sentencePauseMs = 0;
    Lexicon m_lexicon;
};
