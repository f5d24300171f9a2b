// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingView.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QHash>
#include <QPixmap>

class MainWindowControls;
class QWidget;

// The reading as the main window's controls show it: the counter, the sentence box, the
// progress picture, the two bars, the reading buttons, the file list and the messages. It only
// puts on screen what the reading controller asks for.
class MainReadingView : public ReadingView
{
public:
    MainReadingView(QWidget& window, MainWindowControls& controls, MessageBoxFunction messageBox);
    ~MainReadingView() override;
    MainReadingView(const MainReadingView&) = delete;
    MainReadingView& operator=(const MainReadingView&) = delete;

    void setSentenceCounter(qint32 current, qint32 last) override;
    void setSentenceText(const QString& text) override;
    void setSentenceFontSize(int points);
    void setSentenceBoxVisible(bool visible) override;
    bool setProgressIcon(int resourceId) override;
    void drawTextProgress(qint32 amount) override;
    void setSeekStrip(qint32 stripWidth, qint32 cursorLeft) override;
    void setSeekBarEnabled(bool enabled) override;
    void showSeekTarget(qint32 left, const QString& caption) override;
    void hideSeekTarget() override;
    void setReadingButtonEnabled(ReadingButton button, bool enabled) override;
    void setReadButtonEnabled(bool enabled) override;
    void setFileListVisible(bool visible) override;
    void setInstructionVisible(bool visible) override;
    void setBusy(bool busy) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    void closeProgram() override;

private:
    QWidget& m_window;
    MainWindowControls& m_controls;
    MessageBoxFunction m_messageBox;
    QHash<int, QPixmap> m_icons;
    bool m_busy = false;
};
