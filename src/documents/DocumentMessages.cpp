// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentMessages.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DocumentMessages {

// Builds the failed results of the readers, pairing a DocumentProblem that code can test with a
// sentence for the user. The functions pass the path through fileName(), so messages show the bare
// name and not the folders. They return the failure and throw nothing, which lets a caller end
// with a single return statement. The result's text stays empty.
QString fileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A path that ends in a slash has no file name; the whole path is shown then, so the quotes
    // are not left empty.
    return name.isEmpty() ? path : name;
}

DocumentReadResult unreadable(const QString& path)
{
    return DocumentReadResult::failure(
        DocumentProblem::Unreadable,
        u"Il file \"%1\" non si trova o non si può aprire."_s.arg(fileName(path)));
}

DocumentReadResult damaged(const QString& path, const QString& kindName)
{
    // Both values go into one arg() call, which fills the two places in a single pass: a file name
    // that itself contains "%2" is left as it is.
    return DocumentReadResult::failure(
        DocumentProblem::Damaged,
        u"Il file \"%1\" è danneggiato o non è un file %2 valido: non si può leggere."_s.arg(
            fileName(path), kindName));
}

DocumentReadResult encrypted(const QString& path)
{
    return DocumentReadResult::failure(
        DocumentProblem::Encrypted,
        u"Il file \"%1\" è protetto da una password e non si può leggere."_s.arg(fileName(path)));
}

DocumentReadResult drmProtected(const QString& path)
{
    return DocumentReadResult::failure(
        DocumentProblem::DrmProtected,
        u"Il libro \"%1\" è protetto contro la copia (DRM) e non si può leggere."_s.arg(
            fileName(path)));
}

DocumentReadResult tooLarge(const QString& path, const QString& what)
{
    return DocumentReadResult::failure(
        DocumentProblem::TooLarge,
        u"Il file \"%1\" è troppo grande per essere letto: %2."_s.arg(fileName(path), what));
}

DocumentReadResult tooSlow(const QString& path, int seconds)
{
    // Time is one of the DocumentLimits, so running out of it is reported as TooLarge, and only
    // the message tells it from a size.
    return DocumentReadResult::failure(
        DocumentProblem::TooLarge,
        u"La lettura del file \"%1\" ha superato %2 secondi ed è stata interrotta."_s
            .arg(fileName(path))
            .arg(seconds));
}

DocumentReadResult noText(const QString& path)
{
    return DocumentReadResult::failure(
        DocumentProblem::NoText,
        u"Nel file \"%1\" non c'è un testo leggibile."_s.arg(fileName(path)));
}

DocumentReadResult cancelled(const QString& path)
{
    // DocumentLibrary::readText() tests for this problem to tell the user's own stop from a
    // refusal.
    return DocumentReadResult::failure(
        DocumentProblem::Cancelled,
        u"La lettura del file \"%1\" è stata annullata."_s.arg(fileName(path)));
}

DocumentReadResult unsupported(const QString& path, const QString& kindName)
{
    return DocumentReadResult::failure(
        DocumentProblem::Unsupported,
        u"Il file \"%1\" è un documento %2: questa versione di Favolino non sa ancora leggerlo."_s
            .arg(fileName(path), kindName));
}

} // namespace DocumentMessages
