// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// Puts the program together: start-up (one copy, the characters, the settings path and the
// command line), then the main window with the real speaking character, the platform's volume,
// screen-saver and desktop-launcher services and the Options and About windows. It is the only
// place that knows which implementation stands behind each port.
class CompositionRoot
{
public:
    // Runs the program to its end and returns the process's exit status.
    int run(QApplication& application);
};
