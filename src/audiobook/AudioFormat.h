// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The kinds of audio file a story can be saved as, chosen by the file name's extension (letter
// case does not count). A name without an extension is saved as OGG Vorbis.
enum class AudioFormat
{
    OggVorbis,
    Opus,
    Mp3,
    Wav,
};

// The format an extension (without its dot, any letter case) stands for; nothing for any other.
std::optional<AudioFormat> AudioFormatOfExtension(const QString& extension);

// The path as it will be written: ".ogg" added when its file name has no extension.
QString AudioPathWithExtension(const QString& path);

// The format of a path as AudioPathWithExtension leaves it; nothing for an unknown extension.
std::optional<AudioFormat> AudioFormatOfPath(const QString& path);

// The extension of a format, without its dot: "ogg", "opus", "mp3", "wav".
QString ExtensionOf(AudioFormat format);

// The sentence that refuses an unknown extension, naming it.
QString UnknownFormatMessage(const QString& path);

// The file filters of a save dialog, OGG Vorbis first.
QStringList AudioFileFilters();
