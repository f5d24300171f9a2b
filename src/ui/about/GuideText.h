// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's built-in guide, in Italian: a title and five sections on what Favolino is for,
// how it splits and reads a text, the reading controls, the options and the automatic reading
// started from a desktop launcher. Every line, the last one too, ends in CR LF.
QString GuideText();
