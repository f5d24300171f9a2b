// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/PrivateProfileStore.h"

#include "core/settings/ProfileChanges.h"
#include "core/settings/ProfileDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

PrivateProfileStore::PrivateProfileStore(QString filePath) : m_filePath(std::move(filePath)) {}

std::optional<QString> PrivateProfileStore::readString(const QString& section,
                                                       const QString& key) const
{
    const auto document = load();
    if (!document)
        return std::nullopt;
    return document->value(section, key);
}

bool PrivateProfileStore::writeString(const QString& section, const QString& key,
                                      const QString& value)
{
    if (!ProfileDocument::canHold(section, key, value))
        return false;
    return change(
        [&](ProfileDocument& document) { return document.setValue(section, key, value); });
}

bool PrivateProfileStore::writeStrings(const ProfileChanges& changes)
{
    for (const auto& entry : changes.changes()) {
        if (!ProfileDocument::canHold(entry.section, entry.key, entry.value))
            return false;
    }
    return change([&](ProfileDocument& document) {
        bool changed = false;
        for (const auto& entry : changes.changes())
            changed = document.setValue(entry.section, entry.key, entry.value) || changed;
        return changed;
    });
}

bool PrivateProfileStore::deleteSection(const QString& section)
{
    return change([&](ProfileDocument& document) { return document.removeSection(section); });
}

bool PrivateProfileStore::deleteKey(const QString& section, const QString& key)
{
    return change([&](ProfileDocument& document) { return document.removeKey(section, key); });
}

// Nothing for a file that cannot be read; an empty document for one that does not exist.
std::optional<ProfileDocument> PrivateProfileStore::load() const
{
    if (m_filePath.isEmpty())
        return std::nullopt;
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return ProfileDocument{};
    // Only a regular file: a named pipe or a device would block or never end.
    if (!info.isFile() || info.size() > maximumFileSize)
        return std::nullopt;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() > maximumFileSize) // grown since it was measured
        return std::nullopt;
    return ProfileDocument::fromBytes(bytes);
}

bool PrivateProfileStore::change(const std::function<bool(ProfileDocument&)>& edit)
{
    auto document = load();
    if (!document)
        return false;
    if (!edit(*document))
        return true; // already as requested: nothing to write
    if (!document->canBeWrittenBack() || isReadOnly())
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = document->toBytes();
    // The bytes reach the disk at the flush, and a full disk shows only there: the commit
    // would not see it, and would put an empty file in the old one's place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A file without any write permission counts as read-only even for a user the system lets
// write anyway (root), as a read-only file does on Windows. A rename would replace it.
bool PrivateProfileStore::isReadOnly() const
{
    const QFileInfo info(m_filePath);
    if (!info.exists())
        return false;
    // WriteUser is left out: it asks the system, which lets root write anything.
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}
