// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/audiobook/AudiobookTarget.h"

#include <QFileDialog>

#include <optional>

class QCheckBox;

// The save dialog of "Salva come audio…": Qt's own file dialog (the same on every desktop), with
// a filter per format, the suggested name already typed in, and the box "Un file per capitolo"
// under the file list. The chosen filter only changes the extension offered; the name's own
// extension decides the format.
class AudiobookSaveDialog : public QFileDialog
{
    Q_OBJECT

public:
    AudiobookSaveDialog(QWidget* parent, const QString& suggestedPath);

    QCheckBox* perChapterBox() const { return m_perChapter; }
    AudiobookTarget target() const;

    // Asks modally; nothing when the user cancels.
    static std::optional<AudiobookTarget> ask(QWidget* parent, const QString& suggestedPath);

private:
    QCheckBox* m_perChapter;
};
