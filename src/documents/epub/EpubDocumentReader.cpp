// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/epub/EpubDocumentReader.h"

#include "documents/support/DocumentFileOpener.h"
#include "documents/support/HtmlElementRules.h"
#include "documents/support/HtmlTreeReader.h"
#include "documents/support/ParagraphBuilder.h"
#include "documents/support/ReadFailure.h"
#include "documents/support/ReaderMessages.h"
#include "documents/support/SafeXmlReader.h"
#include "documents/support/ZipArchive.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <new>

using namespace Qt::StringLiterals;

namespace {

// Reads an EPUB's chapters into paragraphs. readBook() first looks for DRM, then follows the
// book's own chain: container.xml names the package file, whose manifest and spine give the
// chapter paths in order. Paths go through resolve(), so they can be matched with the archive's
// entry names. One ParagraphBuilder collects the text of all chapters; readChapter() fills it from
// strict XML, and a malformed chapter is undone and read again as HTML. Failures travel as
// ReadFailure exceptions, inside the guard set by readDevice().
const QString opsNamespace = u"http://www.idpf.org/2007/ops"_s;

// The algorithms publishers use to obfuscate the fonts they embed: the fonts only, never DRM.
bool isFontObfuscation(const QString& algorithm)
{
    return algorithm == u"http://www.idpf.org/2008/embedding"_s ||
           algorithm == u"http://ns.adobe.com/pdf/enc#RC"_s;
}

// A reference inside the book resolved against the folder of the part that makes it: the
// fragment dropped, %-escapes decoded, "." and ".." worked out. Empty when it leaves the book.
QString resolve(const QString& folder, const QString& href)
{
    // The fragment is cut before the escapes are decoded, so an escaped "#" stays in the name:
    // "cap%231.xhtml#nota" gives "cap#1.xhtml".
    QString path = href.section(u'#', 0, 0);
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty())
        return {};
    if (!path.startsWith(u'/'))
        path = folder.isEmpty() ? path : folder + u'/' + path;
    // From folder "OEBPS", "../testo/a.xhtml" becomes "testo/a.xhtml", while "../../a.xhtml"
    // becomes "../a.xhtml" and is refused below.
    path = QDir::cleanPath(path);
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.startsWith(u"../"_s) || path == u".."_s)
        return {};
    return path;
}

// A file at the book's root gives an empty folder, which resolve() takes as nothing to put in
// front.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

struct Encryption
{
    bool drm = false;
    QSet<QString> obfuscated; // entries whose bytes are obfuscated (fonts, normally)
};

Encryption readEncryption(ZipArchive& zip, const DocumentBudget& budget)
{
    Encryption encryption;
    const QString name = u"META-INF/encryption.xml"_s;
    if (!zip.contains(name))
        return encryption;
    SafeXmlReader reader(zip.read(name), budget);
    QString algorithm;
    QString uri;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (xml.isStartElement()) {
            if (xml.name() == u"EncryptedData") {
                // Values from the previous entry must not carry over. An entry that names no
                // algorithm then keeps an empty one, which is not a font's, and counts as DRM.
                algorithm.clear();
                uri.clear();
            } else if (xml.name() == u"EncryptionMethod") {
                algorithm = xml.attributes().value("Algorithm"_L1).toString();
            } else if (xml.name() == u"CipherReference") {
                uri = xml.attributes().value("URI"_L1).toString();
            }
        } else if (xml.isEndElement() && xml.name() == u"EncryptedData") {
            // The entry is judged at its end tag, when both its algorithm and its path have been
            // seen.
            if (!isFontObfuscation(algorithm))
                encryption.drm = true;
            else
                encryption.obfuscated.insert(resolve(QString(), uri));
        }
    }
    return encryption;
}

// The first rootfile with the package media type wins at once. Failing that, the first usable path
// of another type is taken, and a container with no usable path makes the book Damaged.
QString packagePath(ZipArchive& zip, const DocumentBudget& budget)
{
    SafeXmlReader reader(zip.read(u"META-INF/container.xml"_s), budget);
    QString first;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (!xml.isStartElement() || xml.name() != u"rootfile")
            continue;
        const QString path = resolve(QString(), xml.attributes().value("full-path"_L1).toString());
        const auto type = xml.attributes().value("media-type"_L1);
        if (type == u"application/oebps-package+xml" && !path.isEmpty())
            return path;
        if (first.isEmpty())
            first = path;
    }
    if (first.isEmpty())
        throw ReadFailure{DocumentProblem::Damaged, {}};
    return first;
}

// The chapters to read, in the spine's order: XHTML documents only, the EPUB 3 navigation
// document and the EPUB 2 table of contents left out.
QStringList spine(ZipArchive& zip, const QString& opfPath, const DocumentBudget& budget)
{
    struct Item
    {
        QString path;
        QString type;
        bool navigation = false;
    };
    // Items are kept by id and the spine's ids in a list, and the two are matched only after the
    // whole file is read, so it does not matter which comes first.
    QHash<QString, Item> manifest;
    QStringList order;
    const QString folder = folderOf(opfPath);
    SafeXmlReader reader(zip.read(opfPath), budget);
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"item") {
            Item item;
            item.path = resolve(folder, attributes.value("href"_L1).toString());
            item.type = attributes.value("media-type"_L1).toString();
            // The attribute is a list separated by spaces: "nav scripted" marks the navigation
            // document, while a longer word that merely contains "nav" does not.
            item.navigation =
                attributes.value("properties"_L1).split(u' ').contains(QStringView(u"nav"));
            manifest.insert(attributes.value("id"_L1).toString(), item);
        } else if (xml.name() == u"itemref") {
            order.append(attributes.value("idref"_L1).toString());
        }
    }
    QStringList chapters;
    for (const QString& id : order) {
        // A spine id without an item, or one whose path leaves the book, refuses the whole book,
        // so that no chapter goes missing unnoticed.
        const auto found = manifest.constFind(id);
        if (found == manifest.cend() || found->path.isEmpty())
            throw ReadFailure{DocumentProblem::Damaged, {}};
        if (found->navigation ||
            (found->type != u"application/xhtml+xml"_s && found->type != u"text/html"_s))
            continue;
        chapters.append(found->path);
    }
    return chapters;
}

// Walks the chapter's XML events, adding characters to the builder and closing a paragraph at both
// ends of a block element. On malformed XML it may throw with part of the chapter already added,
// which readBook() undoes.
void readChapter(const QByteArray& data, const DocumentBudget& budget, ParagraphBuilder& text)
{
    SafeXmlReader reader(data, budget);
    // A count and not a flag, because blocks may stand inside a heading: in an h1 that holds a p,
    // the p's end tag leaves the count at 1, and text after it is still a heading.
    int headings = 0;
    // Keeps text outside the body, such as the title in the head, from being read aloud.
    bool inBody = false;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            const auto attribute = [&attributes](QStringView attributeName) {
                return attributes.hasAttribute(attributeName.toString())
                           ? attributes.value(attributeName.toString()).toString()
                           : QString();
            };
            if (name == u"body")
                inBody = true;
            if (HtmlElementRules::isSkipped(name, attribute,
                                            attributes.value(opsNamespace, "type"_L1))) {
                reader.skipElement();
            } else if (HtmlElementRules::isBlock(name)) {
                // The paragraph is closed before the count changes, so text ahead of a heading is
                // not marked as one; the end tag keeps the same order, so the heading's own text
                // is.
                text.end(headings > 0);
                if (HtmlElementRules::isHeading(name))
                    ++headings;
            } else if (HtmlElementRules::isBreak(name)) {
                text.space();
            }
        } else if (xml.isEndElement()) {
            if (HtmlElementRules::isBlock(xml.name())) {
                text.end(headings > 0);
                if (HtmlElementRules::isHeading(xml.name()))
                    headings = std::max(0, headings - 1);
            }
        } else if (xml.isCharacters() && inBody) {
            text.text(xml.text());
        } else if (xml.isEntityReference() && inBody) {
            // An entity the parser does not expand comes as an event of its own, carrying only its
            // name, so the character is looked up here.
            text.text(HtmlElementRules::namedCharacter(xml.name()));
        }
    }
    // Closes text left outside any block, which would otherwise run into the next chapter.
    text.end(headings > 0);
}

DocumentText readBook(QIODevice& device, const DocumentBudget& budget)
{
    ZipArchive zip(device, budget);
    // Adobe's and others' DRM leave a rights file; encryption of anything but fonts is DRM.
    if (zip.contains(u"META-INF/rights.xml"_s))
        throw ReadFailure{DocumentProblem::DrmProtected, {}};
    const Encryption encryption = readEncryption(zip, budget);
    if (encryption.drm)
        throw ReadFailure{DocumentProblem::DrmProtected, {}};
    const QString opfPath = packagePath(zip, budget);
    const QStringList chapters = spine(zip, opfPath, budget);
    ParagraphBuilder text(budget.limits().maxTextCharacters);
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // The count is of chapters already done: three chapters report 0, 1 and 2 of 3, and the
        // call after the loop reports 3 of 3.
        budget.progress().step(int(i), int(chapters.size()));
        if (encryption.obfuscated.contains(chapters[i]))
            throw ReadFailure{DocumentProblem::DrmProtected, {}};
        if (!zip.contains(chapters[i]))
            throw ReadFailure{DocumentProblem::Damaged, true};
        const QByteArray chapter = zip.read(chapters[i]);
        // Taken before parsing, so that a failed attempt can be rolled back; without it the
        // paragraphs before the error would be read twice.
        const ParagraphBuilder::Mark before = text.mark();
        try {
            readChapter(chapter, budget, text);
        } catch (const ReadFailure& failure) {
            // A chapter that is not well-formed XML (an HTML entity it does not declare, a tag
            // left open) is read as a browser would read it; limits broken stay broken.
            if (failure.problem != DocumentProblem::Damaged || failure.refused)
                throw;
            text.rollBack(before);
            HtmlTreeReader::read(chapter, "UTF-8", HtmlTreeReader::Kind::Chapter, budget, text);
            // The HTML path closes its last paragraph here, as readChapter() does at its own end.
            text.end();
        }
    }
    budget.progress().step(int(chapters.size()), int(chapters.size()));
    return text.take();
}

} // namespace

// Leaves opening the file to DocumentFileOpener and passes the device on to readDevice(), which
// can read a book from any QIODevice.
DocumentReadResult EpubDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                            const DocumentProgress& progress) const
{
    return DocumentFileOpener::read(path, limits, u"un libro EPUB"_s,
                                    [&](QIODevice& device, const QString& fileName) {
                                        return readDevice(device, fileName, limits, progress);
                                    });
}

DocumentReadResult EpubDocumentReader::readDevice(QIODevice& device, const QString& fileName,
                                                  const DocumentLimits& limits,
                                                  const DocumentProgress& progress) const
{
    return DocumentFileOpener::guard(fileName, u"un libro EPUB"_s, [&] {
        // Made anew for each call, so the reader itself keeps no state between books.
        const DocumentBudget budget(limits, progress);
        return readBook(device, budget);
    });
}
