// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiobook/AudioFormat.h"
#include "audiobook/AudioTags.h"

#include <QString>
#include <QtGlobal>

// Writes 16-bit mono sound into one audio file of a given format, piece by piece, so that no more
// than a piece is ever held. Where the file goes and what becomes of it on failure is the
// exporter's business; a writer only writes the path it is given.
class AudioFileWriter
{
public:
    virtual ~AudioFileWriter() = default;

    // Creates (or empties) the file at path. False with errorString() on failure.
    virtual bool open(const QString& path, AudioFormat format, int sampleRate,
                      const AudioTags& tags) = 0;
    virtual bool write(const qint16* samples, qsizetype count) = 0;
    // Writes what is still buffered and closes the file; false when that failed.
    virtual bool close() = 0;
    virtual QString errorString() const = 0;
};
