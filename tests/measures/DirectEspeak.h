// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/EspeakSynthesizer.h"

#include <QByteArray>
#include <QList>

#include <espeak-ng/speak_lib.h>

// espeak-ng on its own, for comparing the program's voice with it: SSML text handed to the
// library as it is, with the voice set as the program sets it. Single-threaded tests only.
namespace DirectEspeak {

inline QList<qint16>*& collected()
{
    static QList<qint16>* samples = nullptr;
    return samples;
}

inline int collect(short* wav, int count, espeak_EVENT*)
{
    if (wav != nullptr && count > 0)
        collected()->append(QList<qint16>(wav, wav + count));
    return 0;
}

// The texts one after the other, as a reading hands over its sentences: espeak-ng carries a
// little of each into the next (a sentence's end shapes the next one's start).
inline QList<QList<qint16>> speakInTurn(EspeakSynthesizer& synthesizer,
                                        const QList<QByteArray>& ssmlTexts,
                                        const VoiceSettings& voice)
{
    synthesizer.synthesize(QStringLiteral("."), voice); // sets the voice and its parameters
    QList<QList<qint16>> spoken;
    for (const QByteArray& ssml : ssmlTexts) {
        QList<qint16> samples;
        collected() = &samples;
        espeak_SetSynthCallback(collect);
        espeak_Synth(ssml.constData(), size_t(ssml.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
        collected() = nullptr;
        spoken.append(samples);
    }
    return spoken;
}

inline QList<qint16> speak(EspeakSynthesizer& synthesizer, const QByteArray& ssml,
                           const VoiceSettings& voice)
{
    return speakInTurn(synthesizer, {ssml}, voice).first();
}

} // namespace DirectEspeak
