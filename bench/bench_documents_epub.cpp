// SPDX-License-Identifier: GPL-3.0-or-later
// What a book costs over its text: "Piccoli eroi" repeated to about 1 MB of text, made into an
// EPUB by pandoc, is read to its speech script, and so is the same text as a .txt file. Each is
// measured in a process of its own (this program started again), so that its peak memory
// (VmHWM) is its own: the time from the file to the speech script, and the peak.
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"
#include "documents/epub/EpubDocumentReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QString peakMemory()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return u"?"_s;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).simplified());
    return u"?"_s;
}

// One measure: the file at path read and scripted as the reading does it.
int measure(const QString& kind, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QString text;
    if (kind == u"epub"_s) {
        const DocumentReadResult result = EpubDocumentReader().read(path, DocumentLimits{}, {});
        if (!result.ok()) {
            std::printf("%s\n", qPrintable(result.message));
            return 1;
        }
        text = result.text.toReadingText();
    } else {
        text = ReadTextFile(path).value_or(QString());
    }
    const qint64 readMs = clock.elapsed();
    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, text, u".\r\n"_s);
    std::printf("%-5s %8lld characters  read %5lld ms  read+script %5lld ms  %6lld sentences  "
                "peak memory %s\n",
                qPrintable(kind), static_cast<long long>(text.size()),
                static_cast<long long>(readMs), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(script.SpeechScript.size()), qPrintable(peakMemory()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments[1] == u"--measure"_s)
        return measure(arguments[2], arguments[3]);

    const std::optional<QString> story =
        ReadTextFile(QStringLiteral(FAVOLINO_TESTDATA_DIR) +
                     u"/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s);
    if (!story)
        return 1;
    QTemporaryDir folder;
    // The same text both ways: its blank-line-separated paragraphs, repeated to about 1 MB.
    QString text;
    QString page = u"<html><head><meta charset=\"utf-8\"></head><body>\n"_s;
    for (int copy = 0; text.size() < 1000 * 1000; ++copy) {
        page += u"<h1>Copia %1</h1>\n"_s.arg(copy + 1);
        text += u"Copia %1\n\n"_s.arg(copy + 1);
        for (const QString& block : story->split(QRegularExpression(u"(\r?\n){2,}"_s))) {
            const QString paragraph = block.simplified();
            if (paragraph.isEmpty())
                continue;
            page += u"<p>"_s + paragraph.toHtmlEscaped() + u"</p>\n"_s;
            text += paragraph + u"\n\n"_s;
        }
    }
    page += u"</body></html>\n"_s;
    const QString txtPath = folder.filePath(u"libro.txt"_s);
    const QString htmlPath = folder.filePath(u"libro.html"_s);
    const QString epubPath = folder.filePath(u"libro.epub"_s);
    QFile txt(txtPath);
    QFile html(htmlPath);
    if (!txt.open(QIODevice::WriteOnly) || !html.open(QIODevice::WriteOnly))
        return 1;
    txt.write(text.toUtf8());
    html.write(page.toUtf8());
    txt.close();
    html.close();
    QProcess pandoc;
    pandoc.start(u"pandoc"_s, {u"-f"_s, u"html"_s, u"-t"_s, u"epub3"_s, u"--metadata"_s,
                               u"title=Piccoli eroi"_s, u"-o"_s, epubPath, htmlPath});
    if (!pandoc.waitForFinished(120000) || pandoc.exitCode() != 0) {
        std::printf("pandoc could not make the book\n");
        return 1;
    }
    std::printf("text %lld characters (%lld bytes as .txt), book %lld bytes as .epub\n",
                static_cast<long long>(text.size()), static_cast<long long>(QFile(txtPath).size()),
                static_cast<long long>(QFile(epubPath).size()));
    std::fflush(stdout);
    for (const auto& [kind, path] :
         {std::pair{u"txt"_s, txtPath}, std::pair{u"epub"_s, epubPath}}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {u"--measure"_s, kind, path});
        if (!run.waitForFinished(120000) || run.exitCode() != 0)
            return 1;
    }
    return 0;
}
