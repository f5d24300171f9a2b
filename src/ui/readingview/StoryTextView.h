// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingScript.h"
#include "core/reading/SentencePlaces.h"
#include "core/settings/ReadingViewSettings.h"
#include "ui/readingview/TextAppearance.h"

#include <QPlainTextEdit>
#include <QTimer>

class StoryTextStyler;

// The whole text of the story being read, as the reading cut it into sentences: the sentence
// being read on a soft tint, the word being heard on a strong fill, the view following them.
// A long book is put in the view piece by piece from the event loop, and its sentences are mapped
// the same way, so the window keeps answering while it fills. The text is read-only with a
// keyboard caret, so screen readers read it as text. A click, or Enter at the caret, asks for the
// reading to go on from the sentence there (readFromRequested).
class StoryTextView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit StoryTextView(QWidget* parent = nullptr);
    ~StoryTextView() override;

    // Shows text (the text the script's sentences were cut from); an empty script clears the view.
    void showStory(const QString& text, const ReadingScript& script);
    void clearStory();
    // Marks sentence (-1: none) and clears the word.
    void showSentence(qint32 sentence);
    // The word heard stands at start of the sentence being read (as the voice reports it).
    void showWord(qint32 start, const QString& word);
    // Highlights length characters from place of the text (a syllable, a spelled word).
    void showSpan(qint32 place, qint32 length);

    void applySettings(const ReadingViewSettings& settings);

    // True while pieces of the text are still being put in.
    bool filling() const { return m_fill.isActive(); }
    // Puts the rest in at once (tests, and the benchmark's end).
    void finishFilling();

    qint32 currentSentence() const { return m_sentence; }
    qint32 sentenceAt(qint32 place) const { return m_places.sentenceAt(place); }
    qint32 sentenceStart(qint32 sentence) const { return m_places.start(sentence); }
    const QString& storyText() const { return m_text; }
    // The word at the caret (letters only), and where it starts; empty when there is none.
    QString wordAtCaret(qint32* start = nullptr) const;
    // The highlighted word: its start in the text, -1 when none.
    qint32 wordStart() const { return m_wordStart; }
    qint32 wordLength() const { return m_wordLength; }

    // Characters put in per step of the filling.
    static constexpr qint32 FillStep = 30000;

Q_SIGNALS:
    void readFromRequested(qint32 sentence);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillStep();
    void refreshMarks();
    void keepInSight(qint32 start, qint32 length);

    QString m_text;
    SentencePlaces m_places;
    qint32 m_filled = 0; // characters of m_text in the document
    QTimer m_fill;
    StoryTextStyler* m_styler = nullptr;
    TextAppearance::Scheme m_scheme;
    qint32 m_sentence = -1;
    qint32 m_wordStart = -1;
    qint32 m_wordLength = 0;
    QPoint m_pressedAt;
    bool m_pressed = false;
    bool m_marksPending = false; // the sentence being read is not in the view yet
};
