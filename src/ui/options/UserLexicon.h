// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"

#include <QString>

// Where the user's pronunciation list is kept: "lessico.txt" in the user's data folder
// (~/.local/share/Favolino), beside the kept reading places.
class UserLexicon
{
public:
    static QString path();
    // The list as saved; empty when there is none or it cannot be read.
    static Lexicon load();
};
