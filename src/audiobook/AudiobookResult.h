// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// How an export ended. Only a finished export leaves files; a cancelled or failed one leaves
// none of its own behind.
struct AudiobookResult
{
    enum class Outcome
    {
        Finished,
        Cancelled,
        Failed,
    };

    Outcome outcome = Outcome::Failed;
    QString message;   // Failed: one Italian sentence naming the file
    QStringList files; // Finished: the files written, in order
    qint64 samples = 0;
    int sampleRate = 22050;
    std::chrono::nanoseconds encodingTime{0}; // spent in the writer
    std::chrono::nanoseconds totalTime{0};    // the whole export

    bool finished() const { return outcome == Outcome::Finished; }
    double audioSeconds() const { return double(samples) / sampleRate; }
};
