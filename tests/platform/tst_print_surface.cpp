// SPDX-License-Identifier: GPL-3.0-or-later
// The guide printed through Qt on an A4 PDF page, read back word by word with pdftotext: the
// margins, the spread lines and the left-aligned ones land where they belong, in millimetres.
#include "core/text/JustifiedPrint.h"
#include "platform/qt/QtPrintSurface.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Prints text into a PDF with StampaABlocchetto and measures where the words landed. printToPdf
// writes the file in the test's temporary folder, readWords turns it into word boxes in
// millimetres, and groupLines rebuilds the printed lines that the tests compare with the margins.
// A failed step gives an empty list, so the tests check the number of lines before they index into
// it. The last two tests use QtPrintSurface alone, for the error numbers it returns when a job
// cannot start or never did.
constexpr double PointsPerMillimetre = 72.0 / 25.4;
constexpr double Tolerance = 0.15; // millimetres

// One printed word and its box. Pages count from 0, so the second page is 1.
struct Word
{
    int page = 0;
    double left = 0.0; // millimetres from the paper's edges
    double top = 0.0;
    double right = 0.0;
    QString text;
};

using Line = QList<Word>;

// The words of a PDF with their boxes, as pdftotext -bbox reports them.
QList<Word> readWords(const QString& pdf)
{
    QProcess pdftotext;
    // The arguments go as a list, without a shell, so blanks in the path do no harm. The final "-"
    // sends the result to standard output instead of a file.
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    // waitForFinished is also false when the program could not start, so one test covers that, a
    // timeout and an error exit.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Matches either the start of a page or a whole word, in document order, which is what lets
    // the loop count pages. The delimiter "re" is needed because the pattern itself contains a
    // bracket followed by a quote, which would end a plain raw string. The bottom edge is matched
    // but not captured.
    static const QRegularExpression pageOrWord(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QList<Word> words;
    // Starts before the first page, so that the first page tag brings it to 0.
    int page = -1;
    for (const auto& match : pageOrWord.globalMatch(html)) {
        if (match.captured(0).startsWith(u"<page"_s)) {
            ++page;
            continue;
        }
        // The boxes come in points, 72 to the inch: an xMin of 36.85 divided by 2.8346 is 13.0 mm,
        // the left margin.
        words.append(Word{page, match.captured(1).toDouble() / PointsPerMillimetre,
                          match.captured(2).toDouble() / PointsPerMillimetre,
                          match.captured(3).toDouble() / PointsPerMillimetre, match.captured(4)});
    }
    return words;
}

// Words grouped into printed lines, top to bottom, page by page.
QList<Line> groupLines(const QList<Word>& words)
{
    QList<Line> lines;
    for (const Word& word : words) {
        // A word opens a new line when the page changes or its top is more than half a millimetre
        // from that of the line's first word. Printed lines are over 3 mm apart, so neighbours do
        // not merge. The empty test comes first because last() needs an element.
        if (lines.isEmpty() || lines.last().constFirst().page != word.page ||
            std::abs(lines.last().constFirst().top - word.top) > 0.5)
            lines.append(Line{});
        lines.last().append(word);
    }
    // After sorting, the first and last words are the leftmost and rightmost, and the margin
    // checks rely on that.
    for (Line& line : lines)
        std::sort(line.begin(), line.end(),
                  [](const Word& a, const Word& b) { return a.left < b.left; });
    return lines;
}

// Puts single blanks between the words however far apart they were printed, so text can be
// compared apart from its layout.
QString joined(const Line& line)
{
    QStringList texts;
    for (const Word& word : line)
        texts.append(word.text);
    return texts.join(u' ');
}

} // namespace

class PrintSurfaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void aParagraphIsSpreadBetweenTheMarginsOnA4();
    void aLongTextGoesOnToANewPageAtTheSameHeight();
    void withoutAPrinterSetUpFailsWith484();
    void endingAJobThatNeverStartedFailsWith482();

private:
    QList<Line> printToPdf(const QString& text);

    std::unique_ptr<QTemporaryDir> m_folder;
};

void PrintSurfaceTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Skipping here skips the tests of the whole class, including the two that do not read a PDF.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void PrintSurfaceTest::init()
{
    // A fresh folder for each test; replacing the pointer deletes the previous one with its PDF.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QList<Line> PrintSurfaceTest::printToPdf(const QString& text)
{
    const QString pdf = m_folder->filePath(u"guida.pdf"_s);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    QtPrintSurface page(std::move(printer));
    if (page.setUp() != 0)
        return {};
    // The expected positions hold only for paper 210 mm wide: the right margin at 197 is 210 less
    // 13.
    if (std::abs(page.scaleWidth() - 210.0) > 0.01)
        return {};
    StampaABlocchetto(text, page);
    // The job must be ended before the PDF is read, as the file is complete only then.
    if (page.endDoc() != 0)
        return {};
    return groupLines(readWords(pdf));
}

void PrintSurfaceTest::aParagraphIsSpreadBetweenTheMarginsOnA4()
{
    const QString paragraph =
        u"C'era una volta, in un bosco lontano lontano, un piccolo drago verde che non "
        u"sapeva sputare il fuoco. Ogni mattina provava e riprovava, ma dalla sua bocca "
        u"uscivano soltanto bolle di sapone colorate, che volavano tra gli alberi e facevano "
        u"ridere tutti gli scoiattoli del bosco."_s;
    // Three cases in one text: a paragraph long enough to be broken and closed by a line break, a
    // single word, and a last line with no break after it.
    const QString text = paragraph + u"\r\nFine\r\n"_s + u"Una riga ultima, senza a capo"_s;
    const QList<Line> lines = printToPdf(text);
    QVERIFY(lines.size() >= 5);

    // The index of the line "Fine", or the number of lines when it is missing, which the upper
    // bound below rejects. At least 2 means that the paragraph was broken at least once.
    const qsizetype fine =
        std::find_if(lines.begin(), lines.end(),
                     [](const Line& line) { return joined(line) == u"Fine"_s; }) -
        lines.begin();
    QVERIFY2(fine >= 2 && fine < lines.size() - 1, "the paragraph takes several lines");

    // Every broken line of the paragraph runs from margin to margin.
    for (qsizetype i = 0; i < fine - 1; ++i) {
        const Line& line = lines.at(i);
        QVERIFY2(std::abs(line.constFirst().left - 13.0) < Tolerance, qPrintable(joined(line)));
        QVERIFY2(std::abs(line.constLast().right - 197.0) < Tolerance, qPrintable(joined(line)));
    }
    // Its last line, ended by a line break, keeps ordinary blanks.
    const Line& last = lines.at(fine - 1);
    QVERIFY(std::abs(last.constFirst().left - 13.0) < Tolerance);
    // A spread line would end at 197, so ending before 187 shows that this one was left alone.
    QVERIFY(last.constLast().right < 197.0 - 10.0);
    for (qsizetype i = 1; i < last.size(); ++i) {
        const double blank = last.at(i).left - last.at(i - 1).right;
        QVERIFY2(blank > 0.5 && blank < 1.2, qPrintable(u"%1 mm"_s.arg(blank)));
    }
    // A single word is not spread.
    QVERIFY(std::abs(lines.at(fine).constFirst().left - 13.0) < Tolerance);
    QVERIFY(lines.at(fine).constFirst().right < 40.0);
    // The text's final line, with no line break after it, is spread too.
    const Line& final = lines.constLast();
    QCOMPARE(joined(final), u"Una riga ultima, senza a capo"_s);
    QVERIFY(std::abs(final.constFirst().left - 13.0) < Tolerance);
    QVERIFY(std::abs(final.constLast().right - 197.0) < Tolerance);

    // The first line stands 18 mm from the top, the others one 9-point line apart.
    QVERIFY2(std::abs(lines.constFirst().constFirst().top - 18.0) < 0.5,
             qPrintable(u"%1 mm"_s.arg(lines.constFirst().constFirst().top)));
    // Nine points are 3.175 mm; the bounds leave room for the font's own line spacing.
    const double pitch = lines.at(1).constFirst().top - lines.at(0).constFirst().top;
    QVERIFY2(pitch > 3.3 && pitch < 4.0, qPrintable(u"%1 mm"_s.arg(pitch)));
}

void PrintSurfaceTest::aLongTextGoesOnToANewPageAtTheSameHeight()
{
    QString text;
    // At 3.3 to 4 mm a line, 100 lines need 330 to 400 mm: more than one page of 297 mm, less than
    // two.
    for (int i = 1; i <= 100; ++i)
        text += u"Riga %1\r\n"_s.arg(i);
    const QList<Line> lines = printToPdf(text);
    // The empty line after the last break holds no words, so it does not show up in the count.
    QCOMPARE(lines.size(), 100);
    QCOMPARE(lines.constLast().constFirst().page, 1);
    const auto firstOnSecondPage = std::find_if(
        lines.begin(), lines.end(), [](const Line& line) { return line.constFirst().page == 1; });
    QVERIFY(std::abs(firstOnSecondPage->constFirst().top - 18.0) < 0.5);
    // The step back is valid because the check above found a word on page 1 and the text begins on
    // page 0.
    const Line& lastOnFirstPage = *(firstOnSecondPage - 1);
    QVERIFY(lastOnFirstPage.constFirst().top < 297.0 - 13.0);
    // Together with the line before, this puts the last line between 276 and 284 mm: the page is
    // filled down to the bottom margin but not past it.
    QVERIFY(lastOnFirstPage.constFirst().top > 297.0 - 13.0 - 8.0);
    // No line is lost, repeated or swapped at the page change.
    for (int i = 0; i < 100; ++i)
        QCOMPARE(joined(lines.at(i)), u"Riga %1"_s.arg(i + 1));
}

void PrintSurfaceTest::withoutAPrinterSetUpFailsWith484()
{
    QtPrintSurface page(nullptr);
    QCOMPARE(page.setUp(), 484);
    page.print(u"niente"_s, true); // ignored
    // A failed setUp leaves no job open, so ending it gives the same number as a job that never
    // began.
    QCOMPARE(page.endDoc(), 482);
}

void PrintSurfaceTest::endingAJobThatNeverStartedFailsWith482()
{
    // Here the printer is a good one and only setUp is left out, so the error comes from the
    // missing start.
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_folder->filePath(u"mai.pdf"_s));
    QtPrintSurface page(std::move(printer));
    QCOMPARE(page.endDoc(), 482);
}

QTEST_MAIN(PrintSurfaceTest)
#include "tst_print_surface.moc"
