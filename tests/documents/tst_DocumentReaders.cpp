// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"
#include "documents/epub/EpubDocumentReader.h"
#include "documents/html/HtmlDocumentReader.h"
#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString sentenceDelimiters = u".\r\n"_s;

// The stories a document is made of (the whole book is left to the benchmark).
const QStringList stories = {
    u"fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s,
    u"fiaba_il_topo__novellaja_XLI.utf8bom-crlf.txt"_s,
    u"fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s,
    u"racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s,
};

// A story's paragraphs: its blank-line-separated blocks, the lines of each joined by one blank
// (a document has no line breaks inside its paragraphs).
QStringList paragraphsOf(const QString& text)
{
    QStringList paragraphs;
    QString current;
    for (const QString& line : text.split(QRegularExpression(u"\r\n|\n|\r"_s))) {
        const QString simple = line.simplified();
        if (simple.isEmpty()) {
            if (!current.isEmpty())
                paragraphs.append(current);
            current.clear();
        } else {
            current += (current.isEmpty() ? QString() : u" "_s) + simple;
        }
    }
    if (!current.isEmpty())
        paragraphs.append(current);
    return paragraphs;
}

// The sentences the reading cuts from a text, blanks at their ends and blank ones aside: a
// document's blank lines between paragraphs give blank sentences that are never spoken.
QStringList sentencesOf(const QString& text)
{
    StringTokenizer tokenizer;
    QStringList sentences;
    for (const QString& sentence : SplitSentences(tokenizer, text, sentenceDelimiters))
        if (!sentence.trimmed().isEmpty())
            sentences.append(sentence.trimmed());
    return sentences;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The story as a web page for pandoc to convert: the first two paragraphs (the tale's number
// and its title) are headings. pandoc reads HTML without reinterpreting the text, as markdown
// would with its asterisks, underscores and numbered lines.
QString pageOf(const QStringList& paragraphs, const QString& before = {}, const QString& after = {})
{
    QString page =
        u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"_s + before;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString tag = i == 0 ? u"h1"_s : i == 1 ? u"h2"_s : u"p"_s;
        page += u'<' + tag + u'>' + escaped(paragraphs[i]) + u"</"_s + tag + u">\n"_s;
    }
    return page + after + u"</body></html>\n"_s;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool pandoc(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start(u"pandoc"_s, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

std::unique_ptr<DocumentReader> readerFor(const QString& format)
{
    if (format.startsWith(u"epub"_s))
        return std::make_unique<EpubDocumentReader>();
    if (format == u"docx"_s)
        return std::make_unique<DocxDocumentReader>();
    if (format == u"odt"_s)
        return std::make_unique<OdtDocumentReader>();
    return std::make_unique<HtmlDocumentReader>();
}

} // namespace

// Real stories turned by pandoc into every kind of document: each document is read with the
// sentences of its story, its headings marked.
class TestDocumentReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentsHaveTheSentencesOfTheirStory_data();
    void documentsHaveTheSentencesOfTheirStory();
    void notesAreLeftOut_data();
    void notesAreLeftOut();

private:
    QString makeDocument(const QString& story, const QString& format);

    QTemporaryDir folder_;
};

void TestDocumentReaders::initTestCase()
{
    QVERIFY(folder_.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(u"pandoc"_s).isEmpty(),
             "pandoc (Debian's package) makes the documents read here");
}

QString TestDocumentReaders::makeDocument(const QString& story, const QString& format)
{
    const std::optional<QString> text =
        ReadTextFile(QStringLiteral(FAVOLINO_TESTDATA_DIR) + u"/texts/"_s + story);
    if (!text)
        return {};
    const QStringList paragraphs = paragraphsOf(*text);
    const QString base = folder_.filePath(story.section(u'.', 0, 0));
    if (format == u"web page"_s) {
        // A page as saved from a site: menus, banner, sidebar, scripts and styles around the
        // article.
        const QString page = pageOf(
            paragraphs,
            u"<header><a href=\"/\">Fiabe in rete</a><nav><ul><li>Home</li><li>Autori</li>"
            "</ul></nav></header>\n<script>var pubblicita = 'Compra ora.';</script>\n"
            "<style>p { color: red; }</style>\n<div class=\"main-menu\">Accedi. Registrati.</div>"
            "\n<article>\n"_s,
            u"</article>\n<aside>Leggi anche: altre fiabe.</aside>\n<form>Cerca: "
            "<input name=\"q\"><button>Vai.</button></form>\n<!-- commento nascosto. -->\n"
            "<footer>Tutti i diritti riservati. Contatti.</footer>\n"_s);
        const QString path = base + u".page.html"_s;
        return writeFile(path, page.toUtf8()) ? path : QString();
    }
    const QString source = base + u".source.html"_s;
    if (!writeFile(source, pageOf(paragraphs).toUtf8()))
        return {};
    const QString extension = format.startsWith(u"epub"_s) ? u"epub"_s
                              : format == u"html"_s        ? u"html"_s
                                                           : format;
    const QString path = base + u'.' + format + u'.' + extension;
    QStringList arguments = {u"-f"_s, u"html"_s,       u"-t"_s,
                             format,  u"-o"_s,         path,
                             source,  u"--metadata"_s, u"pagetitle=Fiaba"_s};
    if (format == u"html"_s)
        arguments.append(u"-s"_s);
    return pandoc(arguments) ? path : QString();
}

void TestDocumentReaders::documentsHaveTheSentencesOfTheirStory_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QString>("format");
    for (const QString& story : stories)
        for (const QString& format :
             {u"epub2"_s, u"epub3"_s, u"docx"_s, u"odt"_s, u"html"_s, u"web page"_s})
            QTest::addRow("%s %s", qPrintable(story.section(u"__"_s, 0, 0)), qPrintable(format))
                << story << format;
}

void TestDocumentReaders::documentsHaveTheSentencesOfTheirStory()
{
    QFETCH(QString, story);
    QFETCH(QString, format);
    const QString path = makeDocument(story, format);
    QVERIFY2(!path.isEmpty(), "pandoc made the document");

    const DocumentReadResult result = readerFor(format)->read(path, DocumentLimits{}, {});
    QVERIFY2(result.ok(), qPrintable(result.message));
    const QStringList paragraphs =
        paragraphsOf(*ReadTextFile(QStringLiteral(FAVOLINO_TESTDATA_DIR) + u"/texts/"_s + story));
    QCOMPARE(sentencesOf(result.text.toReadingText()), sentencesOf(paragraphs.join(u"\n\n"_s)));
    // The tale's number and title are its headings, and nothing after them is.
    QCOMPARE(result.text.paragraphs.size(), paragraphs.size());
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        QCOMPARE(result.text.paragraphs[i].text, paragraphs[i]);
        QCOMPARE(result.text.paragraphs[i].heading, i < 2);
    }
}

void TestDocumentReaders::notesAreLeftOut_data()
{
    QTest::addColumn<QString>("format");
    for (const QString& format : {u"epub2"_s, u"epub3"_s, u"docx"_s, u"odt"_s, u"html"_s})
        QTest::newRow(qPrintable(format)) << format;
}

// A note is left out together with its number in the text: a story is read without being
// broken off in the middle of a sentence.
void TestDocumentReaders::notesAreLeftOut()
{
    QFETCH(QString, format);
    const QString source = folder_.filePath(u"note.md"_s);
    QVERIFY(writeFile(source, "# La gallina\n\nLa gallina fece l'ovo.[^1] Poi se ne ando.\n\n"
                              "[^1]: Una nota dell'editore.\n"));
    const QString extension = format.startsWith(u"epub"_s) ? u"epub"_s : format;
    const QString path = folder_.filePath(u"note."_s + format + u'.' + extension);
    QVERIFY(pandoc({u"-f"_s, u"markdown"_s, u"-t"_s, format, u"-s"_s, u"-o"_s, path, source,
                    u"--metadata"_s, u"pagetitle=Nota"_s}));

    const DocumentReadResult result = readerFor(format)->read(path, DocumentLimits{}, {});
    QVERIFY2(result.ok(), qPrintable(result.message));
    QCOMPARE(result.text.toReadingText(),
             u"La gallina\n\nLa gallina fece l\u2019ovo. Poi se ne ando."_s);
    QVERIFY(result.text.paragraphs.first().heading);
    QVERIFY(!result.text.paragraphs.last().heading);
}

QTEST_GUILESS_MAIN(TestDocumentReaders)
#include "tst_DocumentReaders.moc"
