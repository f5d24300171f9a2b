// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What assistive technology (a screen reader, over AT-SPI) is told about the program's own
// controls, which Qt cannot know by itself: the seek bar is a slider whose value is the
// sentence being read, the text-amount bar a progress bar in per cent, the clickable labels of
// the About window links that can be pressed, and pictures marked decorative are left out (not
// shown to assistive technology). Installed once, before the first window is made.
namespace AccessibleControls {

void install();

// Marks a picture as decoration only: assistive technology passes over it.
void markDecorative(QWidget* widget);

} // namespace AccessibleControls
