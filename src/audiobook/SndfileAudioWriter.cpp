// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/SndfileAudioWriter.h"

#include <QFile>

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes 16-bit mono sound through libsndfile, in the order open, write as often as needed, close.
// When open has set up a resampler, each piece passes through resampleAndWrite, and close drains
// what the resampler still holds before the file is closed. Failures return false and leave their
// text in m_error.
int sndfileFormatOf(AudioFormat format)
{
    switch (format) {
    case AudioFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFormat::Opus:
        return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case AudioFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case AudioFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    }
    return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
}

} // namespace

SndfileAudioWriter::SndfileAudioWriter() = default;

// Releases what is still open when close was not called, as when an export is cancelled; after
// close both pointers are null.
SndfileAudioWriter::~SndfileAudioWriter()
{
    if (m_file)
        sf_close(m_file);
    if (m_resampler)
        src_delete(m_resampler);
}

void SndfileAudioWriter::fail(const QString& what)
{
    m_error = what;
    if (m_file) {
        m_error += u" ("_s + QString::fromUtf8(sf_strerror(m_file)) + u')';
    }
}

bool SndfileAudioWriter::open(const QString& path, AudioFormat format, int sampleRate,
                              const AudioTags& tags)
{
    m_error.clear();
    const bool resample = format == AudioFormat::Opus && sampleRate != opusSampleRate;
    SF_INFO info{};
    info.samplerate = resample ? opusSampleRate : sampleRate;
    info.channels = 1;
    info.format = sndfileFormatOf(format);
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!m_file) {
        // There is no handle to ask after a failed open; a null one makes libsndfile give its
        // error for the open itself.
        m_error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    // Tags go into the header, before the first sound.
    if (!tags.title.isEmpty())
        sf_set_string(m_file, SF_STR_TITLE, tags.title.toUtf8().constData());
    if (!tags.artist.isEmpty())
        sf_set_string(m_file, SF_STR_ARTIST, tags.artist.toUtf8().constData());
    if (resample) {
        int error = 0;
        m_resampler = src_new(SRC_SINC_FASTEST, 1, &error);
        // The file stays open on this failure; the destructor closes it.
        if (!m_resampler) {
            m_error = QString::fromUtf8(src_strerror(error));
            return false;
        }
        // Output frames per input frame: from 22050 Hz it is 24000 / 22050, about 1.088.
        m_ratio = double(opusSampleRate) / sampleRate;
    }
    return true;
}

bool SndfileAudioWriter::write(const qint16* samples, qsizetype count)
{
    if (!m_file)
        return false;
    if (count <= 0)
        return true;
    if (m_resampler)
        return resampleAndWrite(samples, count, false);
    if (sf_write_short(m_file, samples, count) != count) {
        fail(u"Scrittura non riuscita"_s);
        return false;
    }
    return true;
}

bool SndfileAudioWriter::resampleAndWrite(const qint16* samples, qsizetype count, bool last)
{
    // At least one element, so data_in points to real storage even in the closing call, which has
    // no samples.
    m_in.resize(size_t(std::max<qsizetype>(count, 1)));
    if (count > 0)
        src_short_to_float_array(samples, m_in.data(), int(count));
    // The spare 256 frames leave room for sound held back from earlier calls: 1000 samples at
    // 1.088 get 1088 + 256 = 1344. The closing call has just the 256 and may go round several
    // times.
    m_out.resize(size_t(double(count) * m_ratio) + 256);
    SRC_DATA data{};
    data.data_in = m_in.data();
    data.input_frames = long(count);
    data.src_ratio = m_ratio;
    data.end_of_input = last ? 1 : 0;
    // All input is consumed in one call unless the output fills; then go round again.
    while (true) {
        data.data_out = m_out.data();
        data.output_frames = long(m_out.size());
        if (const int error = src_process(m_resampler, &data); error != 0) {
            m_error = QString::fromUtf8(src_strerror(error));
            return false;
        }
        if (data.output_frames_gen > 0 &&
            sf_write_float(m_file, m_out.data(), data.output_frames_gen) !=
                data.output_frames_gen) {
            fail(u"Scrittura non riuscita"_s);
            return false;
        }
        // Moves past the input already used, so the next round neither repeats nor skips a sample.
        data.data_in += data.input_frames_used;
        data.input_frames -= data.input_frames_used;
        // Ordinary pieces end once their input is used up. The last call goes on until a round
        // yields no frames, or the end of the sound would be lost.
        if (data.input_frames == 0 && (!last || data.output_frames_gen == 0))
            return true;
    }
}

bool SndfileAudioWriter::close()
{
    if (!m_file)
        return false;
    bool ok = true;
    if (m_resampler) {
        ok = resampleAndWrite(nullptr, 0, true);
        src_delete(m_resampler);
        m_resampler = nullptr;
    }
    // The file is closed even if draining failed, but the earlier error text is kept.
    if (sf_close(m_file) != 0 && ok) {
        m_error = u"Chiusura del file non riuscita"_s;
        ok = false;
    }
    // Cleared whether or not closing succeeded, so the destructor does not close the handle twice
    // and a later write returns false.
    m_file = nullptr;
    return ok;
}
