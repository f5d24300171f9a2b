// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

// How a single line break inside a paragraph is read.
// Automatic: as a blank when the text is found to be hard-wrapped (most of its lines are cut at
// a fixed width in the middle of a sentence), else as today. Always: as a blank in every text.
// Never: every line break ends a sentence. The values are those of the settings file.
enum class ParagraphMode
{
    Automatic = 0,
    Always = 1,
    Never = 2,
};

// Turns the hard-wrapped lines of a paragraph back into running text before the text is cut into
// sentences, so that a story wrapped at about 70 columns is read sentence by sentence and not
// line by line. A line break becomes one blank only when all of these hold:
// - the line and the next one have some text (a blank line ends a paragraph);
// - the line does not end a sentence: its last mark, closing quotes and brackets aside, is not
//   ".", "!", "?" or "…" (a "?" or "!" goes on when the next line starts in lower case, and so
//   does the full stop of a title or abbreviation that SentenceBreakRules reads on: "Sig.",
//   "ecc.");
// - the next line is not indented deeper than this one (an indented line starts a paragraph);
// - the next line does not open a dialogue ("—", "–", "-", "«", "“", '"'), unless its dashes
//   lead into lower case (a dialogue tag: "--disse Maria");
// - neither line is a heading written in capitals ("CAPITOLO I");
// - when the mode is automatic, the line is not much shorter than the text's width (the last
//   line of a paragraph, a short line of verse).
// - the lines are not verse: a stanza of short-ish lines that mostly start with a capital, its
//   last line ending a sentence, is read line by line (textToSplit; joinLines when given the
//   text's width).
// A line ending in a suspension ("...", "…") goes on when the next starts in lower case.
// The joined text is otherwise the text as written; sentences are then cut from it as usual.
class ParagraphJoiner
{
public:
    // What the lines of a text look like, from its first few thousand lines.
    struct Layout
    {
        bool hardWrapped = false;
        qsizetype width = 0; // the length that nine lines out of ten do not exceed
    };
    static Layout measure(QStringView text);

    // The text to split under mode: the text itself (shared, not copied) when nothing is joined.
    static QString textToSplit(const QString& text, ParagraphMode mode);

    // The text with every line break that the rules above read as a blank replaced by one
    // blank; lines shorter than minimumLength are never joined to the next.
    static QString joinLines(const QString& text, qsizetype minimumLength,
                             qsizetype verseWidth = 0);

    // The stanzas of verse in a text whose lines are about width long: [start, end) of each.
    static QList<std::pair<qsizetype, qsizetype>> verseRanges(QStringView text, qsizetype width);

    // True when the break between line and next (both without their line break) is a blank.
    static bool joinsLines(QStringView line, QStringView next, qsizetype minimumLength);

    // True when the line ends a sentence: ".", "!", "?" or "…" before any closing marks.
    static bool endsSentence(QStringView line);
};
