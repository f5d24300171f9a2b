// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The speech balloon of a loaded character: where its spoken words are shown.
// Style bits: 0 (value 1) shown while speaking, 1 (value 2) sized to the text,
// 24-31 the number of text lines; the other bits are kept as set.
class AgentBalloon
{
public:
    virtual ~AgentBalloon() = default;

    virtual qint32 Style() const = 0;
    virtual void setStyle(qint32 style) = 0;
    virtual QString FontName() const = 0;
    virtual void setFontName(const QString& fontName) = 0;
    virtual int FontSize() const = 0; // points
    virtual void setFontSize(int points) = 0;
};
