// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/SpokenWordHighlighter.h"

#include "core/ports/Agent.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& colour)
{
    // Turns a gamma-encoded channel from 0 to 1 into linear light. The weights below add up to 1,
    // so black gives 0 and white 1.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter. Equal colours give 1, black and white 1.05 / 0.05 =
// 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the highlighted word's text must reach against its background (the guidelines' AAA).
constexpr double wantedContrast = 7.0;

} // namespace

SpokenWordHighlighter::SpokenWordHighlighter(QTextEdit& box, QObject* parent)
    : QObject(parent), m_box(box)
{
    // A new text makes both the highlighted range and the learned lead wrong, so clear drops the
    // two together.
    connect(&m_box, &QTextEdit::textChanged, this, &SpokenWordHighlighter::clear);
    m_box.installEventFilter(this);
}

QColor SpokenWordHighlighter::background()
{
    return {255, 236, 140}; // a pale, warm yellow
}

void SpokenWordHighlighter::follow(Agent* agent)
{
    // Following the same agent again must not connect twice, or each word would be handled twice.
    if (agent == m_agent && (agent == nullptr || m_wordConnection))
        return;
    disconnect(m_wordConnection);
    m_wordConnection = {};
    m_agent = agent;
    if (agent)
        m_wordConnection = connect(agent, &Agent::Word, this, &SpokenWordHighlighter::showWord);
}

void SpokenWordHighlighter::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        clear();
}

void SpokenWordHighlighter::showWord(qint32 start, const QString& word)
{
    if (!m_enabled || word.isEmpty() || !m_box.isVisible())
        return;
    const int place = placeInBox(start, word);
    if (place < 0)
        return;
    highlight(place, int(word.size()));
}

bool SpokenWordHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_box && event->type() == QEvent::Hide)
        clear();
    return QObject::eventFilter(watched, event);
}

void SpokenWordHighlighter::clear()
{
    // Reset even when nothing is highlighted, because the next sentence may have a different
    // number of blanks before it.
    m_lead = -1;
    if (m_start < 0)
        return;
    m_start = -1;
    m_length = 0;
    m_box.setExtraSelections({});
}

// Learns the lead from the first word found and reuses it for later ones. If two blanks and "Il
// sole" are spoken and the box holds "Il sole", "sole" starts at 5, is found at 3 and gives a lead
// of 2. The lead keeps a repeated word from being mistaken for its neighbour.
int SpokenWordHighlighter::placeInBox(qint32 start, const QString& word)
{
    const QString text = m_box.toPlainText();
    if (m_lead >= 0) {
        const qint32 place = start - m_lead;
        // A place past the end gives an empty view, which fails the match and falls through to the
        // search.
        if (place >= 0 && QStringView(text).mid(place).startsWith(word))
            return place;
    }
    // The box lacks only the blanks before the sentence: the word stands at or before the
    // place it has in the spoken text, nearest to it.
    if (start < 0)
        return -1;
    const qsizetype place = text.lastIndexOf(word, std::min<qsizetype>(start, text.size()));
    if (place < 0)
        return -1;
    // Never negative, since the search begins no later than start; -1 stays free to mean unknown.
    m_lead = start - int(place);
    return int(place);
}

void SpokenWordHighlighter::highlight(int start, int length)
{
    if (start == m_start && length == m_length)
        return;
    m_start = start;
    m_length = length;
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(m_box.document());
    selection.cursor.setPosition(start);
    // Moving with the anchor kept makes the selection span the word.
    selection.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    const QColor fill = background();
    const QColor text = m_box.palette().color(QPalette::Text);
    selection.format.setBackground(fill);
    // White text on this fill reaches only about 1.2 and is replaced by black, which reaches more
    // than 17.
    selection.format.setForeground(contrast(text, fill) >= wantedContrast ? text : Qt::black);
    m_box.setExtraSelections({selection});
    scrollIntoView(start, length);
}

// cursorRect counts from the top of the viewport, so what is visible lies between 0 and height -
// 1. Both ends are measured because a word may be broken over two lines.
void SpokenWordHighlighter::scrollIntoView(int start, int length)
{
    QTextCursor cursor(m_box.document());
    cursor.setPosition(start);
    const QRect first = m_box.cursorRect(cursor);
    cursor.setPosition(start + length);
    const QRect last = m_box.cursorRect(cursor);
    const int top = std::min(first.top(), last.top());
    const int bottom = std::max(first.bottom(), last.bottom());
    const int height = m_box.viewport()->height();
    QScrollBar* bar = m_box.verticalScrollBar();
    // Scrolls just far enough: with a height of 100 and a bottom of 119 the bar moves by 20 and
    // the bottom lands on 99. A top at -15 moves it back by 15.
    if (bottom >= height)
        bar->setValue(bar->value() + bottom - height + 1);
    else if (top < 0)
        bar->setValue(bar->value() + top);
}
