// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What the character says to read a word or a sentence slowly for a young reader, in its speech
// tags: syllable by syllable with a short pause between syllables (the text itself stays as
// written, so the voice's word places still fall in it), or letter by letter with the Italian
// names of the letters. Backslashes of the text are doubled, so no text can add a tag.
class SpokenSpelling
{
public:
    static constexpr int SyllablePauseMs = 350;
    static constexpr int LetterPauseMs = 400;

    // "ca\Pau=350\sa": the text with a pause between the syllables of each word.
    static QString bySyllables(QStringView text, int pauseMs = SyllablePauseMs);
    // "ci\Pau=400\a\Pau=400\o": the letters of word by name; other characters are left out.
    static QString byLetters(QStringView word, int pauseMs = LetterPauseMs);
    // The Italian name of a letter ("effe", "i lunga"); an accented vowel is "e accentata".
    // Empty for anything that is not a letter.
    static QString letterName(QChar letter);
};
