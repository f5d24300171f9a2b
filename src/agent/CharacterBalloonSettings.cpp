// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/CharacterBalloonSettings.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// Each setter stores its value first and then calls the change callback, if there is one, so a
// listener reading back sees the new value. Setting an equal value notifies too.
CharacterBalloonSettings::CharacterBalloonSettings(std::function<void()> changed)
    : m_changed(std::move(changed)), m_fontName(u"Arial"_s)
{}

void CharacterBalloonSettings::setStyle(qint32 style)
{
    m_style = style;
    if (m_changed)
        m_changed();
}

void CharacterBalloonSettings::setFontName(const QString& fontName)
{
    m_fontName = fontName;
    if (m_changed)
        m_changed();
}

void CharacterBalloonSettings::setFontSize(int points)
{
    m_fontSize = points;
    if (m_changed)
        m_changed();
}

int CharacterBalloonSettings::lines() const
{
    // Reads the top byte as 0 to 255, even for a negative style; 0x0200000F gives 2.
    const int lines = int((quint32(m_style) >> 24) & 0xFFu);
    return lines == 0 ? kDefaultLines : lines;
}
