// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/epub/EpubDocumentReader.h"
#include "documents/html/HtmlDocumentReader.h"
#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<std::pair<QString, QByteArray>>;

QByteArray zipOf(const Entries& entries)
{
    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const auto& [name, data] : entries) {
            QuaZipFile file(&zip);
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
                return {};
            file.write(data);
            file.close();
        }
        zip.close();
    }
    return buffer.data();
}

// The archive with the uncompressed size that entry name declares (in its local header and in
// the directory) replaced by size: an archive that lies about what it holds.
QByteArray declaringSize(QByteArray zip, const QString& name, quint32 size)
{
    const QByteArray wanted = name.toUtf8();
    const auto patch = [&](const char* signature, int nameLengthAt, int nameAt, int sizeAt) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            const quint16 length = qFromLittleEndian<quint16>(zip.constData() + at + nameLengthAt);
            if (zip.mid(at + nameAt, length) == wanted)
                qToLittleEndian<quint32>(size, zip.data() + at + sizeAt);
        }
    };
    patch("PK\x03\x04", 26, 30, 22);
    patch("PK\x01\x02", 28, 46, 24);
    return zip;
}

// The archive with one byte of entry name's packed data changed.
QByteArray corrupting(QByteArray zip, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0;
         at = zip.indexOf("PK\x03\x04", at + 4)) {
        const quint16 length = qFromLittleEndian<quint16>(zip.constData() + at + 26);
        const quint16 extra = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        if (zip.mid(at + 30, length) == wanted)
            zip[at + 30 + length + extra + 3] = char(zip[at + 30 + length + extra + 3] ^ 0x55);
    }
    return zip;
}

const QByteArray container =
    "<?xml version=\"1.0\"?><container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
    "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
    "</container>";

QByteArray packageWith(const QByteArray& spine)
{
    return "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
           "<manifest><item id=\"c1\" href=\"testo/cap%201.xhtml\" "
           "media-type=\"application/xhtml+xml\"/><item id=\"c2\" href=\"testo/cap2.xhtml\" "
           "media-type=\"application/xhtml+xml\"/><item id=\"f\" href=\"font/a.otf\" "
           "media-type=\"font/otf\"/></manifest><spine>" +
           spine + "</spine></package>";
}

QByteArray chapter(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Il topo</title></head><body>" +
           body + "</body></html>";
}

// A small book; entries replace those of the same name or are added.
QByteArray epub(const Entries& changes = {}, const QStringList& removed = {})
{
    Entries entries = {
        {u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s, container},
        {u"OEBPS/content.opf"_s, packageWith("<itemref idref=\"c1\"/><itemref idref=\"c2\"/>")},
        {u"OEBPS/testo/cap 1.xhtml"_s, chapter("<h1>Il topo</h1><p>C'era una volta un topo.</p>")},
        {u"OEBPS/testo/cap2.xhtml"_s, chapter("<p>Il gallo gli becca il cervello.</p>")},
        {u"OEBPS/font/a.otf"_s, QByteArray(300, 'x')},
    };
    for (const auto& change : changes) {
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.first == change.first;
        });
        if (same != entries.end())
            same->second = change.second;
        else
            entries.append(change);
    }
    entries.removeIf([&](const auto& entry) { return removed.contains(entry.first); });
    return zipOf(entries);
}

QByteArray encryption(const QByteArray& algorithm, const QByteArray& uri)
{
    return "<?xml version=\"1.0\"?><encryption "
           "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
           "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
           "<enc:EncryptionMethod Algorithm=\"" +
           algorithm + "\"/><enc:CipherData><enc:CipherReference URI=\"" + uri +
           "\"/></enc:CipherData></enc:EncryptedData></encryption>";
}

const QByteArray billionLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE html [\n<!ENTITY a \"ahahahahahahahahahah\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c "
    "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n<!ENTITY e "
    "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
    "]>\n";

QByteArray nested(const QByteArray& open, const QByteArray& close, int depth)
{
    return open.repeated(depth) + "fondo" + close.repeated(depth);
}

QByteArray docx(const QByteArray& document)
{
    return zipOf({{u"[Content_Types].xml"_s, "<Types/>"}, {u"word/document.xml"_s, document}});
}

QByteArray wordBody(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "</w:body></w:document>";
}

// The start of an OLE compound file, the container of Word 97 documents and of Word files
// saved with a password; the name of its first stream in UTF-16.
QByteArray compoundFile(const QString& stream)
{
    QByteArray bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    bytes.append(QByteArray(504, '\0'));
    bytes.append(reinterpret_cast<const char*>(stream.utf16()), stream.size() * 2);
    bytes.append(QByteArray(4096, '\0'));
    return bytes;
}

// The limits of the table: small enough that hostile files stay small and quick to make.
DocumentLimits smallLimits()
{
    DocumentLimits limits;
    limits.maxFileBytes = 8 << 20;
    limits.maxEntryBytes = 1 << 20;
    limits.maxUncompressedBytes = 3 << 20;
    limits.maxArchiveEntries = 100;
    limits.maxXmlDepth = 256;
    limits.maxTextCharacters = 1 << 20;
    return limits;
}

DocumentReadResult readBytes(const QString& fileName, const QByteArray& bytes,
                             const DocumentLimits& limits, const DocumentProgress& progress = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QString extension = fileName.section(u'.', -1);
    if (extension == u"epub"_s)
        return EpubDocumentReader().readDevice(buffer, fileName, limits, progress);
    if (extension == u"docx"_s)
        return DocxDocumentReader().readDevice(buffer, fileName, limits, progress);
    if (extension == u"odt"_s)
        return OdtDocumentReader().readDevice(buffer, fileName, limits, progress);
    return HtmlDocumentReader().readDevice(buffer, fileName, limits, progress);
}

} // namespace

Q_DECLARE_METATYPE(DocumentProblem)

// Files made to hurt the readers: each is refused with its problem and an Italian message that
// names it, or read when it is harmless; none crashes or runs away with memory or time.
class TestHostileDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void fontObfuscationIsNoDrm();
    void aCancelledReadStops();
    void aMissingFileIsUnreadable();
};

void TestHostileDocuments::hostileFilesAreRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocumentProblem>("problem");
    QTest::addColumn<QString>("message");

    const QString damagedBook = u"Il file \"Fiaba.epub\" è danneggiato o non è un libro EPUB."_s;
    const QString tooLarge = u" è troppo grande o troppo complesso per essere letto."_s;
    const QString drm = u"Il file \"Fiaba.epub\" è protetto (DRM) e non si può leggere."_s;
    const QByteArray book = epub();

    QTest::newRow("a text file named .epub")
        << u"Fiaba.epub"_s << QByteArray("C'era una volta un topo.\r\n") << DocumentProblem::Damaged
        << damagedBook;
    QTest::newRow("an empty file")
        << u"Fiaba.epub"_s << QByteArray() << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("a book cut short")
        << u"Fiaba.epub"_s << book.left(book.size() / 2) << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("a book with a corrupted chapter")
        << u"Fiaba.epub"_s << corrupting(book, u"OEBPS/testo/cap2.xhtml"_s)
        << DocumentProblem::Damaged << damagedBook;

    // A chapter of 2 MB of blanks packed into 2 KB: refused from what it declares before it is
    // inflated; when it declares 100 bytes instead, the archive stops inflating it there and the
    // chapter fails its checksum.
    const QByteArray bomb = chapter("<p>" + QByteArray(2 << 20, ' ') + "</p>");
    QTest::newRow("a zip bomb") << u"Fiaba.epub"_s << epub({{u"OEBPS/testo/cap2.xhtml"_s, bomb}})
                                << DocumentProblem::TooLarge
                                << u"Il file \"Fiaba.epub\""_s + tooLarge;
    QTest::newRow("a zip bomb lying about its size")
        << u"Fiaba.epub"_s
        << declaringSize(epub({{u"OEBPS/testo/cap2.xhtml"_s, bomb}}), u"OEBPS/testo/cap2.xhtml"_s,
                         100)
        << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("an entry declaring 4 GB")
        << u"Fiaba.epub"_s << declaringSize(book, u"OEBPS/font/a.otf"_s, 0xFFFFFFF0u)
        << DocumentProblem::TooLarge << u"Il file \"Fiaba.epub\""_s + tooLarge;
    // Four chapters of 900 KB each: none over the limit of an entry, all together over the
    // limit of the whole book.
    const QByteArray large = chapter("<p>" + QByteArray(900 << 10, ' ') + "</p>");
    QTest::newRow("chapters too large together")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/content.opf"_s,
                  packageWith("<itemref idref=\"c1\"/><itemref idref=\"c2\"/><itemref "
                              "idref=\"c1\"/><itemref idref=\"c2\"/>")},
                 {u"OEBPS/testo/cap 1.xhtml"_s, large},
                 {u"OEBPS/testo/cap2.xhtml"_s, large}})
        << DocumentProblem::TooLarge << u"Il file \"Fiaba.epub\""_s + tooLarge;
    Entries many;
    for (int i = 0; i < 150; ++i)
        many.append({u"OEBPS/vuoto%1.txt"_s.arg(i), QByteArray()});
    QTest::newRow("too many entries") << u"Fiaba.epub"_s << epub(many) << DocumentProblem::TooLarge
                                      << u"Il file \"Fiaba.epub\""_s + tooLarge;
    QTest::newRow("a chapter declaring entities")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/testo/cap2.xhtml"_s,
                  billionLaughs + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>&e;</p>"
                                  "</body></html>"}})
        << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("a chapter nested 5000 deep")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/testo/cap2.xhtml"_s, chapter(nested("<div>", "</div>", 5000))}})
        << DocumentProblem::TooLarge << u"Il file \"Fiaba.epub\""_s + tooLarge;
    QTest::newRow("a book longer than the text limit")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/testo/cap2.xhtml"_s,
                  chapter("<p>" + QByteArray("Una parola. ").repeated(100000) + "</p>")}})
        << DocumentProblem::TooLarge << u"Il file \"Fiaba.epub\""_s + tooLarge;
    QTest::newRow("a book whose chapters are encrypted")
        << u"Fiaba.epub"_s
        << epub({{u"META-INF/encryption.xml"_s,
                  encryption("http://www.w3.org/2001/04/xmlenc#aes128-cbc",
                             "OEBPS/testo/cap2.xhtml")}})
        << DocumentProblem::DrmProtected << drm;
    QTest::newRow("a book with a rights file")
        << u"Fiaba.epub"_s << epub({{u"META-INF/rights.xml"_s, "<rights/>"}})
        << DocumentProblem::DrmProtected << drm;
    QTest::newRow("a chapter obfuscated like a font")
        << u"Fiaba.epub"_s
        << epub({{u"META-INF/encryption.xml"_s,
                  encryption("http://www.idpf.org/2008/embedding", "OEBPS/testo/cap2.xhtml")}})
        << DocumentProblem::DrmProtected << drm;
    QTest::newRow("a chapter missing")
        << u"Fiaba.epub"_s << epub({}, {u"OEBPS/testo/cap2.xhtml"_s}) << DocumentProblem::Damaged
        << u"Il file \"Fiaba.epub\" è danneggiato: manca una delle sue parti."_s;
    QTest::newRow("a spine naming no item")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/content.opf"_s, packageWith("<itemref idref=\"c9\"/>")}})
        << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("no package") << u"Fiaba.epub"_s << epub({}, {u"META-INF/container.xml"_s})
                                << DocumentProblem::Damaged << damagedBook;
    QTest::newRow("a book with no text")
        << u"Fiaba.epub"_s
        << epub({{u"OEBPS/content.opf"_s, packageWith("<itemref idref=\"f\"/>")}})
        << DocumentProblem::NoText << u"Il file \"Fiaba.epub\" non contiene testo da leggere."_s;

    const QString damagedWord =
        u"Il file \"Compito.docx\" è danneggiato o non è un documento Word."_s;
    QTest::newRow("a Word file that is no zip")
        << u"Compito.docx"_s << QByteArray("PK\x03\x04 nient'altro") << DocumentProblem::Damaged
        << damagedWord;
    QTest::newRow("a Word zip without its document")
        << u"Compito.docx"_s << zipOf({{u"word/styles.xml"_s, "<styles/>"}})
        << DocumentProblem::Damaged << damagedWord;
    QTest::newRow("a Word document declaring entities")
        << u"Compito.docx"_s
        << docx(billionLaughs + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>&e;</w:t>"
                                "</w:r></w:p></w:body></w:document>")
        << DocumentProblem::Damaged << damagedWord;
    QTest::newRow("a Word document nested 5000 deep")
        << u"Compito.docx"_s << docx(wordBody(nested("<w:sdt>", "</w:sdt>", 5000)))
        << DocumentProblem::TooLarge << u"Il file \"Compito.docx\""_s + tooLarge;
    QTest::newRow("a Word document cut short")
        << u"Compito.docx"_s << docx(wordBody("<w:p><w:r><w:t>Compito di</w:t></w:r>").left(150))
        << DocumentProblem::Damaged << damagedWord;
    QTest::newRow("a Word file saved with a password")
        << u"Compito.docx"_s << compoundFile(u"EncryptionInfo"_s) << DocumentProblem::Encrypted
        << u"Il file \"Compito.docx\" è protetto da una password e non si può leggere."_s;
    QTest::newRow("a Word 97 document named .docx")
        << u"Compito.docx"_s << compoundFile(u"WordDocument"_s) << DocumentProblem::Unsupported
        << u"Il file \"Compito.docx\" non è di un tipo che Favolino sa leggere."_s;

    QTest::newRow("an OpenDocument file saved with a password")
        << u"Tema.odt"_s
        << zipOf({{u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
                  {u"META-INF/manifest.xml"_s,
                   "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                   "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                  {u"content.xml"_s, "\x8f\x12 cifrato"}})
        << DocumentProblem::Encrypted
        << u"Il file \"Tema.odt\" è protetto da una password e non si può leggere."_s;
    QTest::newRow("an OpenDocument file that is a web page")
        << u"Tema.odt"_s << QByteArray("<html><body><p>Tema.</p></body></html>")
        << DocumentProblem::Damaged
        << u"Il file \"Tema.odt\" è danneggiato o non è un documento di testo OpenDocument "
           "(LibreOffice)."_s;

    QTest::newRow("a web page nested 100000 deep")
        << u"Pagina.html"_s
        << ("<html><body>" + nested("<div>", "</div>", 100000) + "</body></html>")
        << DocumentProblem::TooLarge << u"Il file \"Pagina.html\""_s + tooLarge;
    QTest::newRow("a web page of nothing but a script")
        << u"Pagina.html"_s << QByteArray("<html><script>alert('ciao.')</script></html>")
        << DocumentProblem::NoText << u"Il file \"Pagina.html\" non contiene testo da leggere."_s;
    QTest::newRow("a web page of binary bytes")
        << u"Pagina.html"_s << QByteArray("\x00\x01\x02\xff\xfe\x00", 6) << DocumentProblem::NoText
        << u"Il file \"Pagina.html\" non contiene testo da leggere."_s;
}

void TestHostileDocuments::hostileFilesAreRefused()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(DocumentProblem, problem);
    QFETCH(QString, message);

    const DocumentReadResult result = readBytes(fileName, bytes, smallLimits());
    QCOMPARE(result.message, message);
    QCOMPARE(result.problem, problem);
    QVERIFY(result.text.paragraphs.isEmpty());
}

// Publishers obfuscate the fonts they embed: the book is no less readable for it.
void TestHostileDocuments::fontObfuscationIsNoDrm()
{
    for (const QByteArray& algorithm : {QByteArray("http://www.idpf.org/2008/embedding"),
                                        QByteArray("http://ns.adobe.com/pdf/enc#RC")}) {
        const DocumentReadResult result = readBytes(
            u"Fiaba.epub"_s,
            epub({{u"META-INF/encryption.xml"_s, encryption(algorithm, "OEBPS/font/a.otf")}}),
            smallLimits());
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.text.toReadingText(),
                 u"Il topo\n\nC'era una volta un topo.\n\nIl gallo gli becca "
                 "il cervello."_s);
        QVERIFY(result.text.paragraphs.first().heading);
    }
}

void TestHostileDocuments::aCancelledReadStops()
{
    std::atomic_bool cancelled = true;
    DocumentProgress progress;
    progress.cancelled = &cancelled;
    const DocumentReadResult result = readBytes(u"Fiaba.epub"_s, epub(), smallLimits(), progress);
    QCOMPARE(result.problem, DocumentProblem::Cancelled);
    QCOMPARE(result.message, u"La lettura del file \"Fiaba.epub\" è stata annullata."_s);
}

void TestHostileDocuments::aMissingFileIsUnreadable()
{
    const DocumentReadResult result =
        EpubDocumentReader().read(u"/nessuna/cartella/Fiaba.epub"_s, DocumentLimits{}, {});
    QCOMPARE(result.problem, DocumentProblem::Unreadable);
    QCOMPARE(result.message, u"Il file \"Fiaba.epub\" non si può aprire."_s);
}

QTEST_GUILESS_MAIN(TestHostileDocuments)
#include "tst_HostileDocuments.moc"
