// SPDX-License-Identifier: GPL-3.0-or-later
// bench_documents_pdf [--quick]: what reading documents costs, in figures (never asserted).
// - A PDF of about 300 pages (a real novel set by groff, repeated), read to the text the reading
//   splits, against the same text as a ".txt": the document should add less than a second.
// - OCR of one A4 page drawn at 300 dpi (the story's first page): goal under 5 s.
// - The peak memory (VmHWM) of the PDF's reading against 3 times its text's decoded size.
// --quick skips the 300 pages (the OCR page alone) for the benchmarks stage of the tests.

#include "documents/DocumentLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

qint64 statusKb(const char* field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Peak memory is measured from here: the high-water mark is reset (Linux 4.0 and later).
void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool run(const QString& command)
{
    return QProcess::execute(u"bash"_s, {u"-c"_s, command}) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const bool quick = application.arguments().contains(u"--quick"_s);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString testdata = QStringLiteral(FAVOLINO_TESTDATA_DIR);
    if (!run(u"bash '%1/tests/documents/make_test_documents.sh' '%2' '%3' >/dev/null"_s.arg(
            QStringLiteral(FAVOLINO_SOURCE_DIR), testdata, dir.path()))) {
        out << "cannot make the test documents\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    TextReadResult page = DocumentLibrary::readText(dir.filePath(u"scan.png"_s));
    out << "OCR of one A4 page at 300 dpi: " << timer.elapsed() << " ms ("
        << (page ? page->size() : 0) << " characters; goal < 5000 ms)\n";
    if (quick)
        return 0;

    // About 300 pages: the novel (some 100 pages set line by line) three times.
    const QString text = dir.filePath(u"book.txt"_s);
    const QString pdf = dir.filePath(u"book.pdf"_s);
    if (!run(u"iconv -f cp1252 -t utf-8 '%1/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt'"
             u" | tr -d '\\r' | sed 's/\\xc2\\xa0/ /g' > '%2.1' && cat '%2.1' '%2.1' '%2.1' > '%2'"
             u" && { printf '.nf\\n'; sed \"s/^\\([.']\\)/\\\\\\\\\\&\\1/\" '%2'; }"
             u" | groff -k -Kutf8 -Tps -P-pa4 2>/dev/null | ps2pdf -sPAPERSIZE=a4 - '%3'"_s.arg(
                 testdata, text, pdf))) {
        out << "cannot make the 300-page PDF\n";
        return 1;
    }
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished();
    QByteArray pages;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("Pages:"))
            pages = line.mid(6).trimmed();
    }

    timer.restart();
    const TextReadResult plain = DocumentLibrary::readText(text);
    const qint64 textMs = timer.elapsed();
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    timer.restart();
    const TextReadResult document = DocumentLibrary::readText(pdf);
    const qint64 pdfMs = timer.elapsed();
    const qint64 peak = statusKb("VmHWM:");
    const qint64 decodedKb = plain ? plain->size() * 2 / 1024 : 0;
    out << "300-page PDF (" << pages << " pages, " << QFile(pdf).size() / 1024 << " KB): " << pdfMs
        << " ms to the text, " << (document ? document->size() : 0) << " characters\n"
        << "the same text as .txt: " << textMs << " ms, " << (plain ? plain->size() : 0)
        << " characters\n"
        << "the document adds " << pdfMs - textMs << " ms (goal < 1000 ms)\n"
        << "memory while reading it: " << peak - before << " KB above the " << before
        << " KB before (peak " << peak << " KB); 3 x its text decoded = " << 3 * decodedKb
        << " KB\n";
    return 0;
}
