// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// "favolino --esporta STORIA FILE_AUDIO": saves a story as audio from a terminal or a script,
// with the character and the reading settings of the settings file, without a display or a
// sound server and without looking for a running copy. It prints the progress on stderr and
// ends with 0 when the file is written; with a message in Italian and a non-zero status
// otherwise. Ctrl+C (or SIGTERM) stops it and removes what it had begun to write.
class AudiobookCommand
{
public:
    enum ExitStatus
    {
        Done = 0,
        Failed = 1,
        Usage = 2,
        Interrupted = 130,
    };

    // arguments: those after "--esporta". Needs a QCoreApplication.
    static int run(const QStringList& arguments);
};
