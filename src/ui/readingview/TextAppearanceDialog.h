// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/ReadingViewSettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;

// "Aspetto del testo": how the reading view shows the story, for young readers and readers with
// dyslexia: block capitals, syllables in two colours, the OpenDyslexic font, letter and line
// spacing, text size and the page's colours. Each change shows at once in the view (preview);
// "Annulla" puts back what there was.
class TextAppearanceDialog : public QDialog
{
    Q_OBJECT

public:
    using Preview = std::function<void(const ReadingViewSettings&)>;

    TextAppearanceDialog(const ReadingViewSettings& settings, Preview preview,
                         QWidget* parent = nullptr);

    ReadingViewSettings settings() const;

    // Runs the dialog; the settings chosen, or the ones given when it was cancelled.
    static ReadingViewSettings edit(const ReadingViewSettings& settings, const Preview& preview,
                                    QWidget* parent);

private:
    void changed();

    ReadingViewSettings m_settings;
    Preview m_preview;
    QCheckBox* m_capitals = nullptr;
    QCheckBox* m_syllables = nullptr;
    QCheckBox* m_dyslexia = nullptr;
    QComboBox* m_letters = nullptr;
    QComboBox* m_lines = nullptr;
    QSpinBox* m_size = nullptr;
    QComboBox* m_colours = nullptr;
};
