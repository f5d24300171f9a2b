// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Asked once at start-up, before any reading: are espeak-ng's data files there and usable? Without
// them the program cannot speak, and a library left half-initialised would fail inside the first
// synthesis, so the program says what is missing and ends instead.
class VoiceDataCheck
{
public:
    // Empty when the Italian voice can speak; otherwise the message for the user, in Italian,
    // naming the folder and the files that are missing, empty or unreadable.
    static QString problem();

    // The files of folder, among those the Italian voice needs, that are missing or empty.
    static QStringList unusableFiles(const QString& folder);

    // A file cut short is loaded without complaint and crashes the library only when it speaks,
    // so a short sentence is spoken first in a separate process (this program started again
    // with trialArgument). What that process runs: 0 when the voice spoke.
    static inline const QString trialArgument = QStringLiteral("--prova-voce");
    static int speakTrialSentence();
};
