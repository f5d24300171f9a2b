// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/epub/EpubDocumentReader.h"
#include "documents/html/HtmlDocumentReader.h"
#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"

#include <QBuffer>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using namespace Qt::StringLiterals;

namespace {

using Entries = QList<std::pair<QString, QByteArray>>;

// Packs the entries, in the order given, into a zip archive held in memory. If the archive or an
// entry cannot be opened the result is an empty array, with no message of its own.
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
            // QuaZip works on one entry at a time, so this one has to be closed before the next is
            // opened.
            file.close();
        }
        // Closing writes the archive's central directory. The bytes are taken from the buffer
        // after this, since without the directory they are not a complete zip.
        zip.close();
    }
    return buffer.data();
}

// Goes into the root element of both Word parts, so that the w: and mc: prefixes in the rows'
// fragments are bound. A new prefix in a row needs its declaration here.
const QByteArray wordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// Wraps body in a minimal Word package with a fixed style sheet. Titolo1 is a heading by its name,
// "heading 1"; Capitolo has a name that says nothing and is a heading through the style it is
// based on; Normale carries outline level 9, which in this format means body text. Styles a row
// uses beyond these three are undefined in the package.
QByteArray docx(const QByteArray& body)
{
    return zipOf(
        {{u"word/document.xml"_s,
          "<?xml version=\"1.0\"?><w:document " + wordNamespaces + "><w:body>" + body +
              "<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr></w:body></w:document>"},
         {u"word/styles.xml"_s,
          "<?xml version=\"1.0\"?><w:styles " + wordNamespaces +
              "><w:style w:type=\"paragraph\" w:styleId=\"Titolo1\"><w:name w:val=\"heading "
              "1\"/></w:style><w:style w:type=\"paragraph\" w:styleId=\"Capitolo\"><w:name "
              "w:val=\"Capitolo\"/><w:basedOn w:val=\"Titolo1\"/></w:style><w:style "
              "w:type=\"paragraph\" w:styleId=\"Normale\"><w:name w:val=\"Normal\"/>"
              "<w:pPr><w:outlineLvl w:val=\"9\"/></w:pPr></w:style></w:styles>"}});
}

// Leaves out the properties element when no style is given, which lets content begin with a w:pPr
// of its own, as the list row does. Passing both would put two of them in one paragraph.
QByteArray paragraph(const QByteArray& content, const QByteArray& style = {})
{
    const QByteArray properties =
        style.isEmpty() ? QByteArray() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p>" + properties + content + "</w:p>";
}

// The xml:space attribute marks blanks at the ends as significant, which the run " una volta"
// relies on. The text goes in unescaped, so it must already be valid XML.
QByteArray run(const QByteArray& text)
{
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Puts text straight inside office:text and declares the prefixes the rows use. The automatic
// style P1 has a neutral name and the parent Heading_20_2, where _20_ is OpenDocument's way of
// writing a blank, so a paragraph in P1 is a heading only through its parent.
QByteArray odt(const QByteArray& text)
{
    return zipOf(
        {{u"mimetype"_s, "application/vnd.oasis.opendocument.text"},
         {u"content.xml"_s,
          "<?xml version=\"1.0\"?><office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
          "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:automatic-styles><style:style "
          "style:name=\"P1\" style:family=\"paragraph\" "
          "style:parent-style-name=\"Heading_20_2\"/></office:automatic-styles><office:body>"
          "<office:text>" +
              text + "</office:text></office:body></office:document-content>"}});
}

// Builds the chain a reader follows: container.xml names libro.opf, whose manifest and spine lead
// to the chapter. The spine also lists the navigation page, and the package has an NCX table of
// contents and a chapter title; "Indice." and "Titolo." are absent from the rows' expected texts,
// so reading any of these would show up as extra text.
QByteArray epubWith(const QByteArray& chapter)
{
    return zipOf(
        {{u"mimetype"_s, "application/epub+zip"},
         {u"META-INF/container.xml"_s,
          "<?xml version=\"1.0\"?><container version=\"1.0\" "
          "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
          "full-path=\"libro.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>"
          "</container>"},
         {u"libro.opf"_s,
          "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
          "version=\"3.0\"><manifest><item id=\"nav\" href=\"nav.xhtml\" "
          "media-type=\"application/xhtml+xml\" properties=\"nav\"/><item id=\"ncx\" "
          "href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/><item id=\"c\" "
          "href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/></manifest><spine "
          "toc=\"ncx\"><itemref idref=\"nav\"/><itemref idref=\"c\"/></spine></package>"},
         {u"nav.xhtml"_s,
          "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><nav><ol><li>Indice.</li></ol>"
          "</nav></body></html>"},
         {u"toc.ncx"_s, "<ncx><navMap><navPoint><text>Indice.</text></navPoint></navMap></ncx>"},
         {u"c.xhtml"_s,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML "
          "1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html "
          "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
          "<head><title>Titolo.</title><style>p{}</style></head><body>" +
              chapter + "</body></html>"}});
}

} // namespace

// What each reader takes from the markup of its documents and what it leaves out, on small
// documents written by hand for every construct.
class TestDocumentMarkup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentsGiveTheirText_data();
    void documentsGiveTheirText();
};

void TestDocumentMarkup::documentsGiveTheirText_data()
{
    // The name's ending chooses the reader in the test; no file of that name is opened.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // The reading text; headings are marked "# ".
    QTest::addColumn<QString>("expected");

    // The tab and the line break each become a blank and the non-breaking hyphen a plain one, all
    // inside a single run: "e la", a blank, "volpe", "-", "furba.".
    QTest::newRow("Word: runs, tabs, line breaks, hyphens")
        << u"a.docx"_s
        << docx(paragraph(run("Il gatto") + "<w:r><w:tab/><w:t>e la</w:t><w:br/><w:t>volpe"
                                            "</w:t><w:noBreakHyphen/><w:t>furba.</w:t></w:r>"))
        << u"Il gatto e la volpe-furba."_s;
    // Heading2 and Normal are not in the style sheet of docx(), so their ids alone have to tell
    // heading from text. "Livello" has no style at all and is a heading through the outline level
    // set on the paragraph itself.
    QTest::newRow("Word: headings by style, by a style based on one, by outline level")
        << u"a.docx"_s
        << docx(paragraph(run("Titolo"), "Titolo1") + paragraph(run("Capitolo uno"), "Capitolo") +
                paragraph(run("Normale."), "Normale") +
                paragraph(run("Titolo inglese"), "Heading2") +
                "<w:p><w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr>" + run("Livello") + "</w:p>" +
                paragraph(run("Testo."), "Normal"))
        << u"# Titolo\n\n# Capitolo uno\n\nNormale.\n\n# Titolo inglese\n\n# Livello\n\nTesto."_s;
    // Inserted text stays while deleted text goes. The field is begun but not ended, and the full
    // stop after it must still be read. The drawing stands in both the Choice and the Fallback
    // branch, so both have to be skipped.
    QTest::newRow("Word: deleted text, fields, notes, comments and drawings left out")
        << u"a.docx"_s
        << docx(paragraph(
               run("C'era") + "<w:del><w:r><w:delText>non</w:delText></w:r></w:del>" + "<w:ins>" +
               run(" una volta") + "</w:ins>" +
               "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE"
               "</w:instrText></w:r>" +
               run(".") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>" +
               "<w:r><mc:AlternateContent><mc:Choice><w:drawing><w:t>Disegno</w:t></w:drawing>"
               "</mc:Choice><mc:Fallback><w:pict><w:t>Disegno</w:t></w:pict></mc:Fallback>"
               "</mc:AlternateContent></w:r>"))
        << u"C'era una volta."_s;
    // The list item brings its own w:pPr, hence no style argument. Each table cell gives a
    // paragraph, without anything to mark the row or the table.
    QTest::newRow("Word: lists and tables, a paragraph each")
        << u"a.docx"_s
        << docx(paragraph("<w:pPr><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr>" + run("Uno.")) +
                paragraph(run("Due.")) + "<w:tbl><w:tr><w:tc>" + paragraph(run("Cella.")) +
                "</w:tc><w:tc>" + paragraph(run("Altra.")) + "</w:tc></w:tr></w:tbl>")
        << u"Uno.\n\nDue.\n\nCella.\n\nAltra."_s;

    // The element standing for three blanks yields one, as do the tab and the line break. "Title"
    // is not declared in content.xml, so that heading is recognised by the style's name, while P1
    // is resolved through its parent.
    QTest::newRow("OpenDocument: spaces, tabs, line breaks, spans, lists")
        << u"a.odt"_s
        << odt("<text:h text:outline-level=\"1\">La <text:span>volpe</text:span></text:h>"
               "<text:p>Il<text:s text:c=\"3\"/>gatto<text:tab/>e "
               "la<text:line-break/>volpe.</text:p>"
               "<text:list><text:list-item><text:p>Primo.</text:p></text:list-item>"
               "<text:list-item><text:p>Secondo.</text:p></text:list-item></text:list>"
               "<text:p text:style-name=\"P1\">Un titolo da stile</text:p>"
               "<text:p text:style-name=\"Title\">Un titolo</text:p>")
        << u"# La volpe\n\nIl gatto e la volpe.\n\nPrimo.\n\nSecondo.\n\n# Un titolo da stile\n\n"
           "# Un titolo"_s;
    // The note, the comment and the frame sit inside the outer paragraph and hold paragraphs of
    // their own. Skipping them must not end or split the outer one: "C'era" and " una volta." join
    // up, the blank coming from the text after the note.
    QTest::newRow("OpenDocument: notes, comments, deletions, frames and indexes left out")
        << u"a.odt"_s
        << odt("<text:tracked-changes><text:changed-region><text:deletion><text:p>Tolto."
               "</text:p></text:deletion></text:changed-region></text:tracked-changes>"
               "<text:table-of-content><text:index-body><text:p>Indice.</text:p>"
               "</text:index-body></text:table-of-content>"
               "<text:p>C'era<text:note><text:note-citation>1</text:note-citation>"
               "<text:note-body><text:p>Nota.</text:p></text:note-body></text:note> una volta."
               "<office:annotation><dc:creator>Io</dc:creator><text:p>Commento.</text:p>"
               "</office:annotation><draw:frame><draw:text-box><text:p>Riquadro.</text:p>"
               "</draw:text-box></draw:frame></text:p>")
        << u"C'era una volta."_s;

    // The note's number goes with its link, and the picture's alternative text is not read. A div
    // inside a div splits the outer one, so "Fine.", "Dentro." and "Fuori." become three
    // paragraphs. Names such as egrave are not among XML's five predefined entities, so the reader
    // has to know them by other means than plain XML.
    QTest::newRow("EPUB: navigation, notes, pictures, scripts left out; XHTML 1.1 doctype")
        << u"a.epub"_s
        << epubWith("<nav epub:type=\"toc\"><p>Indice.</p></nav><h2>Il <em>topo</em></h2>"
                    "<p>C'era<a epub:type=\"noteref\" href=\"#n1\">1</a> una<br/>volta "
                    "<img alt=\"Un topo.\" src=\"t.png\"/>un topo.</p>"
                    "<aside epub:type=\"footnote\" id=\"n1\"><p>Nota.</p></aside>"
                    "<script>var x = 'Codice.';</script><ul><li>Uno.</li><li>Due.</li></ul>"
                    "<blockquote>Citazione.</blockquote><div>Fine.<div>Dentro.</div>Fuori.</div>"
                    "<section epub:type=\"endnotes\"><p>Note.</p></section>"
                    "<p>Perch&egrave;&nbsp;s&igrave;&hellip;</p>")
        << u"# Il topo\n\nC'era una volta un topo.\n\nUno.\n\nDue.\n\nCitazione.\n\nFine.\n\n"
           "Dentro.\n\nFuori.\n\nPerchè sì…"_s;

    // The open h1, p and br elements make this chapter malformed as XML, although the page around
    // it declares itself XHTML. The first p must also end the heading, or "Perchè" would be read
    // as part of it. The letter after "s" is given as its two UTF-8 bytes, next to an entity.
    QTest::newRow("EPUB: a chapter that is HTML, not XHTML")
        << u"a.epub"_s
        << epubWith("<h1>Il topo<p>Perch&egrave;&nbsp;s\xC3\xAC<br>un topo<p>Fine."
                    "<aside epub:type=\"footnote\">Nota.</aside>")
        << u"# Il topo\n\nPerchè sì un topo\n\nFine."_s;
    // Byte E8 followed by a blank is not valid UTF-8, which rules that encoding out. Bytes 93, 94
    // and 96 are the curly quotes and the dash in Windows-1252, but control characters in Latin-1.
    QTest::newRow("web page: Windows-1252 without a declaration")
        << u"a.html"_s << QByteArray("<p>Perch\xe8 \x93virgolette\x94 \x96 citt\xe0.</p>")
        << u"Perchè “virgolette” – città."_s;
    // Byte 85 tells the two encodings apart: an ellipsis in Windows-1252, a control character in
    // Latin-1. Browsers treat the Latin-1 label in the same way.
    QTest::newRow("web page: Latin-1 declared, read as Windows-1252")
        << u"a.html"_s
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=iso-8859-1\"></head><body><p>Citt\xe0 \x85</p></body></html>")
        << u"Città …"_s;
    // The three bytes of the mark must not turn up in the text. The quotes are written as one
    // decimal and one hexadecimal reference, 8220 being hexadecimal 201C.
    QTest::newRow("web page: UTF-8 with a byte-order mark, entities")
        << u"a.html"_s
        << QByteArray("\xEF\xBB\xBF<p>Citt\xC3\xA0 &egrave; &laquo;bella&raquo;&nbsp;&amp; "
                      "&#8220;grande&#x201D;.</p>")
        << u"Città è «bella» & “grande”."_s;
    // With no article or main element to narrow the page down, parts are dropped by element
    // (header, noscript, footer), by id (sidebar) and by class (menu, comments). The header's h1
    // goes too, so the story's title comes first.
    QTest::newRow("web page: body without an article, its menus and notes left out")
        << u"a.html"_s
        << QByteArray("<html><body><header><h1>Il sito</h1></header><div id=\"sidebar\">Altro."
                      "</div><ul class=\"menu\"><li>Home</li></ul><h1>La fiaba</h1><p>C'era una "
                      "volta.</p><div class=\"comments\"><p>Bello!</p></div><noscript>Abilita."
                      "</noscript><footer>Contatti.</footer></body></html>")
        << u"# La fiaba\n\nC'era una volta."_s;
    // Covers an unquoted attribute, paragraphs left open, b and i closed in the wrong order, a
    // stray closing div, a list item without a list and cells without end tags. No words may be
    // lost, and the class "titolo" does not make "Uno" a heading.
    QTest::newRow("web page: messy markup a browser reads")
        << u"a.html"_s
        << QByteArray("<html><body><p class=titolo>Uno<p>Due <b>tre <i>quattro</b> cinque</i>"
                      "</div><li>Sei<table><tr><td>Sette<td>Otto</table><p>Nove")
        << u"Uno\n\nDue tre quattro cinque\n\nSei\n\nSette\n\nOtto\n\nNove"_s;
    // A main element confines the reading to itself, so "Dopo." is dropped although it is an
    // ordinary paragraph. Inside main a header is kept, since it holds the title, but a footer is
    // not.
    QTest::newRow("web page: the main part and its own header")
        << u"a.html"_s
        << QByteArray("<body><header>Sito.</header><main><header><h1>Titolo</h1></header>"
                      "<p>Testo.</p><footer>Firma.</footer></main><p>Dopo.</p></body>")
        << u"# Titolo\n\nTesto."_s;
}

void TestDocumentMarkup::documentsGiveTheirText()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // The buffer works on bytes itself rather than on a copy, so bytes has to outlive it.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    DocumentReadResult result;
    if (fileName.endsWith(u".epub"_s))
        result = EpubDocumentReader().readDevice(buffer, fileName, DocumentLimits{}, {});
    else if (fileName.endsWith(u".docx"_s))
        result = DocxDocumentReader().readDevice(buffer, fileName, DocumentLimits{}, {});
    else if (fileName.endsWith(u".odt"_s))
        result = OdtDocumentReader().readDevice(buffer, fileName, DocumentLimits{}, {});
    else
        result = HtmlDocumentReader().readDevice(buffer, fileName, DocumentLimits{}, {});
    // A failed read stops the row here and shows the reader's own message, instead of a comparison
    // with an empty text.
    QVERIFY2(result.ok(), qPrintable(result.message));
    QStringList paragraphs;
    for (const DocumentParagraph& paragraph : result.text.paragraphs)
        paragraphs.append((paragraph.heading ? u"# "_s : QString()) + paragraph.text);
    // Comparing the joined text checks wording, order, paragraph breaks and heading marks
    // together: a lost break or a missing "# " changes the string.
    QCOMPARE(paragraphs.join(u"\n\n"_s), expected);
}

// The readers are run without a graphical application, on a QCoreApplication alone.
QTEST_GUILESS_MAIN(TestDocumentMarkup)
#include "tst_DocumentMarkup.moc"
