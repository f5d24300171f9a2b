// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/mainwindow/PersistentDrawingFrame.h"

#include <QColor>
#include <optional>
#include <utility>

// The text-amount bar (picProgress): a sunken box whose rows darken from top to bottom, filled
// from the left in proportion to the text already read. What it draws stays drawn until drawn
// over, so a colour family it does not know leaves the bar as it was. It does not know the
// reading: the reading controller tells it how many pixels to fill.
class TextProgressBar : public PersistentDrawingFrame
{
    Q_OBJECT

public:
    explicit TextProgressBar(QWidget* parent = nullptr);

    // 1 blue, 2 green, 3 grey; any other value draws nothing.
    void setColourScheme(int scheme) { m_scheme = scheme; }
    int colourScheme() const { return m_scheme; }

    // Redraws the bar with amount pixels filled: every row from 0 to the bar's outer height is
    // drawn in its background colour across the whole width, then, when amount > 0, in its
    // progress colour over amount + 5 pixels.
    void DrawTextProgress(qint32 amount);
    // The pixels filled by the last drawing, out of FullAmount (the whole text).
    qint32 amount() const { return m_amount; }
    static constexpr qint32 FullAmount = 530;

    // Background and progress colour of row i for a colour family; nothing for an unknown one.
    static std::optional<std::pair<QColor, QColor>> rowColours(int scheme, int row);

private:
    int m_scheme = 0;
    qint32 m_amount = 0;
};
