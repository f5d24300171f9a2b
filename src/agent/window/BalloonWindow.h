// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/balloon/BalloonGeometry.h"
#include "agent/balloon/BalloonText.h"
#include "agent/character/BalloonColours.h"

#include <QRect>
#include <QWidget>

// The speech balloon's window: a rounded balloon with a tail towards the character, placed by
// BalloonPlacement where it fits on the screen, showing the words of BalloonText. Frameless,
// above other windows, transparent to the mouse and never focused; real transparency or a
// shape mask like the character's window.
class BalloonWindow : public QWidget
{
    Q_OBJECT

public:
    BalloonWindow(const BalloonColours& colours, bool translucent, QWidget* parent = nullptr);

    BalloonText& text() { return m_text; }
    // Places the balloon for a character whose window covers this screen rectangle.
    void setCharacterRect(const QRect& character);
    // Lays the balloon out again after its text or format changed.
    void refresh();
    const BalloonGeometry& geometryOnScreen() const { return m_geometry; }

    static constexpr int kPaddingX = 12;
    static constexpr int kPaddingY = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath outline() const;

    BalloonColours m_colours;
    bool m_translucent = true;
    BalloonText m_text;
    QRect m_character;
    BalloonGeometry m_geometry;
};
