// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/StoryTextStyler.h"

#include "audiobook/ChapterSplitter.h"
#include "core/text/ItalianSyllables.h"

// Paints formats over each block without touching its characters: setLook stores the scheme and
// the syllable switch and reruns every block, and highlightBlock gives a heading one format or
// colours alternate syllables.
StoryTextStyler::StoryTextStyler(QTextDocument* document) : QSyntaxHighlighter(document) {}

void StoryTextStyler::setLook(const TextAppearance::Scheme& scheme, bool syllables)
{
    m_scheme = scheme;
    m_syllables = syllables;
    rehighlight();
}

void StoryTextStyler::highlightBlock(const QString& text)
{
    if (ChapterSplitter::isHeading(text)) {
        QTextCharFormat heading;
        heading.setFontWeight(QFont::Bold);
        heading.setForeground(m_scheme.heading);
        setFormat(0, int(text.size()), heading);
        return;
    }
    if (!m_syllables)
        return;
    QTextCharFormat other;
    other.setForeground(m_scheme.syllable);
    bool odd = false;
    qsizetype wordEnd = -1;
    for (const ItalianSyllables::Span& span : ItalianSyllables::syllables(text)) {
        // Each word starts with the text's own colour.
        if (span.start != wordEnd)
            odd = false;
        if (odd)
            setFormat(int(span.start), int(span.length), other);
        // Spans 0-2 and 2-4 touch, so the second is coloured; a span starting at 5 begins a new
        // word and stays plain.
        odd = !odd;
        wordEnd = span.start + span.length;
    }
}
