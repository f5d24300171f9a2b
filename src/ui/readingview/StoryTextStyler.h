// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/readingview/TextAppearance.h"

#include <QSyntaxHighlighter>

// Colours the reading view's text block by block as the document lays it out: headings (a line
// in capitals, or starting "Capitolo") in bold and their own colour, and, when chosen, every other
// syllable of each word in the scheme's second colour, so a young reader sees the syllables
// without any mark added to the text (the places in the text stay those of the voice).
class StoryTextStyler : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit StoryTextStyler(QTextDocument* document);

    void setLook(const TextAppearance::Scheme& scheme, bool syllables);

protected:
    void highlightBlock(const QString& text) override;

private:
    TextAppearance::Scheme m_scheme = TextAppearance::scheme(0);
    bool m_syllables = false;
};
