// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/ReadingViewSettings.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QPushButton;
class StoryTextView;

// The reading view's window: the whole story (StoryTextView) under a row of buttons that do what
// the main window's reading buttons do (they press them, so everything a reading does stays in
// one place) and open the text's appearance. Resizable, it can fill the screen (F11); its
// keys, also in the text's own menu:
//   Space pause/resume, Ctrl+Page Up/Page Down a sentence back/on, Enter or a click read from the
//   sentence there, Ctrl+L read the selection, F7 the word at the caret in syllables, Shift+F7 the
//   sentence at the caret in syllables, F8 the word letter by letter.
class StoryTextWindow : public QWidget
{
    Q_OBJECT

public:
    // mainButtons: the main window's Pausa, Riprendi, Indietro, Termina, Avanti.
    StoryTextWindow(QList<QPushButton*> mainButtons, QWidget* parent = nullptr);

    StoryTextView& view() { return *m_view; }
    void applySettings(const ReadingViewSettings& settings);
    void setFullScreenShown(bool fullScreen);
    bool isFullScreenShown() const { return m_fullScreen; }
    // The place and size the window has outside full screen.
    QRect normalPlace() const;

    QAction* readSelectionAction() const { return m_readSelection; }
    QAction* wordSyllablesAction() const { return m_wordSyllables; }
    QAction* sentenceSyllablesAction() const { return m_sentenceSyllables; }
    QAction* spellAction() const { return m_spell; }

Q_SIGNALS:
    void readSelectionRequested(const QString& text);
    // text stands at start of the story's text.
    void syllablesRequested(qint32 start, const QString& text);
    void spellingRequested(qint32 start, const QString& word);
    void appearanceRequested();
    void fullScreenToggled(bool fullScreen);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* addKey(const QString& text, const QKeySequence& key);
    void pressMain(int index);
    void followMainButton(int index);
    void openMenu(const QPoint& globalPosition);
    void sentenceInSyllables();

    StoryTextView* m_view = nullptr;
    QList<QPointer<QPushButton>> m_mainButtons;
    QList<QPushButton*> m_buttons;
    QPushButton* m_appearance = nullptr;
    QPushButton* m_fullScreenButton = nullptr;
    QAction* m_readHere = nullptr;
    QAction* m_readSelection = nullptr;
    QAction* m_wordSyllables = nullptr;
    QAction* m_sentenceSyllables = nullptr;
    QAction* m_spell = nullptr;
    bool m_fullScreen = false;
    QRect m_normalPlace;
};
