// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/SeekBar.h"

#include <QAccessible>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Paints a groove of two lines and lays two child widgets over it, a strip that is resized and a
// cursor that is moved, so a new position needs no painting code here. The strip covers rows 2 to
// 10 and so hides both groove lines, at 5 and 7, as far as it reaches. Mouse events only become
// signals carrying x: the bar does not move itself, and whoever listens must call setStrip.
constexpr int StripTop = 2;
constexpr int StripHeight = 9;
constexpr int GrooveDarkY = 5;
constexpr int GrooveLightY = 7;
constexpr int CursorSize = 16;
} // namespace

// The strip is created first, so the cursor, a later sibling, is stacked above it.
SeekBar::SeekBar(QWidget* parent)
    : QWidget(parent), m_strip(new QWidget(this)), m_cursor(new QLabel(this))
{
    m_strip->setObjectName(u"shpScrollString"_s);
    // A plain child widget paints no background of its own without this, and setStripColour would
    // have no visible effect.
    m_strip->setAutoFillBackground(true);
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_strip->setGeometry(0, StripTop, 81, StripHeight);
    setStripColour(QColor(0, 255, 0));

    m_cursor->setObjectName(u"imgCursore"_s);
    m_cursor->setPixmap(QPixmap(u":/pictures/cursore.png"_s));
    m_cursor->setGeometry(64, 0, CursorSize, CursorSize);
    m_cursor->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SeekBar::setStrip(int width, int cursorLeft)
{
    // Widgets cannot be wider than QWIDGETSIZE_MAX; the bar is cut at its own edge anyway.
    m_strip->resize(std::clamp(width, 0, 0xFFFF), StripHeight);
    // Unlike the width, the cursor's place is not clamped; a negative one puts it partly or wholly
    // off the left edge.
    m_cursor->move(cursorLeft, 0);
}

int SeekBar::stripWidth() const
{
    return m_strip->width();
}

int SeekBar::cursorLeft() const
{
    return m_cursor->x();
}

void SeekBar::setStripColour(const QColor& colour)
{
    QPalette palette = m_strip->palette();
    palette.setColor(QPalette::Window, colour);
    m_strip->setPalette(palette);
}

QColor SeekBar::stripColour() const
{
    return m_strip->palette().color(QPalette::Window);
}

void SeekBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, GrooveDarkY, width(), 1, QColor(128, 128, 128));
    painter.fillRect(0, GrooveLightY, width(), 1, Qt::white);
}

void SeekBar::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event->position().x());
}

void SeekBar::mouseMoveEvent(QMouseEvent* event)
{
    // Drags only: with mouse tracking on, moves without a button would arrive here too.
    if (event->buttons() != Qt::NoButton)
        Q_EMIT mouseMoved(event->position().x());
}

void SeekBar::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event->position().x());
}

void SeekBar::setSentencePosition(qint32 sentence, qint32 lastSentence)
{
    if (sentence == m_sentence && lastSentence == m_lastSentence)
        return;
    // Stored before the event goes out, so that a listener asking sentence() in reply gets the new
    // value.
    m_sentence = sentence;
    m_lastSentence = lastSentence;
    QAccessibleValueChangeEvent change(this, sentence);
    QAccessible::updateAccessibility(&change);
}
