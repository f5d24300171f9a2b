// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindowControls;
class QWidget;

// Makes the main window usable without a mouse and by a screen reader: the keyboard (see
// MainWindowKeyboard), a visible focus ring, Italian names for the controls whose caption does
// not say what they are, decorative pictures left out, and a selected row in the file list that
// reads at least 4.5:1 against its highlight.
void PrepareMainWindowAccessibility(QWidget& window, MainWindowControls& controls);
