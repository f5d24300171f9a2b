// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class SystemVolume;

// The speakers' volume as the main window's volume bar sees it: whether there is a control at
// all, its bounds and its current level. It speaks to the system mixer only through the
// SystemVolume port, which opened the mixer when it was made; whether a control is available is
// fixed when this object is made. The properties count only when EnableControlVolume is true.
class clsVolume
{
public:
    explicit clsVolume(SystemVolume& mixer);

    bool EnableControlVolume() const { return m_controlAvailable; }
    qint32 VolumeMin() const;
    qint32 VolumeMax() const;
    // The control's current value; 0 when it cannot be read.
    qint32 VolumeLevel() const;
    // A write that fails is ignored.
    void setVolumeLevel(qint32 New_Volume);

private:
    SystemVolume& m_mixer;
    bool m_controlAvailable;
};
