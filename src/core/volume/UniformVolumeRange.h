// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/SystemVolume.h"

#include <memory>

// Presents any mixer's volume control on the scale of the sound servers' own, 0 to 65536, so
// that the volume bar (whose steps are tenths of a level) behaves alike on every mixer: a plain
// ALSA control of 0 to 87, or one whose lower bound is not 0, gets the same positions, arrows
// and trough as a sound server's. Levels are mapped linearly both ways, rounded to the nearest;
// a control that already spans 0 to 65536 is passed through unchanged.
class UniformVolumeRange : public SystemVolume
{
public:
    static constexpr qint32 UniformMaximum = 65536;

    explicit UniformVolumeRange(std::unique_ptr<SystemVolume> mixer);

    bool isAvailable() const override;
    qint32 minimum() const override { return 0; }
    qint32 maximum() const override { return UniformMaximum; }
    qint32 level() const override;
    bool setLevel(qint32 level) override;

private:
    qint64 span() const;

    std::unique_ptr<SystemVolume> m_mixer;
};
