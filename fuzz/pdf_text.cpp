// SPDX-License-Identifier: GPL-3.0-or-later
// The text assembly of the PDF reader (words at places made into lines, columns, paragraphs and
// headings; running headers dropped; hyphenated words joined) and the telling of a file's kind,
// fed with any input. The input is read as the words of pages, one a line:
//   P <width> <height>                      a new page
//   W <x> <y> <width> <height> <0|1> <text> a word, 1 when a space follows it
// Anything else is ignored; the whole input is also sniffed as a file's first bytes. (Poppler's
// own PDF parser is not ours and is fuzzed by its authors.)
// Promises: no crash or hang; every paragraph is one line of trimmed text; no word is made up
// (each paragraph's letters come from the words given).

#include "FuzzCheck.h"
#include "documents/DocumentKind.h"
#include "documents/pdf/PdfTextAssembler.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DocumentKinds::of(u"storia.pdf"_s, bytes.left(DocumentKinds::HeadBytes));
    DocumentKinds::of(u"storia"_s, bytes.left(DocumentKinds::HeadBytes));

    QList<PdfPageWords> pages;
    qsizetype letters = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 3 && fields.at(0) == "P") {
            pages.append({fields.at(1).toDouble(), fields.at(2).toDouble(), {}});
        } else if (fields.size() >= 7 && fields.at(0) == "W" && !pages.isEmpty()) {
            PdfWord word;
            word.box = QRectF(fields.at(1).toDouble(), fields.at(2).toDouble(),
                              fields.at(3).toDouble(), fields.at(4).toDouble());
            word.spaceAfter = fields.at(5) == "1";
            word.text = QString::fromUtf8(fields.mid(6).join(' '));
            for (const QChar c : word.text)
                letters += c.isLetter() ? 1 : 0;
            pages.last().words.append(word);
        }
    }
    const DocumentText text = PdfTextAssembler::assemble(pages);
    qsizetype letterCount = 0;
    for (const DocumentParagraph& paragraph : text.paragraphs) {
        FUZZ_CHECK(!paragraph.text.isEmpty());
        FUZZ_CHECK(!paragraph.text.contains(u'\n'));
        FUZZ_CHECK(paragraph.text.trimmed() == paragraph.text);
        for (const QChar c : paragraph.text)
            letterCount += c.isLetter() ? 1 : 0;
    }
    // Ligatures become two or three letters; nothing else adds any.
    FUZZ_CHECK(letterCount <= 3 * letters);
    return 0;
}
