// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

// The file an export writes before it takes its real name. Where the file system allows it, the
// file has no name at all until commit() (O_TMPFILE), so that even a program killed in the middle
// leaves nothing behind; elsewhere (a FAT memory stick) it is a hidden "…part" file beside the
// target, removed again unless it is committed. commit() replaces an older file of the same name
// in one step: the old one stays until the new one is complete.
class TemporaryAudioFile
{
public:
    explicit TemporaryAudioFile(QString finalPath);
    ~TemporaryAudioFile();
    TemporaryAudioFile(const TemporaryAudioFile&) = delete;
    TemporaryAudioFile& operator=(const TemporaryAudioFile&) = delete;

    // False when nothing can be created in the target's folder.
    bool create();
    // The path a writer opens to write the file (a /proc/self/fd path for a file without a name).
    QString writePath() const;
    // Gives the written file its final name, readable by all; false when that failed.
    bool commit();

    const QString& finalPath() const { return m_finalPath; }

private:
    QString m_finalPath;
    int m_descriptor = -1;
    std::unique_ptr<QTemporaryFile> m_named;
};
