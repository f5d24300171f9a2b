// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/ReadingOptions.h"

#include <QRect>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;

// The Options window's frame for how stories are read aloud: line breaks inside paragraphs
// (optParagrafi), the voice's speed (HVelocita), the pause between sentences (HPausa) and the
// highlight of the spoken word (chkEvidenziaParola). It stands to the right of the window's
// other frames, paints its own frame and shadow like theirs, and tells of every change.
class ReadingOptionsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingOptionsPanel(QWidget* parent);

    // The frame, in the window's pixels; the panel covers it and its shadow.
    static QRect frameGeometry();

    void showOptions(const ReadingOptions& options);
    ReadingOptions options() const;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createParagraphChoice();
    void tabToTheChosenParagraphButton();
    void createSpeedBar();
    void createPauseBar();
    void showSpeed(int step);
    void showPause(int step);

    std::array<QRadioButton*, 3> optParagrafi{};
    QScrollBar* HVelocita = nullptr;
    QLabel* lblVelocita = nullptr;
    QScrollBar* HPausa = nullptr;
    QLabel* lblPausa = nullptr;
    QCheckBox* chkEvidenziaParola = nullptr;
};
