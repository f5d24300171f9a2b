// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ProfileChanges.h"

// Collects writes in call order; each keeps the section set when it was added.
void ProfileChanges::setSection(const QString& section)
{
    m_section = section;
}

void ProfileChanges::write(const QString& key, const QString& value)
{
    m_changes.append({m_section, key, value});
}
