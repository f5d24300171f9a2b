// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/TemporaryAudioFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets a writer fill a file out of sight, then puts it at its final path by a rename. create()
// leaves one of two states behind, an open descriptor to a nameless file or a QTemporaryFile in
// m_named, and writePath() and commit() branch on which one is set. Without a successful create()
// the write path is empty and commit() fails. Temporary names are made in the target's own folder,
// since neither a hard link nor a rename can cross file systems.
constexpr mode_t readableByAll = 0644;

QString hiddenNameBeside(const QFileInfo& target, const QString& tag)
{
    // completeBaseName() drops only the last suffix: for "/a/story.ogg" and the tag "x1" the
    // result is "/a/.story.x1.part".
    return target.dir().filePath(u"."_s + target.completeBaseName() + u"."_s + tag + u".part"_s);
}

} // namespace

TemporaryAudioFile::TemporaryAudioFile(QString finalPath) : m_finalPath(std::move(finalPath)) {}

TemporaryAudioFile::~TemporaryAudioFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // a file without a name goes with its last descriptor
}

bool TemporaryAudioFile::create()
{
    const QFileInfo target(m_finalPath);
    m_descriptor = ::open(QFile::encodeName(target.absolutePath()).constData(),
                          O_TMPFILE | O_WRONLY | O_CLOEXEC, readableByAll);
    if (m_descriptor >= 0)
        return true;
    m_named = std::make_unique<QTemporaryFile>(hiddenNameBeside(target, u"XXXXXX"_s));
    if (!m_named->open()) {
        m_named.reset();
        return false;
    }
    m_named->close(); // the name stays taken; the writer opens it by name
    return true;
}

QString TemporaryAudioFile::writePath() const
{
    if (m_descriptor >= 0)
        return u"/proc/self/fd/%1"_s.arg(m_descriptor);
    return m_named ? m_named->fileName() : QString();
}

bool TemporaryAudioFile::commit()
{
    const QByteArray finalName = QFile::encodeName(m_finalPath);
    if (m_named) {
        m_named->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (std::rename(QFile::encodeName(m_named->fileName()).constData(),
                        finalName.constData()) != 0)
            return false;
        // Only after the rename has succeeded: until then the destructor of m_named must still
        // remove the hidden file.
        m_named->setAutoRemove(false);
        m_named.reset();
        return true;
    }
    if (m_descriptor < 0)
        return false;
    // A name can only be given to a new path: a hidden one first, then renamed over the target.
    const QFileInfo target(m_finalPath);
    const QByteArray source = u"/proc/self/fd/%1"_s.arg(m_descriptor).toLocal8Bit();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray hidden = QFile::encodeName(
            hiddenNameBeside(target, QString::number(QRandomGenerator::global()->generate(), 36)));
        // The source is a symbolic link under /proc, so AT_SYMLINK_FOLLOW is needed to link the
        // open file itself rather than that link.
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, hidden.constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            // The random name is already taken, so another one is drawn, 16 at most; any other
            // error ends the attempt.
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (std::rename(hidden.constData(), finalName.constData()) != 0) {
            ::unlink(hidden.constData());
            return false;
        }
        ::close(m_descriptor);
        // Keeps the destructor from closing the same number again, which may belong to another
        // file by then.
        m_descriptor = -1;
        return true;
    }
    return false;
}
