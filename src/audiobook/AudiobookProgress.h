// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How far an export has come, in the script's characters (the measure the reading's progress bar
// uses) and in sound written.
struct AudiobookProgress
{
    qint64 charactersDone = 0;
    qint64 charactersTotal = 0;
    qint64 samplesWritten = 0;
    int sampleRate = 22050;

    double fraction() const
    {
        return charactersTotal > 0 ? double(charactersDone) / double(charactersTotal) : 0.0;
    }
};
