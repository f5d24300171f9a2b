// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/volume/clsVolume.h"

#include "core/ports/SystemVolume.h"

// Forwards bounds, level and writes to a mixer held by reference, which must outlive this object;
// level and writes obey the availability stored at construction, the bounds do not.
clsVolume::clsVolume(SystemVolume& mixer) : m_mixer(mixer), m_controlAvailable(mixer.isAvailable())
{}

qint32 clsVolume::VolumeMin() const
{
    return m_mixer.minimum();
}

qint32 clsVolume::VolumeMax() const
{
    return m_mixer.maximum();
}

qint32 clsVolume::VolumeLevel() const
{
    return m_controlAvailable ? m_mixer.level() : 0;
}

void clsVolume::setVolumeLevel(qint32 New_Volume)
{
    if (m_controlAvailable)
        m_mixer.setLevel(New_Volume);
}
