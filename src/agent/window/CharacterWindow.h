// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/CharacterPose.h"

#include <QPoint>
#include <QWidget>

class CharacterRenderer;

// The character's own window on the desktop: frameless, above other windows, out of the task
// bar, and never taking the keyboard focus. It shows the pose it is given, with real
// transparency where the desktop composes windows and a shape mask where it does not. The left
// button drags it anywhere; the right button asks for the character's menu. What the drag or
// the menu means is the character's business.
class CharacterWindow : public QWidget
{
    Q_OBJECT

public:
    CharacterWindow(CharacterRenderer& renderer, bool translucent, QWidget* parent = nullptr);

    void showPose(const CharacterPose& pose);
    bool isTranslucent() const { return m_translucent; }
    bool isDragging() const { return m_dragging; }

Q_SIGNALS:
    void dragStarted();
    void dragMoved(QPoint topLeft);
    // button 1 left; shift bits 1 Shift, 2 Ctrl, 4 Alt; the cursor's screen position.
    void dragFinished(int button, int shift, QPoint cursor);
    void menuRequested(QPoint cursor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateShapeMask();

    CharacterRenderer& m_renderer;
    CharacterPose m_pose;
    bool m_translucent = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressCursor;
    QPoint m_pressTopLeft;
};
