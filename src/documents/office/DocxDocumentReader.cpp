// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/office/DocxDocumentReader.h"

#include "documents/support/DocumentFileOpener.h"
#include "documents/support/ParagraphBuilder.h"
#include "documents/support/ReadFailure.h"
#include "documents/support/SafeXmlReader.h"
#include "documents/support/ZipArchive.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kind = u"un documento Word"_s;

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (QStringView candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// An attribute of a Word element, in Word's namespace (whichever prefix the file gives it).
QString wordAttribute(const QXmlStreamReader& xml, QLatin1StringView name)
{
    return xml.attributes().value(xml.namespaceUri().toString(), name).toString();
}

// An outline level that puts a paragraph in the document's outline (0 to 8; 9 is body text).
bool isOutlineLevel(const QString& value)
{
    bool ok = false;
    const int level = value.toInt(&ok);
    return ok && level >= 0 && level < 9;
}

// Word's own heading styles, whatever language Word was in: their ids ("Heading1", "Titolo1",
// "Title") and names ("heading 1", "Title").
bool isHeadingStyleName(const QString& name)
{
    static const QRegularExpression heading(u"^(heading|titolo|title)\\s*[1-9]?$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return heading.match(name).hasMatch();
}

// The paragraph styles that are headings, with those based on one.
QSet<QString> headingStyles(ZipArchive& zip, const DocumentBudget& budget)
{
    QSet<QString> headings;
    const QString name = u"word/styles.xml"_s;
    if (!zip.contains(name))
        return headings;
    QHash<QString, QString> basedOn;
    SafeXmlReader reader(zip.read(name), budget);
    QString style;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (!xml.isStartElement())
            continue;
        const QStringView element = xml.name();
        const QString value = wordAttribute(xml, "val"_L1);
        if (element == u"style") {
            style = wordAttribute(xml, "styleId"_L1);
            if (isHeadingStyleName(style))
                headings.insert(style);
        } else if (element == u"name" && isHeadingStyleName(value)) {
            headings.insert(style);
        } else if (element == u"outlineLvl" && isOutlineLevel(value)) {
            headings.insert(style);
        } else if (element == u"basedOn") {
            basedOn.insert(style, value);
        }
    }
    // A style based on a heading is one; the chain is followed a bounded number of steps.
    for (auto it = basedOn.cbegin(); it != basedOn.cend(); ++it) {
        QString parent = it.value();
        for (int step = 0; step < 16 && !parent.isEmpty(); ++step) {
            if (headings.contains(parent)) {
                headings.insert(it.key());
                break;
            }
            parent = basedOn.value(parent);
        }
    }
    return headings;
}

DocumentText readBody(ZipArchive& zip, const DocumentBudget& budget)
{
    const QSet<QString> headings = headingStyles(zip, budget);
    ParagraphBuilder text(budget.limits().maxTextCharacters);
    SafeXmlReader reader(zip.read(u"word/document.xml"_s), budget);
    bool heading = false;
    bool inRun = false;
    bool inText = false;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            // Deleted text, field codes, notes' marks, drawings and text boxes (and the copies
            // of them kept for older programs) are not read.
            if (isOneOf(name, {u"del", u"moveFrom", u"delText", u"instrText", u"rPr", u"drawing",
                               u"pict", u"object", u"Fallback", u"footnoteReference",
                               u"endnoteReference", u"commentReference", u"sectPr"})) {
                reader.skipElement();
            } else if (name == u"p") {
                text.end(heading);
                heading = false;
            } else if (name == u"pStyle") {
                // A heading style may be used without being defined in the styles.
                const QString style = wordAttribute(xml, "val"_L1);
                heading = heading || headings.contains(style) || isHeadingStyleName(style);
            } else if (name == u"outlineLvl") {
                heading = heading || isOutlineLevel(wordAttribute(xml, "val"_L1));
            } else if (name == u"r") {
                inRun = true;
            } else if (name == u"t") {
                inText = inRun;
            } else if (inRun && isOneOf(name, {u"tab", u"br", u"cr", u"ptab"})) {
                text.space();
            } else if (inRun && name == u"noBreakHyphen") {
                text.text(u"-");
            }
        } else if (xml.isEndElement()) {
            const QStringView name = xml.name();
            if (name == u"p") {
                text.end(heading);
                heading = false;
            } else if (name == u"r") {
                inRun = false;
            } else if (name == u"t") {
                inText = false;
            }
        } else if (xml.isCharacters() && inText) {
            text.text(xml.text());
        }
    }
    return text.take();
}

// A Word file that is no zip but an OLE compound file: a .docx saved with a password (Word
// wraps it in an encrypted package) or a Word 97-2003 .doc under the wrong name.
DocumentProblem compoundFileProblem(QIODevice& device)
{
    const QByteArray head = device.peek(64 * 1024);
    if (!head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return DocumentProblem::None;
    const QString stream = u"EncryptionInfo"_s;
    const QByteArray utf16(reinterpret_cast<const char*>(stream.utf16()), stream.size() * 2);
    return head.contains(utf16) ? DocumentProblem::Encrypted : DocumentProblem::Unsupported;
}

} // namespace

DocumentReadResult DocxDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                            const DocumentProgress& progress) const
{
    return DocumentFileOpener::read(path, limits, kind,
                                    [&](QIODevice& device, const QString& fileName) {
                                        return readDevice(device, fileName, limits, progress);
                                    });
}

DocumentReadResult DocxDocumentReader::readDevice(QIODevice& device, const QString& fileName,
                                                  const DocumentLimits& limits,
                                                  const DocumentProgress& progress) const
{
    return DocumentFileOpener::guard(fileName, kind, [&] {
        const DocumentProblem wrapped = compoundFileProblem(device);
        if (wrapped != DocumentProblem::None)
            throw ReadFailure{wrapped, false};
        const DocumentBudget budget(limits, progress);
        ZipArchive zip(device, budget);
        return readBody(zip, budget);
    });
}
