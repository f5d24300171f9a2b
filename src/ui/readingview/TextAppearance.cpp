// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/TextAppearance.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the reading view's settings into what is drawn: a colour scheme, a font and a line height,
// plus the contrast ratio of two colours. The index settings are clamped before they reach a
// table, so a number out of range lands on the nearest entry. contrast() builds on luminance(),
// which weighs the three channels of a colour after undoing their screen encoding. No call changes
// state that another one reads.
double luminance(const QColor& colour)
{
    // Straight line near black, power curve above it. Channels run from 0 to 1, so black comes out
    // as 0 and white as 1.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

TextAppearance::Scheme TextAppearance::scheme(int index)
{
    // Built at the first call and kept. schemeCount() has to match the table's length: with a
    // larger count the clamp would let through an index that at() answers with an exception.
    static const std::array<Scheme, 4> schemes{{
        {u"Bianco"_s, QColor(0xFFFFFF), QColor(0x1A1A1A), QColor(0x1E4FA0), QColor(0x7A1F00),
         QColor(0xE3EEFF), QColor(0x0B3D91), QColor(0xFFFFFF)},
        {u"Crema"_s, QColor(0xFBF5E6), QColor(0x2B2118), QColor(0x8A2D00), QColor(0x5A3A00),
         QColor(0xF0E2BC), QColor(0x6B2E00), QColor(0xFFFFFF)},
        {u"Azzurro"_s, QColor(0xE3F0FA), QColor(0x102A43), QColor(0x7A1F5C), QColor(0x0B3D6B),
         QColor(0xC8DEF0), QColor(0x102A43), QColor(0xFFFFFF)},
        {u"Scuro"_s, QColor(0x1E1E24), QColor(0xF0EDE6), QColor(0xFFD479), QColor(0x9FD3FF),
         QColor(0x3A3A48), QColor(0xFFD479), QColor(0x1E1E24)},
    }};
    return schemes.at(static_cast<size_t>(std::clamp(index, 0, schemeCount() - 1)));
}

int TextAppearance::schemeCount()
{
    return ReadingViewSettings::ColourSchemes;
}

QString TextAppearance::dyslexiaFontFamily()
{
    return u"OpenDyslexic"_s;
}

bool TextAppearance::dyslexiaFontInstalled()
{
    return QFontDatabase::hasFamily(dyslexiaFontFamily());
}

QFont TextAppearance::font(const ReadingViewSettings& settings, const QFont& base)
{
    QFont font = base;
    // Without the installed font the base family stays, whatever the setting says.
    if (settings.dyslexiaFont && dyslexiaFontInstalled())
        font.setFamily(dyslexiaFontFamily());
    font.setPointSize(std::clamp(settings.textSize, ReadingViewSettings::TextSizeMin,
                                 ReadingViewSettings::TextSizeMax));
    static constexpr std::array<double, 3> spacing{100.0, 112.0, 125.0};
    // Setting 2 gives letters 125 percent of their width and, at 20 points, words 2 * 20 * 0.25 =
    // 10 further apart.
    font.setLetterSpacing(QFont::PercentageSpacing, spacing.at(static_cast<size_t>(
                                                        std::clamp(settings.letterSpacing, 0, 2))));
    // Wider gaps between words too: they help the eye find where a word ends.
    font.setWordSpacing(settings.letterSpacing * font.pointSizeF() * 0.25);
    // Changes the drawing, not the string, so positions in the text stay valid.
    font.setCapitalization(settings.capitals ? QFont::AllUppercase : QFont::MixedCase);
    return font;
}

int TextAppearance::lineHeightPercent(const ReadingViewSettings& settings)
{
    static constexpr std::array<int, 3> heights{100, 150, 200};
    // 1 gives 150; a stray 7 is clamped to 2 and gives 200.
    return heights.at(static_cast<size_t>(std::clamp(settings.lineSpacing, 0, 2)));
}

double TextAppearance::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger value goes on top, so the order of the arguments doesn't matter. Black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
