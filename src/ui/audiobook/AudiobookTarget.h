// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the user wants a story saved as audio, and whether each chapter gets a file of its own.
struct AudiobookTarget
{
    QString path;
    bool filePerChapter = false;
};
