// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF reader and the door every story goes through (DocumentLibrary), against PDFs made at
// test time from a real story: its sentences and words come back as the text's, in two columns
// too, without running headers and page numbers and with hyphenated words made whole; damaged,
// encrypted and too large files are refused with a message that names them.

#include "core/reading/PreparedText.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentLibrary.h"
#include "documents/LineJoiner.h"
#include "documents/TestDocuments.h"
#include "documents/pdf/PdfTextAssembler.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPdfDocumentReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static QStringList sentencesOf(const QString& file)
    {
        const PreparedText prepared =
            PrepareText([](const QString& p) { return DocumentLibrary::readText(p); }, file,
                        u".\r\n"_s, SplittingRules::Smart, ParagraphMode::Automatic);
        QStringList sentences;
        for (const QString& entry : prepared.script.SpeechScript)
            sentences << SentenceOfEntry(entry).simplified();
        return sentences;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString output;
        QVERIFY2(TestDocuments::make(m_dir, &output), qPrintable(output));
    }

    // The story set line by line as in its text file: the same sentences. Accepted differences:
    // where the text breaks a line right after "!" or "?" (a sentence the smart rules do not
    // end) the PDF, which shows no more than a line end there, may go on.
    void aPdfGivesTheSentencesOfItsText()
    {
        const QStringList fromText = sentencesOf(path(u"passeri.txt"_s));
        const QStringList fromPdf = sentencesOf(path(u"passeri.pdf"_s));
        QVERIFY(fromText.size() > 150);
        const QSet<QString> pdfSet(fromPdf.begin(), fromPdf.end());
        qsizetype same = 0;
        for (const QString& sentence : fromText)
            same += pdfSet.contains(sentence) ? 1 : 0;
        QVERIFY2(same * 100 >= fromText.size() * 97,
                 qPrintable(u"%1 of %2 sentences"_s.arg(same).arg(fromText.size())));
        QCOMPARE(TestDocuments::wordsOf(fromPdf.join(u' ')),
                 TestDocuments::wordsOf(fromText.join(u' ')));
    }

    // Two justified columns, a running header from page 2, "- N -" at each foot, words
    // hyphenated at line ends: every word of the story, in order, and nothing else.
    void twoColumnsWithHeadersAndHyphensReadAsTheStory()
    {
        const TextReadResult pdf = DocumentLibrary::readText(path(u"columns.pdf"_s));
        QVERIFY2(pdf.has_value(), qPrintable(pdf.problem));
        QFile text(path(u"passeri.txt"_s));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString story = QString::fromUtf8(text.readAll());
        QCOMPARE(TestDocuments::wordsOf(*pdf), TestDocuments::wordsOf(story));
        QVERIFY(!pdf->contains(u"Gaie farandole"_s));
        QVERIFY(!pdf->contains(u"- 2 -"_s));
    }

    void damagedAndLockedPdfsAreRefusedByName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypted") << u"encrypted.pdf"_s << int(DocumentProblem::Encrypted)
                                   << u"Il file \"encrypted.pdf\" è protetto da una password e "
                                      u"non si può leggere."_s;
        QTest::newRow("cut short") << u"truncated.pdf"_s << int(DocumentProblem::Damaged)
                                   << u"Il file \"truncated.pdf\" è danneggiato o non è un file "
                                      u"PDF valido: non si può leggere."_s;
        QTest::newRow("header only") << u"header-only.pdf"_s << int(DocumentProblem::Damaged)
                                     << u"Il file \"header-only.pdf\" è danneggiato o non è un "
                                        u"file PDF valido: non si può leggere."_s;
    }

    void damagedAndLockedPdfsAreRefusedByName()
    {
        QFETCH(QString, file);
        QFETCH(int, problem);
        QFETCH(QString, message);
        const DocumentReadResult result = DocumentLibrary::read(path(file));
        QCOMPARE(int(result.problem), problem);
        QCOMPARE(result.message, message);
        // The reading hears the same message.
        QCOMPARE(DocumentLibrary::readText(path(file)).problem, message);
    }

    void limitsAreMessagesNotCrashes()
    {
        DocumentLimits pages;
        pages.maxPages = 2;
        DocumentReadResult result = DocumentLibrary::read(path(u"columns.pdf"_s), pages);
        QCOMPARE(result.problem, DocumentProblem::TooLarge);
        QVERIFY(result.message.contains(u"columns.pdf"_s));

        DocumentLimits bytes;
        bytes.maxFileBytes = 1000;
        QCOMPARE(DocumentLibrary::read(path(u"passeri.pdf"_s), bytes).problem,
                 DocumentProblem::TooLarge);

        DocumentLimits characters;
        characters.maxTextCharacters = 2000;
        QCOMPARE(DocumentLibrary::read(path(u"passeri.pdf"_s), characters).problem,
                 DocumentProblem::TooLarge);

        std::atomic_bool cancelled{true};
        DocumentProgress progress;
        progress.cancelled = &cancelled;
        QCOMPARE(DocumentLibrary::read(path(u"passeri.pdf"_s), {}, progress).problem,
                 DocumentProblem::Cancelled);
        QVERIFY(DocumentLibrary::readText(path(u"passeri.pdf"_s), {}, progress).cancelled);
    }

    // A ".txt" is read as it always was, whatever it holds; other names give way to content.
    void kindsByNameAndContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("kind");
        const QByteArray pdf = "%PDF-1.7\n";
        const QByteArray epub =
            QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') + "mimetypeapplication/epub+zip";
        const QByteArray odt = QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') +
                               "mimetypeapplication/vnd.oasis.opendocument.text";
        QTest::newRow("txt holding a PDF") << u"a.txt"_s << pdf << int(DocumentKind::Text);
        QTest::newRow("pdf") << u"a.PDF"_s << pdf << int(DocumentKind::Pdf);
        QTest::newRow("PDF named htm") << u"a.htm"_s << pdf << int(DocumentKind::Pdf);
        QTest::newRow("no extension, PDF") << u"storia"_s << pdf << int(DocumentKind::Pdf);
        QTest::newRow("no extension, text")
            << u"storia"_s << QByteArray("C'era") << int(DocumentKind::Text);
        QTest::newRow("epub") << u"a.zip"_s << epub << int(DocumentKind::Epub);
        QTest::newRow("odt named docx") << u"a.docx"_s << odt << int(DocumentKind::Odt);
        QTest::newRow("docx") << u"a.docx"_s << QByteArray("PK\x03\x04", 4)
                              << int(DocumentKind::Docx);
        QTest::newRow("png") << u"a.bin"_s << QByteArray("\x89PNG\r\n\x1a\n")
                             << int(DocumentKind::Image);
        QTest::newRow("jpeg") << u"a.jpg"_s << QByteArray("\xff\xd8\xff\xe0")
                              << int(DocumentKind::Image);
        QTest::newRow("tiff") << u"a"_s << QByteArray("II*\0", 4) << int(DocumentKind::Image);
        QTest::newRow("html") << u"a.xyz"_s << QByteArray("\xef\xbb\xbf <!DOCTYPE html><html>")
                              << int(DocumentKind::Html);
        QTest::newRow("html by name")
            << u"a.html"_s << QByteArray("<p>ciao") << int(DocumentKind::Html);
    }

    void kindsByNameAndContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(int, kind);
        QCOMPARE(int(DocumentKinds::of(name, head)), kind);
    }

    // Texts still go through the text reader unchanged; kinds without a reader yet say so.
    void textsAreReadAsBeforeAndOtherKindsAnswer()
    {
        const QString story = QStringLiteral(FAVOLINO_TESTDATA_DIR) +
                              u"/texts/fiaba_il_topo__novellaja_XLI.utf8bom-crlf.txt"_s;
        QCOMPARE(DocumentLibrary::readText(story).text, ReadTextFile(story));
        QVERIFY(DocumentLibrary::readText(story).problem.isEmpty());
        QVERIFY(!DocumentLibrary::readText(path(u"manca.txt"_s)).has_value());
        QVERIFY(DocumentLibrary::readText(path(u"manca.txt"_s)).problem.isEmpty());
        QCOMPARE(DocumentLibrary::read(path(u"manca.pdf"_s)).problem, DocumentProblem::Unreadable);

        QFile page(path(u"pagina.html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<!DOCTYPE html><html><body><p>C'era una volta.</p></body></html>");
        page.close();
        const DocumentReadResult html = DocumentLibrary::read(page.fileName());
        if (html.problem == DocumentProblem::Unsupported)
            QVERIFY(html.message.contains(u"pagina.html"_s));
        else
            QVERIFY2(html.ok(), qPrintable(html.message));
    }

    void hyphenatedLineEnds_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("joined");
        QTest::newRow("cut word") << u"C'era un rac-"_s << u"conto bello"_s
                                  << u"C'era un racconto bello"_s;
        QTest::newRow("capital after") << u"in Emilia-"_s << u"Romagna"_s << u"in Emilia-Romagna"_s;
        QTest::newRow("soft hyphen") << u"rac\u00AD"_s << u"conto"_s << u"racconto"_s;
        QTest::newRow("dash, not a hyphen") << u"disse -"_s << u"poi"_s << u"disse - poi"_s;
        QTest::newRow("number") << u"anni 1914-"_s << u"1918"_s << u"anni 1914- 1918"_s;
        QTest::newRow("plain") << u"una riga "_s << u" e l'altra"_s << u"una riga e l'altra"_s;
    }

    void hyphenatedLineEnds()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, joined);
        QString paragraph = first;
        LineJoiner::append(paragraph, second);
        QCOMPARE(paragraph, joined);
    }

    // Boxes alone: a taller line is a heading, a wider gap between lines ends a paragraph.
    void headingsAndParagraphsFromBoxes()
    {
        PdfPageWords page;
        page.width = 600;
        page.height = 800;
        auto word = [&page](const QString& text, double x, double y, double h) {
            page.words.append({text, QRectF(x, y, 10.0 * text.size(), h), true});
        };
        word(u"Titolo"_s, 100, 100, 24);
        word(u"Una"_s, 100, 140, 12);
        word(u"riga"_s, 135, 140, 12);
        word(u"lunga."_s, 180, 140, 12);
        word(u"Seconda"_s, 100, 154, 12);
        word(u"riga."_s, 180, 154, 12);
        word(u"Altro"_s, 100, 190, 12);
        word(u"paragrafo."_s, 155, 190, 12);
        const DocumentText text = PdfTextAssembler::assemble({page});
        const QList<DocumentParagraph> expected{{u"Titolo"_s, true},
                                                {u"Una riga lunga. Seconda riga."_s, false},
                                                {u"Altro paragrafo."_s, false}};
        QCOMPARE(text.paragraphs, expected);
    }
};

QTEST_GUILESS_MAIN(TestPdfDocumentReader)
#include "tst_PdfDocumentReader.moc"
