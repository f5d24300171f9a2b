// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

// The reading view's own settings, in a section of their own of the settings file ("Testo"):
// whether the view was open, its place and size, and how its text looks. Each key, with the value
// read when it is missing or out of range:
//   Open 0 (1: opened again with the main window), Left/Top -1 (-1: placed beside the main
//   window), Width 720, Height 540 (at least 320 × 240), FullScreen 0,
//   Capitals 0 (1: text in block capitals), Syllables 0 (1: words in syllables of two colours),
//   DyslexiaFont 0 (1: OpenDyslexic), LetterSpacing 0 (0 normal, 1 wide, 2 wider),
//   LineSpacing 1 (0 single, 1 one and a half, 2 double), TextSize 18 (12 .. 48 points),
//   Colours 0 (0 white, 1 cream, 2 light blue, 3 dark with light text).
struct ReadingViewSettings
{
    bool open = false;
    QRect place{-1, -1, 720, 540};
    bool fullScreen = false;
    bool capitals = false;
    bool syllables = false;
    bool dyslexiaFont = false;
    int letterSpacing = 0;
    int lineSpacing = 1;
    int textSize = 18;
    int colours = 0;

    static constexpr int TextSizeMin = 12;
    static constexpr int TextSizeMax = 48;
    static constexpr int ColourSchemes = 4;

    // The same look (everything but open, place and full screen).
    bool sameLook(const ReadingViewSettings& other) const
    {
        return capitals == other.capitals && syllables == other.syllables &&
               dyslexiaFont == other.dyslexiaFont && letterSpacing == other.letterSpacing &&
               lineSpacing == other.lineSpacing && textSize == other.textSize &&
               colours == other.colours;
    }

    static ReadingViewSettings read(const QString& iniPath);
    // Every key in one rewrite of the file; false when it could not be written.
    bool write(const QString& iniPath) const;
};
