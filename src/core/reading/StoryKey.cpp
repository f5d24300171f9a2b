// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/StoryKey.h"

#include <QCryptographicHash>
#include <QFileInfo>

StoryKey StoryKeyOf(const QString& path, QStringView text)
{
    const QFileInfo file(path);
    QString where = file.canonicalFilePath();
    if (where.isEmpty())
        where = file.absoluteFilePath();
    // The text as it is held in memory: the decoding is fixed, so equal files give equal bytes.
    const QByteArrayView bytes(reinterpret_cast<const char*>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
    return StoryKey{
        .path = where,
        .length = text.size(),
        .digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(),
    };
}
