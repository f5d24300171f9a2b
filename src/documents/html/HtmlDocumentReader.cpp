// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/html/HtmlDocumentReader.h"

#include "documents/support/DocumentBudget.h"
#include "documents/support/DocumentFileOpener.h"
#include "documents/support/HtmlTreeReader.h"
#include "documents/support/ParagraphBuilder.h"
#include "documents/support/ReadFailure.h"

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

const QString kind = u"una pagina web"_s;

// A page is parsed whole into a tree many times its size: a saved page is a few megabytes at
// most, and one of more is refused rather than allowed to take gigabytes.
constexpr qint64 maxPageBytes = 16 << 20;

// The page's character set: a byte-order mark, else a charset declared in its first bytes
// (<meta charset> or http-equiv), else UTF-8 if the bytes are valid UTF-8, else Windows-1252
// (which also reads ISO-8859-1 pages right).
QByteArray characterSet(const QByteArray& page)
{
    if (page.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (page.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (page.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    static const QRegularExpression declared(
        u"<meta[^>]+charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(page.left(8 * 1024)));
    if (match.hasMatch()) {
        const QByteArray name = match.captured(1).toLatin1().toUpper();
        // A page that says Latin-1 is, in practice, Windows-1252 (as browsers read it).
        if (name == "ISO-8859-1" || name == "LATIN1" || name == "US-ASCII" || name == "ASCII")
            return "WINDOWS-1252";
        if (name == "UTF-8" || name == "UTF8" || name == "WINDOWS-1252" || name == "CP1252" ||
            name == "ISO-8859-15")
            return name == "UTF8" ? "UTF-8" : name == "CP1252" ? "WINDOWS-1252" : name;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(page); // decoding is lazy: the error shows once done
    return utf8.hasError() ? QByteArray("WINDOWS-1252") : QByteArray("UTF-8");
}

DocumentText readPage(QIODevice& device, const DocumentBudget& budget)
{
    const DocumentLimits& limits = budget.limits();
    const qint64 allowed = std::min(limits.maxFileBytes, maxPageBytes);
    if (device.size() > allowed)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    // Read a piece at a time: a device that does not know its size is not given a buffer of the
    // largest size allowed up front.
    QByteArray page;
    while (!device.atEnd()) {
        const QByteArray piece = device.read(64 * 1024);
        if (piece.isEmpty())
            break;
        if (page.size() + piece.size() > allowed)
            throw ReadFailure{DocumentProblem::TooLarge, false};
        page += piece;
    }
    if (page.isEmpty())
        throw ReadFailure{DocumentProblem::Damaged, false};
    const QByteArray encoding = characterSet(page);
    ParagraphBuilder text(limits.maxTextCharacters);
    HtmlTreeReader::read(page, encoding, HtmlTreeReader::Kind::Page, budget, text);
    return text.take();
}

} // namespace

DocumentReadResult HtmlDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                            const DocumentProgress& progress) const
{
    return DocumentFileOpener::read(path, limits, kind,
                                    [&](QIODevice& device, const QString& fileName) {
                                        return readDevice(device, fileName, limits, progress);
                                    });
}

DocumentReadResult HtmlDocumentReader::readDevice(QIODevice& device, const QString& fileName,
                                                  const DocumentLimits& limits,
                                                  const DocumentProgress& progress) const
{
    return DocumentFileOpener::guard(fileName, kind, [&] {
        const DocumentBudget budget(limits, progress);
        return readPage(device, budget);
    });
}
