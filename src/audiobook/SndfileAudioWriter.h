// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiobook/AudioFileWriter.h"

#include <memory>
#include <vector>

struct sf_private_tag;
struct SRC_STATE_tag;

// AudioFileWriter through libsndfile: OGG Vorbis, Opus (in OGG), MP3 (layer III) and 16-bit WAV.
// Opus takes only a few sample rates, so its sound is resampled to 24 kHz with libsamplerate on
// the way; the others keep the rate they are given. Not thread-safe; one file at a time.
class SndfileAudioWriter final : public AudioFileWriter
{
public:
    static constexpr int opusSampleRate = 24000;

    SndfileAudioWriter();
    ~SndfileAudioWriter() override;
    SndfileAudioWriter(const SndfileAudioWriter&) = delete;
    SndfileAudioWriter& operator=(const SndfileAudioWriter&) = delete;

    bool open(const QString& path, AudioFormat format, int sampleRate,
              const AudioTags& tags) override;
    bool write(const qint16* samples, qsizetype count) override;
    bool close() override;
    QString errorString() const override { return m_error; }

private:
    bool resampleAndWrite(const qint16* samples, qsizetype count, bool last);
    void fail(const QString& what);

    sf_private_tag* m_file = nullptr;
    SRC_STATE_tag* m_resampler = nullptr;
    double m_ratio = 1.0;
    std::vector<float> m_in;
    std::vector<float> m_out;
    QString m_error;
};
