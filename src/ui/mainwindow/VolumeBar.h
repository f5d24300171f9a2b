// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

class clsVolume;

// The volume bar (Hvolume): a horizontal scroll bar whose left end is silence and whose right
// end is full volume. The program counts it as its design does, with the larger number (Min) at
// the left; Qt sees an ordinary bar whose value is the thumb's distance from the left end, so
// arrows, keys and wheel move the thumb the way they point. Every change of its value, by the
// user or by the set-up, sets the system volume through clsVolume. Another program may change the
// volume meanwhile: every step the user takes (arrows, keys, wheel, a click beside the thumb)
// starts from the level the mixer has at that moment, so a step towards silence is never louder.
// Without a volume control it is disabled and does nothing.
class VolumeBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit VolumeBar(QWidget* parent = nullptr);

    // Scales the bar to the control's bounds and puts the thumb at its current level, which (as
    // any change of value) sets the level again. With no control available the bar is disabled.
    void setUp(clsVolume* volume);
    // Forgets the control (when the window unloads); later changes do nothing.
    void release() { m_volume = nullptr; }

    // The program's own numbers: Min at the left end, Max at the right, Value between them.
    int barMin() const { return m_min; }
    int barMax() const { return m_max; }
    int barValue() const { return m_min - value(); }
    void setBarValue(int barValue) { setValue(m_min - barValue); }

private:
    void onValueChanged(int distanceFromLeft);
    void startFromSystemLevel(int action);

    clsVolume* m_volume = nullptr;
    int m_min = 0;
    int m_max = 0;
};
