// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The seek bar (PicScrollString): a groove across its width, a coloured strip
// (shpScrollString) running from the left to the sentence being read, and a small marker
// (imgCursore) on the strip's end. It reports the mouse along it in pixels; what a press, a drag
// or a release means is the reading controller's business. The strip and the marker let the
// mouse through to the bar, and a disabled bar receives no mouse at all.
class SeekBar : public QWidget
{
    Q_OBJECT

public:
    explicit SeekBar(QWidget* parent = nullptr);

    // Pixels of the bar; the strip may be wider than the bar (it is then cut at its edge).
    void setStrip(int width, int cursorLeft);
    int stripWidth() const;
    int cursorLeft() const;
    void setStripColour(const QColor& colour);
    QColor stripColour() const;
    // The sentence the strip stands for, out of the last one, for assistive technology.
    void setSentencePosition(qint32 sentence, qint32 lastSentence);
    qint32 sentence() const { return m_sentence; }
    qint32 lastSentence() const { return m_lastSentence; }

Q_SIGNALS:
    void mousePressed(double x);
    void mouseMoved(double x);
    void mouseReleased(double x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_strip;
    QLabel* m_cursor;
    qint32 m_sentence = 0;
    qint32 m_lastSentence = 0;
};
