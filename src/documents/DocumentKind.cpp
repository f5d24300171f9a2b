// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocumentKind.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace DocumentKinds {

namespace {

// Decides a file's kind from its suffix and from byte signatures. of() looks at the suffix first,
// because a txt name settles the matter before the bytes are examined; otherwise a signature found
// by sniff() wins, and the suffix serves when none matches. The helpers return false and leave
// kind untouched when they recognise nothing, so their result must be tested first. A docx is
// known by its suffix alone, since sniffZip() accepts just EPUB and OpenDocument text.
bool kindOfSuffix(const QString& suffix, DocumentKind& kind)
{
    const QString s = suffix.toLower();
    if (s == u"txt")
        kind = DocumentKind::Text;
    else if (s == u"pdf")
        kind = DocumentKind::Pdf;
    else if (s == u"epub")
        kind = DocumentKind::Epub;
    else if (s == u"docx")
        kind = DocumentKind::Docx;
    else if (s == u"odt")
        kind = DocumentKind::Odt;
    else if (s == u"html" || s == u"htm" || s == u"xhtml")
        kind = DocumentKind::Html;
    else if (s == u"png" || s == u"jpg" || s == u"jpeg" || s == u"tif" || s == u"tiff")
        kind = DocumentKind::Image;
    else
        return false;
    return true;
}

// A zip whose first entry is the uncompressed "mimetype" of EPUB and OpenDocument files.
bool sniffZip(const QByteArray& head, DocumentKind& kind)
{
    // A zip's local file header has 30 fixed bytes before the entry's name. The 8 letters of
    // "mimetype" follow, so the type itself is looked for at offset 38, where it lies when the
    // entry has no extra field.
    constexpr qsizetype nameAt = 30;
    if (head.size() < nameAt + 8 || head.mid(nameAt, 8) != "mimetype")
        return false;
    const QByteArray rest = head.mid(nameAt + 8, 80);
    if (rest.startsWith("application/epub+zip")) {
        kind = DocumentKind::Epub;
        return true;
    }
    if (rest.startsWith("application/vnd.oasis.opendocument.text")) {
        kind = DocumentKind::Odt;
        return true;
    }
    return false;
}

bool sniffHtml(const QByteArray& head)
{
    QByteArray start = head.left(1024).trimmed().toLower();
    // A UTF-8 byte order mark would hide the first tag from startsWith, and blanks after the mark
    // are out of reach of the first trim.
    if (start.startsWith("\xef\xbb\xbf"))
        start = start.mid(3).trimmed();
    return start.startsWith("<!doctype html") || start.startsWith("<html") ||
           (start.startsWith("<?xml") && start.contains("<html"));
}

} // namespace

bool sniff(const QByteArray& head, DocumentKind& kind)
{
    // A PDF may have a few bytes before its header; readers accept up to 1024.
    const qsizetype pdf = head.indexOf("%PDF-");
    if (pdf >= 0 && pdf < 1024) {
        kind = DocumentKind::Pdf;
        return true;
    }
    // The TIFF signatures contain a zero byte, so their length is given; without it the string
    // would end early.
    if (head.startsWith("\x89PNG\r\n\x1a\n") || head.startsWith("\xff\xd8\xff") ||
        head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) {
        kind = DocumentKind::Image;
        return true;
    }
    // A zip is not tried as HTML: when sniffZip() says no, of() falls back on the suffix.
    if (head.startsWith("PK\x03\x04"))
        return sniffZip(head, kind);
    if (sniffHtml(head)) {
        kind = DocumentKind::Html;
        return true;
    }
    return false;
}

DocumentKind of(const QString& fileName, const QByteArray& head)
{
    DocumentKind byName = DocumentKind::Text;
    const bool named = kindOfSuffix(QFileInfo(fileName).suffix(), byName);
    if (named && byName == DocumentKind::Text)
        return DocumentKind::Text;
    DocumentKind byContent = DocumentKind::Text;
    if (sniff(head, byContent))
        return byContent;
    return named ? byName : DocumentKind::Text;
}

QString displayName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Text:
        return u"testo"_s;
    case DocumentKind::Pdf:
        return u"PDF"_s;
    case DocumentKind::Epub:
        return u"EPUB"_s;
    case DocumentKind::Docx:
        return u"Word"_s;
    case DocumentKind::Odt:
        return u"LibreOffice"_s;
    case DocumentKind::Html:
        return u"pagina web"_s;
    case DocumentKind::Image:
        return u"immagine"_s;
    }
    return QString();
}

} // namespace DocumentKinds
