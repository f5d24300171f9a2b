// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class ProfileChanges;
class ProfileDocument;

// One settings (INI) file on disk, read whole on every call and never cached. A change is
// written atomically (a temporary file in the same folder, then a rename), so the file is
// never left half-written; a change that cannot be written leaves the file exactly as it was.
// Lines the change does not concern keep their bytes. Understanding the file's lines is left
// to ProfileDocument.
class PrivateProfileStore
{
public:
    explicit PrivateProfileStore(QString filePath);

    // The key's value, or nothing when the file, the section or the key is missing or the file
    // cannot be read.
    std::optional<QString> readString(const QString& section, const QString& key) const;

    // Each returns true when the file holds the requested state afterwards. A missing file is
    // created by writeString (its folder must exist); deleting from a missing file succeeds.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // All the writes in one rewrite of the file: afterwards it holds all of them or, when one
    // cannot be held or the file cannot be written, none.
    bool writeStrings(const ProfileChanges& changes);
    bool deleteSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    // Files larger than this are not settings files: reading gives nothing, writing fails.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

private:
    std::optional<ProfileDocument> load() const;
    bool change(const std::function<bool(ProfileDocument&)>& edit);
    bool isReadOnly() const;

    QString m_filePath;
};
