// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/ZipArchive.h"

#include "documents/support/ReadFailure.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

[[noreturn]] void fail(DocumentProblem problem)
{
    throw ReadFailure{problem, {}};
}

} // namespace

ZipArchive::ZipArchive(QIODevice& device, const DocumentBudget& budget)
    : zip_(std::make_unique<QuaZip>(&device)), budget_(budget)
{
    const DocumentLimits& limits = budget_.limits();
    if (device.size() > limits.maxFileBytes)
        fail(DocumentProblem::TooLarge);
    if (!zip_->open(QuaZip::mdUnzip))
        fail(DocumentProblem::Damaged);
    // The count comes from the archive's end record: checked before the directory is listed.
    const int count = zip_->getEntriesCount();
    if (count < 0)
        fail(DocumentProblem::Damaged);
    if (count > limits.maxArchiveEntries)
        fail(DocumentProblem::TooLarge);
    const QList<QuaZipFileInfo64> entries = zip_->getFileInfoList64();
    if (zip_->getZipError() != UNZ_OK)
        fail(DocumentProblem::Damaged);
    for (const QuaZipFileInfo64& entry : entries) {
        // A declared size is only a promise (the inflated bytes are counted anyway), but one
        // already over the limit needs no inflating to be refused.
        if (entry.uncompressedSize > quint64(limits.maxEntryBytes))
            fail(DocumentProblem::TooLarge);
        declaredSizes_.insert(entry.name, qint64(entry.uncompressedSize));
    }
}

ZipArchive::~ZipArchive()
{
    zip_->close();
}

QByteArray ZipArchive::read(const QString& name)
{
    budget_.check();
    if (!contains(name) || !zip_->setCurrentFile(name, QuaZip::csSensitive))
        fail(DocumentProblem::Damaged);
    const DocumentLimits& limits = budget_.limits();
    QuaZipFile file(zip_.get());
    if (!file.open(QIODevice::ReadOnly))
        fail(DocumentProblem::Damaged);
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(declaredSizes_.value(name), 1 << 20)));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            fail(DocumentProblem::Damaged);
        if (got == 0)
            break;
        inflated_ += got;
        if (data.size() + got > limits.maxEntryBytes || inflated_ > limits.maxUncompressedBytes)
            fail(DocumentProblem::TooLarge);
        data.append(chunk, qsizetype(got));
        budget_.check();
    }
    // Closing checks the entry's CRC: a damaged entry is refused, not read in part.
    file.close();
    if (file.getZipError() != UNZ_OK)
        fail(DocumentProblem::Damaged);
    return data;
}
