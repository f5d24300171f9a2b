// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/VolumeBar.h"

#include "core/volume/VolumeScale.h"
#include "core/volume/clsVolume.h"

#include <QSignalBlocker>

#include <cmath>

#include <algorithm>

VolumeBar::VolumeBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    connect(this, &QScrollBar::valueChanged, this, &VolumeBar::onValueChanged);
    connect(this, &QAbstractSlider::actionTriggered, this, &VolumeBar::startFromSystemLevel);
}

// Called with the thumb already moved by the step and the value not yet: the thumb is put back
// where the mixer's level is now, and the same step taken from there.
void VolumeBar::startFromSystemLevel(int action)
{
    const bool absolute = action == SliderNoAction || action == SliderToMinimum ||
                          action == SliderToMaximum || (action == SliderMove && isSliderDown());
    if (!m_volume || absolute)
        return;
    const int step = sliderPosition() - value();
    // The thumb's distance from the left end is a tenth of the level (VolumeBarChangeFor).
    const int now =
        std::clamp(int(std::lround(double(m_volume->VolumeLevel()) / 10.0)), minimum(), maximum());
    if (now == value())
        return;
    {
        const QSignalBlocker quiet(this);
        setValue(now);
    }
    setSliderPosition(std::clamp(now + step, minimum(), maximum()));
}

void VolumeBar::setUp(clsVolume* volume)
{
    m_volume = volume;
    if (!volume || !volume->EnableControlVolume()) {
        setEnabled(false);
        return;
    }
    const VolumeBarSetup bar =
        VolumeBarSetupFor(volume->VolumeMin(), volume->VolumeMax(), volume->VolumeLevel());
    {
        // Before the set-up the bar's value is 0, the right end.
        const QSignalBlocker quiet(this);
        m_min = bar.Min;
        m_max = bar.Max;
        setRange(0, std::max(0, m_min - m_max));
        setPageStep(bar.LargeChange);
        setSingleStep(bar.SmallChange);
        setBarValue(0);
    }
    setBarValue(bar.Value);
}

void VolumeBar::onValueChanged(int distanceFromLeft)
{
    if (!m_volume)
        return;
    const int v = m_min - distanceFromLeft;
    const VolumeBarChange change = VolumeBarChangeFor(m_min, v);
    if (change.Min != m_min) {
        const QSignalBlocker quiet(this);
        m_min = change.Min;
        setRange(0, std::max(0, m_min - m_max));
        setBarValue(std::min(v, m_min));
    }
    m_volume->setVolumeLevel(change.Level);
}
