// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/TextFileReader.h"

#include "core/text/BinaryFileDetector.h"
#include "core/text/TextDecoder.h"

#include <QFile>
#include <QFileInfo>

// The path is checked before opening, because opening a pipe could block, and IsPlainlyNotText
// gets the raw bytes, because DecodeText would turn the control characters it counts into blanks.
std::optional<QString> ReadTextFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || IsPlainlyNotText(bytes))
        return std::nullopt;
    return DecodeText(bytes);
}
