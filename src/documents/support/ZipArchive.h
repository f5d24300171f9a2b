// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/support/DocumentBudget.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QIODevice;
class QuaZip;

// A zip archive (EPUB, Word, OpenDocument) read under the document limits. Its directory is
// checked when it is opened (number of entries, the sizes the entries declare); each entry read
// is counted as it is inflated, so an entry that lies about its size (a zip bomb) is stopped at
// the limit and never held whole. Every fault throws ReadFailure: Damaged for an archive that is
// not one or is broken, TooLarge for one over a limit.
class ZipArchive
{
public:
    // device must stay open and alive while the archive is used.
    ZipArchive(QIODevice& device, const DocumentBudget& budget);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool contains(const QString& name) const { return declaredSizes_.contains(name); }
    // The entry's bytes; throws Damaged when there is no such entry.
    QByteArray read(const QString& name);

private:
    std::unique_ptr<QuaZip> zip_;
    const DocumentBudget& budget_;
    QHash<QString, qint64> declaredSizes_;
    qint64 inflated_ = 0;
};
