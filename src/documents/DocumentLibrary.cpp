// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentLibrary.h"

#include "core/text/TextFileReader.h"
#include "documents/DocumentMessages.h"
#include "documents/DocumentReaders.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DocumentLibrary {

namespace {

// Chooses how to read a file from its name and first bytes, then gives its text or a reason for
// refusing it. read() hands texts to ReadTextFile at once; other kinds must first be a readable
// regular file within the size limit, and not cancelled, before a reader is made. headOf() returns
// no bytes when it cannot open the file, which leaves the choice to the suffix. readText()
// flattens the result into the string the reading uses.
QByteArray headOf(const QString& path)
{
    // A pipe or a device would block: only regular files are opened.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(DocumentKinds::HeadBytes);
}

} // namespace

DocumentKind kindOf(const QString& path)
{
    return DocumentKinds::of(path, headOf(path));
}

DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                        const DocumentProgress& progress)
{
    const QFileInfo info(path);
    const DocumentKind kind = DocumentKinds::of(path, headOf(path));
    if (kind == DocumentKind::Text) {
        const std::optional<QString> text = ReadTextFile(path);
        if (!text)
            return DocumentReadResult::failure(DocumentProblem::Unreadable, QString());
        DocumentReadResult result;
        result.text.paragraphs.append({*text, false});
        return result;
    }
    // A missing file gets here only when its suffix names a kind other than text; with an unknown
    // suffix it was taken as a text above.
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return DocumentMessages::unreadable(path);
    if (info.size() > limits.maxFileBytes) {
        return DocumentMessages::tooLarge(
            path, u"supera %1 MB"_s.arg(limits.maxFileBytes / (1024 * 1024)));
    }
    if (progress.isCancelled())
        return DocumentMessages::cancelled(path);
    const std::unique_ptr<DocumentReader> reader = DocumentReaders::make(kind);
    if (!reader)
        return DocumentMessages::unsupported(path, DocumentKinds::displayName(kind));
    DocumentReadResult result = reader->read(path, limits, progress);
    if (result.ok()) {
        qint64 characters = 0;
        // The 2 stands for the blank line toReadingText() puts between paragraphs. The sum is
        // never below the joined length: two paragraphs of 10 characters count as 24 and join into
        // 22.
        for (const DocumentParagraph& paragraph : result.text.paragraphs)
            characters += paragraph.text.size() + 2;
        if (characters > limits.maxTextCharacters) {
            return DocumentMessages::tooLarge(path,
                                              u"il suo testo supera %1 milioni di caratteri"_s.arg(
                                                  limits.maxTextCharacters / 1000000));
        }
    }
    return result;
}

TextReadResult readText(const QString& path, const DocumentLimits& limits,
                        const DocumentProgress& progress)
{
    DocumentReadResult result = read(path, limits, progress);
    // Cancellation is singled out first: ok() is false for it too, so it would otherwise come out
    // as a refusal.
    if (result.problem == DocumentProblem::Cancelled)
        return TextReadResult::cancelledByUser(result.message);
    if (!result.ok())
        return TextReadResult::refused(result.message);
    // A text's one paragraph comes back as it was read (a blank text as an empty one).
    return TextReadResult(result.text.toReadingText());
}

} // namespace DocumentLibrary
