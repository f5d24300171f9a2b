// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Measures of recorded or synthesized speech (16-bit mono samples) that the voice tests share:
// where the voice stops and the pitch of its last syllable.
namespace SpeechPitch {

// The sample after the last one louder than the background before end: where the voice stops.
inline qint64 voiceEnd(const QList<qint16>& samples, qint64 end, int threshold = 300)
{
    for (qint64 i = std::min<qint64>(end, samples.size()) - 1; i >= 0; --i) {
        if (std::abs(int(samples.at(i))) > threshold)
            return i + 1;
    }
    return 0;
}

// Fundamental frequency (Hz) of the 40 ms frame starting at begin, by normalised
// autocorrelation over 60..400 Hz; 0 when the frame is not voiced.
inline double framePitch(const QList<qint16>& samples, qint64 begin, int sampleRate)
{
    const qint64 window = qint64(sampleRate) * 40 / 1000;
    if (begin < 0 || begin + window > samples.size())
        return 0.0;
    double best = 0.0;
    qint64 bestLag = 0;
    for (qint64 lag = sampleRate / 400; lag < sampleRate / 60; ++lag) {
        double product = 0.0;
        double first = 0.0;
        double second = 0.0;
        for (qint64 i = 0; i + lag < window; ++i) {
            const double a = samples.at(begin + i);
            const double b = samples.at(begin + i + lag);
            product += a * b;
            first += a * a;
            second += b * b;
        }
        const double r = product / (std::sqrt(first * second) + 1e-9);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return best > 0.6 ? double(sampleRate) / double(bestLag) : 0.0;
}

// The pitch of the last voiced syllable before the voice stops at stop: the median of the last
// three voiced frames, looking back from 50 ms before it.
inline double endPitch(const QList<qint16>& samples, qint64 stop, int sampleRate)
{
    QList<double> pitches;
    const qint64 step = qint64(sampleRate) * 20 / 1000;
    for (qint64 at = stop - qint64(sampleRate) * 50 / 1000;
         at > stop - qint64(sampleRate) * 400 / 1000 && pitches.size() < 3; at -= step) {
        if (const double pitch = framePitch(samples, at, sampleRate); pitch > 0.0)
            pitches.append(pitch);
    }
    if (pitches.isEmpty())
        return 0.0;
    std::sort(pitches.begin(), pitches.end());
    return pitches.at(pitches.size() / 2);
}

// The median pitch of the voiced frames (every 10 ms) in [begin, end); 0 when none is voiced.
inline double medianPitch(const QList<qint16>& samples, qint64 begin, qint64 end, int sampleRate)
{
    QList<double> pitches;
    for (qint64 at = std::max<qint64>(begin, 0); at < end; at += sampleRate / 100) {
        if (const double pitch = framePitch(samples, at, sampleRate); pitch > 0.0)
            pitches.append(pitch);
    }
    if (pitches.isEmpty())
        return 0.0;
    std::sort(pitches.begin(), pitches.end());
    return pitches.at(pitches.size() / 2);
}

// The pitch of the syllable before the last one (where an Italian word's stress mostly falls):
// the median of the voiced frames from 400 to 150 ms before the voice stops at stop.
inline double lastStressPitch(const QList<qint16>& samples, qint64 stop, int sampleRate)
{
    return medianPitch(samples, stop - qint64(sampleRate) * 400 / 1000,
                       stop - qint64(sampleRate) * 150 / 1000, sampleRate);
}

// Semitones from reference to pitch.
inline double semitones(double pitch, double reference)
{
    return 12.0 * std::log2(pitch / reference);
}

} // namespace SpeechPitch
