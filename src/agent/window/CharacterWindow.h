// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/CharacterPose.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class CharacterRenderer;

// The character's own window on the desktop: frameless, transient for the window it stands on
// (above that window, behind any other program raised over it), out of the task bar and the
// pager, and never taking the keyboard focus. It shows the pose it is given, always cut to the
// figure's shape (so no compositor draws a box or a shadow round it, and clicks beside the
// figure reach the window below), with soft edges where the desktop composes windows and an
// opaque drawing where it does not. The left button drags it anywhere; the right button asks
// for the character's menu. What the drag or the menu means is the character's business.
class CharacterWindow : public QWidget
{
    Q_OBJECT

public:
    CharacterWindow(CharacterRenderer& renderer, bool composited, QWidget* parent = nullptr);

    void showPose(const CharacterPose& pose);
    bool isTranslucent() const { return m_translucent; }
    // Whether a compositor blends the window now; it may come and go while the window lives.
    void setComposited(bool composited);
    // The window the character belongs to (null: none).
    void setOwner(QWidget* owner) { m_owner = owner; }
    bool isDragging() const { return m_dragging; }
    void setVisible(bool visible) override;

Q_SIGNALS:
    void dragStarted();
    void dragMoved(QPoint topLeft);
    // button 1 left; shift bits 1 Shift, 2 Ctrl, 4 Alt; the cursor's screen position.
    void dragFinished(int button, int shift, QPoint cursor);
    void menuRequested(QPoint cursor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateShapeMask();

    CharacterRenderer& m_renderer;
    CharacterPose m_pose;
    QPointer<QWidget> m_owner;
    bool m_translucent = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressCursor;
    QPoint m_pressTopLeft;
};
