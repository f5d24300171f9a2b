// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/StoryTextView.h"

#include "ui/readingview/StoryTextStyler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text as the document holds it, one character for one: a carriage return before a line
// break becomes a zero-width space, a lone one a line break, so the places stay the voice's.
QString forDocument(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) != u'\r')
            continue;
        // In "a\r\nb" the \r at 1 becomes U+200B and the \n at 2 breaks the line, so b stands at 3
        // in the document and in the story alike.
        out[i] = i + 1 < out.size() && out.at(i + 1) == u'\n' ? QChar(0x200B) : QChar(u'\n');
    }
    return out;
}

} // namespace

StoryTextView::StoryTextView(QWidget* parent)
    : QPlainTextEdit(parent), m_scheme(TextAppearance::scheme(0))
{
    setObjectName(u"txtRacconto"_s);
    setAccessibleName(u"Testo del racconto"_s);
    setAccessibleDescription(
        u"Il racconto intero: la frase letta è evidenziata. Invio legge dalla frase del cursore."_s);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The story is inserted through cursors in many steps; without this the document would record
    // each of them for undo.
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    document()->setDocumentMargin(16);
    // The document is the styler's parent and deletes it, so the view keeps a plain pointer.
    m_styler = new StoryTextStyler(document());
    // With an interval of 0 the timer fires once per pass of the event loop, so input and painting
    // get their turn between two steps.
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, &StoryTextView::fillStep);
}

StoryTextView::~StoryTextView() = default;

void StoryTextView::clearStory()
{
    m_fill.stop();
    m_text.clear();
    m_places = SentencePlaces();
    m_filled = 0;
    m_sentence = -1;
    m_wordStart = -1;
    m_wordLength = 0;
    setExtraSelections({});
    clear();
}

// Drops the old story first, then puts in the first piece at once so the beginning can be seen
// without waiting for the timer. The timer starts only if text or sentence places are left over,
// so a short story may be complete on return.
void StoryTextView::showStory(const QString& text, const ReadingScript& script)
{
    clearStory();
    if (script.isEmpty())
        return;
    m_text = text;
    m_places = SentencePlaces(m_text, script);
    fillStep();
    if (m_filled < m_text.size() || m_places.located() < m_places.sentenceCount())
        m_fill.start();
}

void StoryTextView::fillStep()
{
    if (m_filled < m_text.size()) {
        qsizetype end = std::min<qsizetype>(m_text.size(), m_filled + FillStep);
        if (end < m_text.size()) {
            // Ends the piece after its last line break so that paragraphs go in whole: with
            // m_filled 0 and a break at 29950, end moves from 30000 to 29951. A piece without a
            // break is cut mid-line, but never between \r and \n, because forDocument would take a
            // \r at the end of its piece for a lone one and add a line break.
            const qsizetype lineEnd = m_text.lastIndexOf(u'\n', end - 1);
            if (lineEnd >= m_filled)
                end = lineEnd + 1;
            else if (m_text.at(end - 1) == u'\r')
                ++end;
        }
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        // The caret and the view stay where the reader left them.
        const int scroll = verticalScrollBar()->value();
        cursor.insertText(forDocument(QStringView(m_text).mid(m_filled, end - m_filled)));
        verticalScrollBar()->setValue(scroll);
        m_filled = static_cast<qint32>(end);
    }
    const bool more = m_places.locateMore(4000);
    // Text and places advance separately, and either may finish first, so the timer stops only
    // when both are done.
    if (m_filled >= m_text.size() && !more)
        m_fill.stop();
    // The sentence being read may have been waiting for its place.
    if (m_marksPending)
        refreshMarks();
}

// Runs the timer's own step in a loop. It ends because fillStep stops the timer after the last
// piece, and it does nothing when no filling is under way.
void StoryTextView::finishFilling()
{
    while (m_fill.isActive())
        fillStep();
}

void StoryTextView::showSentence(qint32 sentence)
{
    // The old word belongs to the previous sentence, so it is dropped along with it. A sentence
    // whose text or place is not ready yet is only remembered here; a later fillStep marks it.
    m_sentence = sentence;
    m_wordStart = -1;
    m_wordLength = 0;
    refreshMarks();
}

void StoryTextView::showWord(qint32 start, const QString& word)
{
    const qint32 sentenceStart = m_places.start(m_sentence);
    if (sentenceStart < 0 || word.isEmpty() || start < 0)
        return;
    const qint32 length = m_places.length(m_sentence);
    qint32 place = sentenceStart + start;
    // The voice's places are those of the sentence as written; should one be off, the word is
    // looked for at or before it, inside the sentence.
    if (!QStringView(m_text).mid(place).startsWith(word)) {
        // For a sentence at 500 and "casa" reported at 12 but written at 10, the text at 512 does
        // not match; searching backwards from 12 finds 10, and the place becomes 510. If nothing
        // is found, the previous highlight stays.
        const qsizetype found = QStringView(m_text)
                                    .mid(sentenceStart, length)
                                    .lastIndexOf(word, std::min<qint32>(start, length - 1));
        if (found < 0)
            return;
        place = sentenceStart + static_cast<qint32>(found);
    }
    showSpan(place, static_cast<qint32>(word.size()));
}

void StoryTextView::showSpan(qint32 place, qint32 length)
{
    // A repeated report of the same span neither rebuilds the marks nor scrolls, so it does not
    // pull back a reader who has scrolled elsewhere.
    if (place == m_wordStart && length == m_wordLength)
        return;
    m_wordStart = place;
    m_wordLength = length;
    refreshMarks();
}

// Rebuilds both marks from the stored sentence and word, as setExtraSelections replaces the whole
// list. A mark is made only if it ends within m_filled, since the document holds no positions
// beyond that. The word is appended after the sentence so that its fill is drawn over the tint.
void StoryTextView::refreshMarks()
{
    QList<QTextEdit::ExtraSelection> marks;
    const qint32 start = m_places.start(m_sentence);
    const qint32 end = start + m_places.length(m_sentence);
    if (start >= 0 && end <= m_filled) {
        QTextEdit::ExtraSelection sentence;
        sentence.cursor = QTextCursor(document());
        sentence.cursor.setPosition(start);
        sentence.cursor.setPosition(end, QTextCursor::KeepAnchor);
        sentence.format.setBackground(m_scheme.sentence);
        marks.append(sentence);
    }
    // A sentence at 40000-40080 stays pending while m_filled is 29951, and the fillStep that
    // brings m_filled to 40080 or more draws it. Without a sentence nothing is pending.
    m_marksPending = m_sentence >= 0 && !(start >= 0 && end <= m_filled);
    const bool word = m_wordStart >= 0 && m_wordStart + m_wordLength <= m_filled;
    if (word) {
        QTextEdit::ExtraSelection heard;
        heard.cursor = QTextCursor(document());
        heard.cursor.setPosition(m_wordStart);
        heard.cursor.setPosition(m_wordStart + m_wordLength, QTextCursor::KeepAnchor);
        heard.format.setBackground(m_scheme.word);
        heard.format.setForeground(m_scheme.wordText);
        marks.append(heard);
    }
    setExtraSelections(marks);
    if (word)
        keepInSight(m_wordStart, m_wordLength);
    else if (start >= 0 && end <= m_filled)
        keepInSight(start, std::min(end - start, 1));
}

void StoryTextView::keepInSight(qint32 start, qint32 length)
{
    // The view moves only when the word leaves the band between the first line and the last two,
    // and then puts it a third of the way down: it follows in steps rather than jerking.
    QTextCursor cursor(document());
    cursor.setPosition(start);
    QRect rect = cursorRect(cursor);
    cursor.setPosition(start + length);
    // Joining the rectangles of both ends covers a span that wraps onto a second line.
    rect = rect.united(cursorRect(cursor));
    const int line = fontMetrics().lineSpacing();
    const int height = viewport()->height();
    // With a line of 20 and a height of 600, the view stays put while the top is at 10 or more and
    // the bottom at 560 or less; otherwise the top is brought to about 200.
    if (rect.top() >= line / 2 && rect.bottom() <= height - 2 * line)
        return;
    const int target = height / 3;
    QScrollBar* bar = verticalScrollBar();
    const int step = rect.top() > target ? 1 : -1;
    // The scroll bar of a QPlainTextEdit counts lines, not pixels, so the distance can't be set
    // directly: each turn moves one line and measures again. The loop also ends when the bar no
    // longer moves, as at either end of the story, and after 2000 lines at most.
    for (int i = 0; i < 2000; ++i) {
        const int value = bar->value();
        cursor.setPosition(start);
        const int top = cursorRect(cursor).top();
        if ((step > 0 && top <= target) || (step < 0 && top >= target))
            break;
        bar->setValue(value + step);
        if (bar->value() == value)
            break;
    }
}

void StoryTextView::applySettings(const ReadingViewSettings& settings)
{
    m_scheme = TextAppearance::scheme(settings.colours);
    setFont(TextAppearance::font(settings, QApplication::font()));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, m_scheme.page);
    colours.setColor(QPalette::Text, m_scheme.text);
    // Swapping text and page colours for the reader's own selection keeps it readable in each
    // scheme.
    colours.setColor(QPalette::Highlight, m_scheme.text);
    colours.setColor(QPalette::HighlightedText, m_scheme.page);
    setPalette(colours);
    // Line spacing on every paragraph, and on those still to come (they take the last one's).
    QTextBlockFormat spacing;
    spacing.setLineHeight(TextAppearance::lineHeightPercent(settings),
                          QTextBlockFormat::ProportionalHeight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // Merging changes only the line height and leaves the other block properties alone; using a
    // separate cursor leaves the reader's caret and selection alone.
    all.mergeBlockFormat(spacing);
    m_styler->setLook(m_scheme, settings.syllables);
    // The marks carry the colours they were built with, so they must be rebuilt for the new
    // scheme.
    refreshMarks();
}

// Widens from the caret in both directions over letters, so the caret may stand inside the word or
// at either edge. In "l'orso" with the caret at 3 it stops at the apostrophe and returns "orso"
// with start 2. Between two spaces the result is empty and start is the caret.
QString StoryTextView::wordAtCaret(qint32* start) const
{
    const qint32 caret = textCursor().position();
    if (caret > m_filled || m_text.isEmpty())
        return {};
    qint32 first = caret;
    while (first > 0 && m_text.at(first - 1).isLetter())
        --first;
    qint32 last = caret;
    while (last < m_filled && m_text.at(last).isLetter())
        ++last;
    if (start)
        *start = first;
    return m_text.mid(first, last - first);
}

void StoryTextView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Document positions equal places in m_text, one character for one, so the caret needs no
        // conversion.
        const qint32 sentence = m_places.sentenceAt(textCursor().position());
        if (sentence >= 0)
            Q_EMIT readFromRequested(sentence);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void StoryTextView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    QPlainTextEdit::mousePressEvent(event);
}

void StoryTextView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first so that the selection tested below is the final one. The second
    // press of a double click arrives as another event and leaves m_pressed false, so its release
    // asks for nothing.
    QPlainTextEdit::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       (event->position().toPoint() - m_pressedAt).manhattanLength() <
                           QApplication::startDragDistance();
    m_pressed = false;
    // A drag selects a passage; a plain click reads from the sentence clicked.
    if (!click || textCursor().hasSelection())
        return;
    const qint32 sentence = m_places.sentenceAt(cursorForPosition(m_pressedAt).position());
    if (sentence >= 0)
        Q_EMIT readFromRequested(sentence);
}
