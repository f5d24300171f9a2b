// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingView.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// A ReadingView that keeps what the window would show, for tests of the reading controller.
// Icons 101 to 106 exist; any other number fails and leaves the picture as it was.
class RecordingReadingView : public ReadingView
{
public:
    void setSentenceCounter(qint32 current, qint32 last) override
    {
        // Sentence 3 of 12 becomes "3/12". The counter holds the latest value, while counters
        // keeps the whole sequence, repeats included, so a test can check the steps in between.
        counter = QString::number(current) + QStringLiteral("/") + QString::number(last);
        counters << counter;
    }
    void setSentenceText(const QString& text) override { sentenceText = text; }
    void setSentenceBoxVisible(bool visible) override { sentenceBoxVisible = visible; }
    bool setProgressIcon(int resourceId) override
    {
        // Noted before the number is checked, so refused requests can be seen as well. Asking for
        // 107 first adds 107 to the list, returns false and leaves icon at 102.
        iconRequests << resourceId;
        if (resourceId < 101 || resourceId > 106)
            return false;
        icon = resourceId;
        return true;
    }
    void drawTextProgress(qint32 amount) override
    {
        // The last amount and the history are both kept, so a test can tell a redraw with the same
        // amount from no redraw.
        textProgress = amount;
        textProgressDraws << amount;
    }
    void setSeekStrip(qint32 width, qint32 cursorLeft) override
    {
        stripWidth = width;
        cursorX = cursorLeft;
    }
    void setSeekBarEnabled(bool enabled) override { seekBarEnabled = enabled; }
    void showSeekTarget(qint32 left, const QString& caption) override
    {
        seekTargetVisible = true;
        seekTargetLeft = left;
        seekTargetCaption = caption;
    }
    // Only the flag changes: the last position and caption stay readable after the target is
    // hidden.
    void hideSeekTarget() override { seekTargetVisible = false; }
    void setReadingButtonEnabled(ReadingButton button, bool enabled) override
    {
        // The enum value is the index, so it must lie between 0 and 4; at() throws for anything
        // else.
        buttons.at(static_cast<size_t>(button)) = enabled;
    }
    void setReadButtonEnabled(bool enabled) override { readEnabled = enabled; }
    void setFileListVisible(bool visible) override { fileListVisible = visible; }
    void setInstructionVisible(bool visible) override { instructionVisible = visible; }
    void showWarning(const QString& text) override { warnings << text; }
    void setBusy(bool value) override { busy = value; }
    void showError(const QString& text) override { errors << text; }
    void closeProgram() override { ++closeRequests; }

    bool enabled(ReadingButton button) const { return buttons.at(static_cast<size_t>(button)); }
    // "Pausa Riprendi Indietro Termina Avanti" as 1 and 0, for short comparisons.
    QString buttonStates() const
    {
        // The digits follow the order of the enum values: with only the first and the fourth
        // button enabled the result is "10010".
        QString states;
        for (bool on : buttons)
            states += on ? u'1' : u'0';
        return states;
    }
    // Gives a test a known start, so that what the controller switches afterwards stands out. The
    // seek bar, the sentence box and the busy flag are not touched.
    void setAll(bool on)
    {
        buttons.fill(on);
        readEnabled = fileListVisible = instructionVisible = on;
    }

    QString counter;
    QStringList counters;
    QString sentenceText;
    bool sentenceBoxVisible = false;
    int icon = 102;
    QList<int> iconRequests;
    qint32 textProgress = 0;
    QList<qint32> textProgressDraws;
    qint32 stripWidth = 0;
    // Starts below zero, so a cursor placed at 0 can be told from one never placed.
    qint32 cursorX = -2;
    bool seekBarEnabled = false;
    bool seekTargetVisible = false;
    qint32 seekTargetLeft = 0;
    QString seekTargetCaption;
    // The empty braces make all five start as disabled.
    std::array<bool, 5> buttons{};
    bool readEnabled = false;
    // The list and the instruction start visible, while the read button starts disabled.
    bool fileListVisible = true;
    bool instructionVisible = true;
    bool busy = false;
    QStringList warnings;
    QStringList errors;
    int closeRequests = 0;
};
