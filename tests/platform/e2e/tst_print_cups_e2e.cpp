// SPDX-License-Identifier: GPL-3.0-or-later
// The guide printed on a real CUPS default printer: a private print server of the test's own
// (its own configuration, socket and spool in a temporary folder), first without printers,
// then with a PostScript printer that prints into a file. The file, turned back into PDF by
// Ghostscript, shows the justified lines between the 13 mm margins of an A4 page.
#include "core/text/JustifiedPrint.h"
#include "platform/qt/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so 36.85 points are 13 mm. It turns the coordinates
// of pdftotext into millimetres.
constexpr double MillimetresPerPoint = 25.4 / 72.0;

const QStringList NeededPrograms{u"cupsd"_s, u"lpadmin"_s,   u"lpstat"_s,
                                 u"gs"_s,    u"pdftotext"_s, u"pdfinfo"_s};

// Looks in these folders instead of PATH, because cupsd and lpadmin usually live in an sbin folder
// that PATH may lack. The result is empty when the program is in none of them.
QString findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name,
                                          {u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s});
}

// Runs a program to its end; its output, or an empty string when it failed.
QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(findProgram(program), arguments);
    const bool finished = process.waitForFinished(60000);
    // Success means ending within 60 seconds, without a crash and with exit code 0. Callers that
    // depend on it pass ok and check that, not the text.
    const bool succeeded =
        finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = succeeded;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // The count written is compared with the UTF-8 size in bytes, which is larger than the number
    // of characters when the text has accented letters.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

class CupsPrintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs the slots in the order they are declared. This one needs a server without
    // printers, so it must stay ahead of the test that adds one.
    void withoutADefaultPrinterSetUpFailsWith484();
    void theGuideIsPrintedOnTheDefaultPrinter();

private:
    void startServer();
    bool serverAnswers() const;
    bool queueIsEmpty() const;

    // Declared before the process, so the folder is removed only after the process object is gone.
    std::unique_ptr<QTemporaryDir> m_root;
    QProcess m_cupsd;
    QString m_output;
};

void CupsPrintTest::initTestCase()
{
    // A skip here skips the test functions too, so a machine without these programs reports no
    // failures.
    for (const QString& program : NeededPrograms) {
        if (findProgram(program).isEmpty())
            QSKIP(qPrintable(program + u" is not installed (packages cups, ghostscript, "
                                       u"poppler-utils)"_s));
    }
    if (geteuid() != 0)
        QSKIP("a private print server runs its filters as the user lp, which needs root");
    startServer();
}

// The server's own folders, readable by the filters it runs as lp; the printer's output
// folder writable by them.
void CupsPrintTest::startServer()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QString root = m_root->path();
    // Read and enter for everyone, write for the owner only. QTemporaryDir creates its folder for
    // the owner alone, and the filters running as lp could not get in.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther;
    QFile::setPermissions(root, open);
    for (const QString& folder :
         {u"etc"_s, u"spool"_s, u"tmp"_s, u"state"_s, u"cache"_s, u"log"_s, u"out"_s, u"home"_s}) {
        QVERIFY(QDir(root).mkpath(folder));
        QVERIFY(QFile::setPermissions(root + u'/' + folder, open));
    }
    // The filters also need to write: temporary files in tmp and the printed page in out.
    const auto everyone = open | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QFile::setPermissions(root + u"/out"_s, everyone);
    QFile::setPermissions(root + u"/tmp"_s, everyone);
    m_output = root + u"/out/stampa.ps"_s;

    // One arg() call fills every %1, so all the server's folders land under the temporary root.
    // FileDevice Yes is what lets a printer have a file as its device, which the printing test
    // relies on.
    const QString files = u"ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                          u"StateDir %1/state\nCacheDir %1/cache\nAccessLog %1/log/access_log\n"
                          u"ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nFileDevice Yes\n"
                          u"User lp\nGroup lp\nSystemGroup root\n"_s.arg(root);
    // The server listens on a socket file only, so it takes no network port and does not collide
    // with a print server already running. Without authentication, lpadmin works with no password
    // prompt.
    const QString server = u"Listen %1/cups.sock\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                           u"DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                           u"</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                           u"  </Limit>\n</Policy>\n"_s.arg(root);
    QVERIFY(writeFile(root + u"/etc/cups-files.conf"_s, files));
    QVERIFY(writeFile(root + u"/etc/cupsd.conf"_s, server));

    // Everything in this process that prints asks this server, and no personal defaults.
    qputenv("CUPS_SERVER", QFile::encodeName(root + u"/cups.sock"_s));
    // An empty home has no personal print options that could name a default printer.
    qputenv("HOME", QFile::encodeName(root + u"/home"_s));
    // These two variables can name a default printer as well, which would spoil the test that
    // expects none.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    // With -f the server stays in the foreground, so m_cupsd is the server itself and can be
    // stopped at the end.
    m_cupsd.start(findProgram(u"cupsd"_s), {u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s,
                                            root + u"/etc/cups-files.conf"_s});
    QVERIFY(m_cupsd.waitForStarted());
    // A started process does not yet answer on its socket, so lpstat is asked again and again for
    // up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 20000);
}

bool CupsPrintTest::serverAnswers() const
{
    bool ok = false;
    const QString answer = run(u"lpstat"_s, {u"-r"_s}, &ok);
    // A stopped server is reported as "is not running", which does not contain these words.
    return ok && answer.contains(u"is running"_s);
}

bool CupsPrintTest::queueIsEmpty() const
{
    bool ok = false;
    const QString jobs = run(u"lpstat"_s, {u"-o"_s}, &ok);
    // A failed lpstat counts as a queue that is not empty, so the waiting goes on instead of
    // ending too early.
    return ok && jobs.trimmed().isEmpty();
}

void CupsPrintTest::cleanupTestCase()
{
    // After a skip the server was never started, and there is nothing to stop.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        m_cupsd.waitForFinished();
    }
}

void CupsPrintTest::withoutADefaultPrinterSetUpFailsWith484()
{
    const auto printer = QtPrintSurface::forDefaultPrinter();
    QCOMPARE(printer->setUp(), QtPrintSurface::NoPrinterError);
}

void CupsPrintTest::theGuideIsPrintedOnTheDefaultPrinter()
{
    bool ok = false;
    // After -p, the option -E enables the printer and makes it accept jobs. Its device is the file
    // m_output, so the PostScript sent to it can be examined.
    run(u"lpadmin"_s,
        {u"-p"_s, u"Favolino-Prova"_s, u"-E"_s, u"-v"_s, u"file://"_s + m_output, u"-m"_s,
         u"drv:///sample.drv/generic.ppd"_s},
        &ok);
    QVERIFY(ok);
    run(u"lpadmin"_s, {u"-d"_s, u"Favolino-Prova"_s}, &ok);
    QVERIFY(ok);

    // A new surface is made, now that a default printer exists.
    const auto printer = QtPrintSurface::forDefaultPrinter();
    QCOMPARE(printer->setUp(), 0);
    QString text;
    // Each round gives a long paragraph that must wrap and be justified, a short line and an empty
    // one.
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
        text += u"C'era una volta un piccolo drago verde che non sapeva sputare il fuoco: ogni "
                u"mattina provava e riprovava, ma dalla sua bocca uscivano soltanto bolle di "
                u"sapone colorate, che volavano tra gli alberi del bosco.\r\nFine\r\n\r\n"_s;
    }
    StampaABlocchetto(text, *printer);
    QCOMPARE(printer->endDoc(), 0);

    // endDoc() hands the job over, but the server filters and writes it in its own time. The file
    // is examined only once no job is left.
    QTRY_VERIFY_WITH_TIMEOUT(queueIsEmpty(), 60000);
    QVERIFY2(QFileInfo(m_output).size() > 0, "the printer wrote nothing");

    const QString pdf = m_root->filePath(u"ristampa.pdf"_s);
    run(u"gs"_s,
        {u"-q"_s, u"-dNOPAUSE"_s, u"-dBATCH"_s, u"-dSAFER"_s, u"-sDEVICE=pdfwrite"_s,
         u"-sOutputFile="_s + pdf, m_output},
        &ok);
    QVERIFY(ok);
    const QString info = run(u"pdfinfo"_s, {pdf});
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));

    // The glyphs' names do not survive PostScript, their places do.
    static const QRegularExpression box(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)")re"_s);
    // Both start at the wrong extreme, so the first word found replaces them: 1000 mm is far
    // beyond the page.
    double left = 1000.0;
    double right = 0.0;
    int words = 0;
    for (const auto& match : box.globalMatch(run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}))) {
        // The first capture is a word's left edge and the third its right edge, in points. Over
        // all the words, the smallest and the largest give the edges of the printed block.
        left = std::min(left, match.captured(1).toDouble() * MillimetresPerPoint);
        right = std::max(right, match.captured(3).toDouble() * MillimetresPerPoint);
        ++words;
    }
    // The text has 108 words, 36 in each round. A minimum keeps the edges from being judged on a
    // nearly empty page.
    QVERIFY(words > 60);
    QVERIFY2(std::abs(left - 13.0) < 0.3, qPrintable(u"left edge at %1 mm"_s.arg(left)));
    // An A4 page is 210 mm wide, so a 13 mm margin puts the right edge at 197. Lines reach it only
    // when they are justified, which makes this the check of the justification.
    QVERIFY2(std::abs(right - 197.0) < 0.3, qPrintable(u"right edge at %1 mm"_s.arg(right)));
}

// Printing through Qt needs fonts and a GUI application object, so the variant without a GUI would
// not do.
QTEST_MAIN(CupsPrintTest)
#include "tst_print_cups_e2e.moc"
