// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/balloon/BalloonText.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// About 32 average characters a line: a comfortable line for a child to follow.
constexpr int kCharactersPerLine = 32;
constexpr int kMinimumWidth = 160;
constexpr int kMaximumWidth = 560;

// A stop on one of these marks moves on past it: with "Ciao, mamma" an end of 4 becomes 5 and
// takes the comma along, and the space after it ends the run.
bool trailsWord(QChar c)
{
    return !c.isSpace() && !c.isLetterOrNumber();
}

} // namespace

// Leaves the utterance and the shown text alone. No wrapped lines are stored, so a new font or
// line count takes effect at the next call of visibleLines or textSize.
void BalloonText::setFormat(const QFont& font, int lines, bool sizeToText)
{
    m_font = font;
    m_lines = std::max(1, lines);
    m_sizeToText = sizeToText;
}

void BalloonText::setUtterance(const QString& plainText)
{
    m_utterance = plainText;
    m_shown.clear();
}

void BalloonText::clear()
{
    m_utterance.clear();
    m_shown.clear();
}

void BalloonText::revealUpTo(int end)
{
    qsizetype stop = std::clamp<qsizetype>(end, 0, m_utterance.size());
    while (stop < m_utterance.size() && trailsWord(m_utterance.at(stop)))
        ++stop;
    // The shown text only grows within an utterance: a repeated or earlier position changes
    // nothing.
    if (stop > m_shown.size())
        m_shown = m_utterance.left(stop);
}

int BalloonText::maximumWidth() const
{
    const QFontMetrics metrics(m_font);
    // An average width of 7 pixels gives 224; 4 would give 128 and is raised to 160, 20 would give
    // 640 and is cut to 560.
    return std::clamp(metrics.averageCharWidth() * kCharactersPerLine, kMinimumWidth,
                      kMaximumWidth);
}

int BalloonText::lineHeight() const
{
    return QFontMetrics(m_font).lineSpacing();
}

QStringList BalloonText::wrap(const QString& text, int width) const
{
    QStringList lines;
    // Line breaks and runs of spaces become single spaces, so lines break only where the width
    // demands. The positions that QTextLine returns count in this string, not in text.
    const QString simplified = text.simplified();
    if (simplified.isEmpty())
        return lines;
    QTextLayout layout(simplified, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(simplified.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList BalloonText::visibleLines() const
{
    // textSize measures the whole utterance, not the part shown, so the width stays the same while
    // words appear.
    const QStringList lines = wrap(m_shown, textSize().width());
    return lines.mid(std::max<qsizetype>(0, lines.size() - m_lines));
}

QSize BalloonText::textSize() const
{
    const int widest = maximumWidth();
    int width = widest;
    int lines = m_lines;
    if (m_sizeToText) {
        const QFontMetrics metrics(m_font);
        const QStringList all = wrap(m_utterance, widest);
        int needed = 0;
        for (const QString& line : all)
            needed = std::max(needed, int(std::ceil(metrics.horizontalAdvance(line))) + 2);
        width = std::clamp(needed, metrics.averageCharWidth() * 6, widest);
        // An empty utterance wraps to no lines but still gets the height of one.
        lines = std::clamp(int(all.size()), 1, m_lines);
    }
    return QSize(width, lines * lineHeight());
}
