// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/volume/UniformVolumeRange.h"

#include <algorithm>

namespace {

// numerator / denominator to the nearest whole number (denominator > 0, numerator >= 0).
qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    return (numerator + denominator / 2) / denominator;
}

} // namespace

UniformVolumeRange::UniformVolumeRange(std::unique_ptr<SystemVolume> mixer)
    : m_mixer(std::move(mixer))
{}

qint64 UniformVolumeRange::span() const
{
    return static_cast<qint64>(m_mixer->maximum()) - m_mixer->minimum();
}

// A control without a range could only ever be silent or full: there is nothing to set.
bool UniformVolumeRange::isAvailable() const
{
    return m_mixer && m_mixer->isAvailable() && span() > 0;
}

qint32 UniformVolumeRange::level() const
{
    if (!isAvailable())
        return 0;
    const qint64 fromBottom =
        std::clamp<qint64>(static_cast<qint64>(m_mixer->level()) - m_mixer->minimum(), 0, span());
    return static_cast<qint32>(roundedQuotient(fromBottom * UniformMaximum, span()));
}

bool UniformVolumeRange::setLevel(qint32 level)
{
    if (!isAvailable())
        return false;
    const qint64 uniform = std::clamp<qint64>(level, 0, UniformMaximum);
    const qint64 fromBottom = roundedQuotient(uniform * span(), UniformMaximum);
    return m_mixer->setLevel(static_cast<qint32>(m_mixer->minimum() + fromBottom));
}
