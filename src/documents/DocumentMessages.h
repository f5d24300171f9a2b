// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReadResult.h"

#include <QString>

// The Italian messages of the document readers, each naming the file (by its name alone, as the
// list shows it), so that every reader says the same thing the same way.
namespace DocumentMessages {

QString fileName(const QString& path);

DocumentReadResult unreadable(const QString& path);
DocumentReadResult damaged(const QString& path, const QString& kindName);
DocumentReadResult encrypted(const QString& path);
DocumentReadResult drmProtected(const QString& path);
// what: the limit broken, said as the end of a sentence ("ha più di 5000 pagine").
DocumentReadResult tooLarge(const QString& path, const QString& what);
DocumentReadResult tooSlow(const QString& path, int seconds);
DocumentReadResult noText(const QString& path);
DocumentReadResult cancelled(const QString& path);
DocumentReadResult unsupported(const QString& path, const QString& kindName);

} // namespace DocumentMessages
