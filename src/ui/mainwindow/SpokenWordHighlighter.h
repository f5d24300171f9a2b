// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class Agent;
class QTextEdit;

// Highlights in the sentence box the word the character is saying. It follows the agent's word
// events, which arrive when the audio of each word starts, so it needs no timer of its own and
// cannot drift from the voice. The box shows the sentence as written, trimmed of its blanks: a
// word's place in the spoken text is found in the box by the word itself, at or before its
// spoken place. A new sentence in the box (every jump) and a hidden box (the reading's end,
// "Termina") clear the highlight; when the speech stops ("Pausa") it stays on the last word.
// The box scrolls to keep the word in sight. Words of anything else the character says (the
// greeting, the closing remarks) find no place in the box and are ignored.
class SpokenWordHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit SpokenWordHighlighter(QTextEdit& box, QObject* parent = nullptr);

    // The agent whose words are followed from now on; nullptr follows none.
    void follow(Agent* agent);
    // Off clears the highlight and ignores the words until switched on again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The word that starts at start of the text being spoken is being heard.
    void showWord(qint32 start, const QString& word);

    // The highlighted characters of the box's text: start, or -1 when nothing is highlighted.
    int highlightStart() const { return m_start; }
    int highlightLength() const { return m_length; }
    // The background of the highlighted word, pale enough for the box's own dark text.
    static QColor background();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    int placeInBox(qint32 start, const QString& word);
    void highlight(int start, int length);
    void scrollIntoView(int start, int length);

    QTextEdit& m_box;
    QPointer<Agent> m_agent;
    QMetaObject::Connection m_wordConnection;
    bool m_enabled = true;
    int m_lead = -1; // blanks trimmed from the spoken sentence's start; -1 not known yet
    int m_start = -1;
    int m_length = 0;
};
