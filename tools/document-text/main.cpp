// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the text the document readers take from each file named on the command line, one
// paragraph a line, headings marked "# "; or the message a reader gives for a file it refuses
// (and then exits with 1). The reader is chosen by the file's extension.
//
//   favolino-document-text [--sentences] file.epub|.docx|.odt|.html|.htm...
//
// --sentences prints the sentences the reading cuts from the text instead, one a line.
#include "core/reading/SpeechScriptBuilder.h"
#include "documents/epub/EpubDocumentReader.h"
#include "documents/html/HtmlDocumentReader.h"
#include "documents/office/DocxDocumentReader.h"
#include "documents/office/OdtDocumentReader.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<DocumentReader> readerFor(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"epub"_s)
        return std::make_unique<EpubDocumentReader>();
    if (extension == u"docx"_s)
        return std::make_unique<DocxDocumentReader>();
    if (extension == u"odt"_s)
        return std::make_unique<OdtDocumentReader>();
    if (extension == u"html"_s || extension == u"htm"_s || extension == u"xhtml"_s)
        return std::make_unique<HtmlDocumentReader>();
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList paths = application.arguments().mid(1);
    const bool sentences = paths.removeAll(u"--sentences"_s) > 0;
    if (paths.isEmpty()) {
        std::fprintf(stderr, "uso: favolino-document-text [--sentences] file...\n");
        return 2;
    }
    int status = 0;
    for (const QString& path : paths) {
        const std::unique_ptr<DocumentReader> reader = readerFor(path);
        if (!reader) {
            std::fprintf(stderr, "%s: nessun lettore per questo tipo di file\n", qPrintable(path));
            status = 1;
            continue;
        }
        const DocumentReadResult result = reader->read(path, DocumentLimits{}, {});
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(result.message));
            status = 1;
            continue;
        }
        if (sentences) {
            StringTokenizer tokenizer;
            for (const QString& sentence :
                 SplitSentences(tokenizer, result.text.toReadingText(), u".\r\n"_s))
                if (!sentence.trimmed().isEmpty())
                    std::printf("%s\n", qPrintable(sentence.trimmed()));
            continue;
        }
        for (const DocumentParagraph& paragraph : result.text.paragraphs)
            std::printf("%s%s\n", paragraph.heading ? "# " : "", qPrintable(paragraph.text));
    }
    return status;
}
