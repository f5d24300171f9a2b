// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/AudioFormat.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Ties file names and extensions to the formats an export can write. AudioFormatOfPath and
// UnknownFormatMessage both pass the path through AudioPathWithExtension first, so a name without
// an extension counts as .ogg in both. The lists of extensions here are separate and must be kept
// in step when a format is added.
std::optional<AudioFormat> AudioFormatOfExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    if (lower == u"ogg"_s)
        return AudioFormat::OggVorbis;
    if (lower == u"opus"_s)
        return AudioFormat::Opus;
    if (lower == u"mp3"_s)
        return AudioFormat::Mp3;
    if (lower == u"wav"_s)
        return AudioFormat::Wav;
    return std::nullopt;
}

QString AudioPathWithExtension(const QString& path)
{
    // Looks at the file name alone, so a dot in a folder does not count: "v1.2/storia" becomes
    // "v1.2/storia.ogg".
    const QString name = QFileInfo(path).fileName();
    // A leading dot makes a hidden file, not an extension.
    if (name.lastIndexOf(u'.') > 0)
        return path;
    return path + u".ogg"_s;
}

std::optional<AudioFormat> AudioFormatOfPath(const QString& path)
{
    // "storia" is looked up as "ogg" and "a.b.MP3" as "MP3"; "storia." leaves an empty extension
    // and gives nothing.
    const QString name = QFileInfo(AudioPathWithExtension(path)).fileName();
    return AudioFormatOfExtension(name.mid(name.lastIndexOf(u'.') + 1));
}

QString ExtensionOf(AudioFormat format)
{
    switch (format) {
    case AudioFormat::OggVorbis:
        return u"ogg"_s;
    case AudioFormat::Opus:
        return u"opus"_s;
    case AudioFormat::Mp3:
        return u"mp3"_s;
    case AudioFormat::Wav:
        return u"wav"_s;
    }
    return u"ogg"_s;
}

QString UnknownFormatMessage(const QString& path)
{
    const QString name = QFileInfo(AudioPathWithExtension(path)).fileName();
    const QString extension = name.mid(name.lastIndexOf(u'.'));
    return u"Il formato \"%1\" non è conosciuto: usa .ogg, .opus, .mp3 o .wav."_s.arg(extension);
}

QStringList AudioFileFilters()
{
    return {u"Audio OGG Vorbis (*.ogg)"_s, u"Audio Opus (*.opus)"_s, u"Audio MP3 (*.mp3)"_s,
            u"Audio WAV (*.wav)"_s};
}
