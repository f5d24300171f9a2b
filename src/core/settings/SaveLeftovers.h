// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A save killed between writing its temporary file and renaming it over the settings file
// leaves that temporary file beside it ("Favolino.ini." and six random letters and digits).
// Removes those of filePath; called once at start, when no other copy can be saving. A name
// of six lower-case letters only ("Favolino.ini.backup") is taken for one a person gave and
// kept. Returns how many were removed.
int RemoveSaveLeftovers(const QString& filePath);
