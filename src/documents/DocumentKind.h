// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The kinds of file a story is read from.
enum class DocumentKind
{
    Text, // a plain text, read by the text reader as it always was
    Pdf,
    Epub,
    Docx,
    Odt,
    Html,
    Image, // a photo or scan of a page: PNG, JPEG, TIFF
};

// Tells a file's kind. A ".txt" is always a text, whatever it holds, so that every text read
// before is read the same way. Otherwise the file's first bytes decide when they are those of a
// known kind ("%PDF-", a zip whose "mimetype" says EPUB or OpenDocument, PNG, JPEG or TIFF
// signatures, "<html"), since names lie (a PDF saved as ".htm"); then its name's extension; a
// file with neither is taken as a text.
namespace DocumentKinds {

// head: the file's first bytes (up to HeadBytes).
DocumentKind of(const QString& fileName, const QByteArray& head);
// The kind by content alone, if the head says one.
bool sniff(const QByteArray& head, DocumentKind& kind);
// The kind's name for the user: "PDF", "EPUB", "Word"...
QString displayName(DocumentKind kind);

inline constexpr qsizetype HeadBytes = 4096;

} // namespace DocumentKinds
