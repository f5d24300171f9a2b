// SPDX-License-Identifier: GPL-3.0-or-later
// OCR of a page drawn at 300 dpi from a real story (as a PNG and as a PDF without text): at
// least 95 % of the page's words come back, in order; progress moves and "Annulla" stops it; a
// page with nothing written says so.

#include "documents/DocumentLibrary.h"
#include "documents/TestDocuments.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Words of expected found in the same order in actual (longest common subsequence).
qsizetype wordsInOrder(const QStringList& expected, const QStringList& actual)
{
    std::vector<qsizetype> row(static_cast<size_t>(actual.size()) + 1, 0);
    for (const QString& word : expected) {
        qsizetype diagonal = 0;
        for (qsizetype j = 1; j <= actual.size(); ++j) {
            const qsizetype above = row[size_t(j)];
            row[size_t(j)] = word == actual.at(j - 1)
                                 ? diagonal + 1
                                 : std::max(row[size_t(j)], row[size_t(j - 1)]);
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

class TestPageOcr : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_expected;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString output;
        QVERIFY2(TestDocuments::make(m_dir, &output), qPrintable(output));
        QFile expected(m_dir.filePath(u"scan-expected.txt"_s));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        m_expected = TestDocuments::wordsOf(QString::fromUtf8(expected.readAll()));
        QVERIFY(m_expected.size() > 200);
    }

    void aScannedPageIsRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("PNG") << u"scan.png"_s;
        QTest::newRow("PDF without text") << u"scan.pdf"_s;
    }

    void aScannedPageIsRead()
    {
        QFETCH(QString, file);
        QList<int> steps;
        DocumentProgress progress;
        progress.report = [&steps](int done, int total) { steps << done * 100 / total; };
        const TextReadResult text =
            DocumentLibrary::readText(m_dir.filePath(file), DocumentLimits{}, progress);
        QVERIFY2(text.has_value(), qPrintable(text.problem));
        const QStringList words = TestDocuments::wordsOf(*text);
        const qsizetype right = wordsInOrder(m_expected, words);
        qInfo("%s: %lld of %lld words right", qPrintable(file), qlonglong(right),
              qlonglong(m_expected.size()));
        QVERIFY(right * 100 >= m_expected.size() * 95);
        QVERIFY(steps.size() >= 3); // within the page too
        QCOMPARE(steps.last(), 100);
    }

    void cancelStopsRecognition()
    {
        std::atomic_bool cancelled{false};
        DocumentProgress progress;
        progress.cancelled = &cancelled;
        progress.report = [&cancelled](int done, int) {
            if (done > 0)
                cancelled = true;
        };
        const DocumentReadResult result =
            DocumentLibrary::read(m_dir.filePath(u"scan.png"_s), DocumentLimits{}, progress);
        QCOMPARE(result.problem, DocumentProblem::Cancelled);
    }

    void limitsAndEmptyPages()
    {
        DocumentLimits pixels;
        pixels.maxImagePixels = 1000 * 1000;
        const DocumentReadResult big = DocumentLibrary::read(m_dir.filePath(u"scan.png"_s), pixels);
        QCOMPARE(big.problem, DocumentProblem::TooLarge);
        QVERIFY(big.message.contains(u"scan.png"_s));

        QImage blank(800, 1000, QImage::Format_Grayscale8);
        blank.fill(255);
        QVERIFY(blank.save(m_dir.filePath(u"bianca.png"_s)));
        const DocumentReadResult empty = DocumentLibrary::read(m_dir.filePath(u"bianca.png"_s));
        QCOMPARE(empty.problem, DocumentProblem::NoText);
        QCOMPARE(empty.message, u"Nel file \"bianca.png\" non c'è un testo leggibile."_s);

        QFile broken(m_dir.filePath(u"rotta.png"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("\x89PNG\r\n\x1a\nnot really");
        broken.close();
        QCOMPARE(DocumentLibrary::read(broken.fileName()).problem, DocumentProblem::Damaged);
    }
};

QTEST_GUILESS_MAIN(TestPageOcr)
#include "tst_PageOcr.moc"
