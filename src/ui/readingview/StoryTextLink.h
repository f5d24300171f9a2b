// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/AgentRequest.h"
#include "core/settings/ReadingViewSettings.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class Agent;
class QAction;
class QPushButton;
class StoryTextWindow;
class frmMain;

// Gives the main window its reading view: the "Testo" button (between the volume and "Opzioni")
// and Ctrl+T open and close it. The view follows the reading (the story as cut into sentences,
// the sentence shown, the word heard) and turns its requests into the reading's own steps: a
// sentence chosen is a seek, its buttons press the main window's. The passages it reads itself (a
// selection, a word or sentence in syllables, a word letter by letter) pause the reading first;
// "Riprendi" goes on with the story. It keeps the view's settings (open, place, size, look) in the
// "Testo" section of the settings file.
class StoryTextLink : public QObject
{
    Q_OBJECT

public:
    StoryTextLink(frmMain& window, QString iniPath);
    ~StoryTextLink() override;

    QPushButton* button() const { return m_button; }
    QAction* toggleAction() const { return m_toggle; }
    // The view's window, nullptr until first opened.
    StoryTextWindow* textWindow() const;
    const ReadingViewSettings& settings() const { return m_settings; }

    void open();
    void close();
    void toggle();
    void setAppearance(const ReadingViewSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sentenceShown(qint32 sentence);
    void loadStory();
    void followAgent();
    void wordHeard(qint32 start, const QString& word);
    void requestComplete(AgentRequest request);
    // Says tagged (a passage at start of the text, in syllables when syllables) with the reading
    // paused.
    void speakAside(qint32 start, qint32 length, const QString& tagged, bool followWords);
    void readFrom(qint32 sentence);
    void editAppearance();
    void save();

    frmMain& m_window;
    QString m_iniPath;
    ReadingViewSettings m_settings;
    QPushButton* m_button = nullptr;
    QAction* m_toggle = nullptr;
    QPointer<StoryTextWindow> m_textWindow;
    const void* m_storyShown = nullptr; // the text of the reading in the view
    QPointer<Agent> m_agent;
    QMetaObject::Connection m_wordConnection;
    QMetaObject::Connection m_completeConnection;
    AgentRequest m_aside;     // the passage being said, while it is
    qint32 m_asideStart = -1; // where it stands in the text
    bool m_asideFollowsWords = false;
    bool m_programEnding = false; // the main window has unloaded
};
