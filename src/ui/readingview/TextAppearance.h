// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/ReadingViewSettings.h"

#include <QColor>
#include <QFont>
#include <QString>

// How the reading view's text looks, from its settings: the colours of a calm page, the font
// (OpenDyslexic when chosen and installed), the size and the spacing. Every scheme keeps text at
// a contrast of at least 4.5:1 with the page and with the tint of the sentence being read, and
// the word being heard on a fill that stands out from the page at 3:1 or more.
struct TextAppearance
{
    struct Scheme
    {
        QString name;
        QColor page;
        QColor text;
        QColor syllable; // every other syllable, when syllables are shown
        QColor heading;
        QColor sentence; // fill of the sentence being read
        QColor word;     // fill of the word being heard
        QColor wordText; // text of the word being heard
    };

    static Scheme scheme(int index);
    static int schemeCount();

    // The view's font for settings: family, size, letter spacing, capitals.
    static QFont font(const ReadingViewSettings& settings, const QFont& base);
    // The height of a line, in percent of the font's (100, 150, 200).
    static int lineHeightPercent(const ReadingViewSettings& settings);

    // True when the OpenDyslexic font is there to be used.
    static bool dyslexiaFontInstalled();
    static QString dyslexiaFontFamily();

    // Contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
    static double contrast(const QColor& a, const QColor& b);
};
