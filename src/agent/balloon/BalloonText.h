// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

// The words a balloon shows while its character speaks: the part of the utterance heard so far,
// wrapped to the balloon's width, of which only the last few lines are kept (older lines
// scroll away). It also knows how big the text area must be. Pure text layout, no window.
class BalloonText
{
public:
    BalloonText() = default;

    // lines: how many lines the balloon holds (at least 1). sizeToText: the width shrinks to
    // the utterance when it is short.
    void setFormat(const QFont& font, int lines, bool sizeToText);
    // A new utterance: nothing of it is shown yet.
    void setUtterance(const QString& plainText);
    // Shows the utterance up to the end of the word that ends at `end` (a position in the plain
    // text), with any punctuation that follows it.
    void revealUpTo(int end);
    void clear();

    QString shownText() const { return m_shown; }
    QStringList visibleLines() const;
    QSize textSize() const; // pixels of the text area
    const QFont& font() const { return m_font; }
    int lineHeight() const;

    // The balloon's text is never wider than this.
    int maximumWidth() const;

private:
    QStringList wrap(const QString& text, int width) const;

    QFont m_font;
    int m_lines = 2;
    bool m_sizeToText = false;
    QString m_utterance;
    QString m_shown;
};
