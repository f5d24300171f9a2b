// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/balloon/BalloonGeometry.h"
#include "agent/balloon/BalloonText.h"
#include "agent/character/BalloonColours.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// The speech balloon's window: a rounded balloon with a tail towards the character, placed by
// BalloonPlacement where it fits in the work area and leaves clear what it is told to, showing
// the words of BalloonText. Frameless, transient for the character's owner window like the
// character's own window, out of the task bar, transparent to the mouse and never focused;
// always cut to the balloon's shape, with soft edges only where a compositor blends them.
class BalloonWindow : public QWidget
{
    Q_OBJECT

public:
    BalloonWindow(const BalloonColours& colours, bool composited, QWidget* parent = nullptr);

    void setComposited(bool composited);
    // Shows and hides the balloon. Beside an owner window that is on screen the window stays
    // mapped, empty and one pixel small: a window manager may raise the owner with every
    // transient window that appears, which would bring Favolino over the program the user is
    // working in each time the character starts to speak.
    void showBalloon();
    void hideBalloon();
    bool isShown() const { return m_shown; }
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Screen rectangles the balloon must not cover (a title bar, the text being read), asked
    // for again at every placement since windows move.
    void setKeepClear(std::function<QList<QRect>()> keepClear)
    {
        m_keepClear = std::move(keepClear);
    }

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
    void showEvent(QShowEvent* event) override;

private:
    QPainterPath outline() const;
    void placeWindow();
    void updateShape();

    BalloonColours m_colours;
    QPointer<QWidget> m_owner;
    std::function<QList<QRect>()> m_keepClear;
    bool m_translucent = true;
    bool m_shown = false;
    BalloonText m_text;
    QRect m_character;
    BalloonGeometry m_geometry;
};
