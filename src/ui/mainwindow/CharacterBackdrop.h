// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/mainwindow/PersistentDrawingFrame.h"

#include <QColor>
#include <optional>

// The frame the character stands in (picAgent): a sunken box painted with a vertical gradient
// from the full colour of the character's family at the top to black at the bottom. The
// painting stays until the next character is loaded; an unknown family leaves it unpainted.
class CharacterBackdrop : public PersistentDrawingFrame
{
    Q_OBJECT

public:
    explicit CharacterBackdrop(QWidget* parent = nullptr);

    // Paints 256 bands, each 1/256 of the inner height, band i in bandColour(scheme, i); later
    // bands cover earlier ones where they meet.
    void DrawCharacterBackdrop(int scheme);

    static std::optional<QColor> bandColour(int scheme, int band);
};
