// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/AgentBalloon.h"

#include <functional>

// The balloon settings of one character as its user sets them (style bits, font). It only
// keeps the values and says when they change; the character's balloon window applies them.
class CharacterBalloonSettings : public AgentBalloon
{
public:
    static constexpr qint32 kShownBit = 0x1;
    static constexpr qint32 kSizeToTextBit = 0x2;
    // Shown, sized to the text, hidden after speaking, paced with the speech; two lines.
    static constexpr qint32 kDefaultStyle = qint32((2u << 24) | 0xFu);
    static constexpr int kDefaultLines = 2;

    explicit CharacterBalloonSettings(std::function<void()> changed = {});

    qint32 Style() const override { return m_style; }
    void setStyle(qint32 style) override;
    QString FontName() const override { return m_fontName; }
    void setFontName(const QString& fontName) override;
    int FontSize() const override { return m_fontSize; }
    void setFontSize(int points) override;

    bool isShown() const { return (m_style & kShownBit) != 0; }
    bool sizesToText() const { return (m_style & kSizeToTextBit) != 0; }
    // Bits 24-31; 0 means the default number of lines.
    int lines() const;

private:
    std::function<void()> m_changed;
    qint32 m_style = kDefaultStyle;
    QString m_fontName;
    int m_fontSize = 12;
};
