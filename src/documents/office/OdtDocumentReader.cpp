// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/office/OdtDocumentReader.h"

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

const QString kind = u"un documento di testo OpenDocument (LibreOffice)"_s;
const QString textNamespace = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0"_s;
const QString styleNamespace = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0"_s;

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (QStringView candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// A paragraph style of a title or heading ("Title", "Heading 1", "Titolo 1"); spaces are
// written "_20_" in style names.
bool isHeadingStyle(QString style, const QHash<QString, QString>& parents)
{
    static const QRegularExpression heading(u"^(heading|titolo|title)(\\s*[1-9]?)$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    for (int step = 0; step < 16 && !style.isEmpty(); ++step) {
        if (heading.match(QString(style).replace(u"_20_"_s, u" "_s)).hasMatch())
            return true;
        style = parents.value(style);
    }
    return false;
}

DocumentText readContent(ZipArchive& zip, const DocumentBudget& budget)
{
    const QString manifest = u"META-INF/manifest.xml"_s;
    if (zip.contains(manifest) && zip.read(manifest).contains("encryption-data"))
        throw ReadFailure{DocumentProblem::Encrypted, false};

    ParagraphBuilder text(budget.limits().maxTextCharacters);
    SafeXmlReader reader(zip.read(u"content.xml"_s), budget);
    QHash<QString, QString> parents; // automatic style -> the style it is based on
    bool inBody = false;
    int paragraphs = 0; // text:p and text:h open around the text being read
    bool heading = false;
    while (reader.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader& xml = reader.xml();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"style" && xml.namespaceUri() == styleNamespace) {
                parents.insert(attributes.value(styleNamespace, "name"_L1).toString(),
                               attributes.value(styleNamespace, "parent-style-name"_L1).toString());
                continue;
            }
            if (name == u"text" && !inBody) {
                inBody = xml.namespaceUri() != textNamespace;
                continue;
            }
            if (!inBody)
                continue;
            if (isOneOf(name, {u"note", u"tracked-changes", u"annotation", u"sequence-decls",
                               u"variable-decls", u"user-field-decls", u"table-of-content",
                               u"alphabetical-index", u"illustration-index", u"table-index",
                               u"object-index", u"user-index", u"bibliography", u"frame", u"forms",
                               u"deletion", u"ruby-text"})) {
                reader.skipElement();
            } else if (xml.namespaceUri() != textNamespace) {
                continue;
            } else if (name == u"h" || name == u"p") {
                text.end(heading);
                ++paragraphs;
                heading = name == u"h" ||
                          isHeadingStyle(
                              attributes.value(textNamespace, "style-name"_L1).toString(), parents);
            } else if (isOneOf(name, {u"s", u"tab", u"line-break"})) {
                text.space();
            }
        } else if (xml.isEndElement()) {
            if (inBody && xml.namespaceUri() == textNamespace &&
                (xml.name() == u"h" || xml.name() == u"p")) {
                text.end(heading);
                heading = false;
                paragraphs = std::max(0, paragraphs - 1);
            }
        } else if (xml.isCharacters() && paragraphs > 0) {
            text.text(xml.text());
        }
    }
    return text.take();
}

} // namespace

DocumentReadResult OdtDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                           const DocumentProgress& progress) const
{
    return DocumentFileOpener::read(path, limits, kind,
                                    [&](QIODevice& device, const QString& fileName) {
                                        return readDevice(device, fileName, limits, progress);
                                    });
}

DocumentReadResult OdtDocumentReader::readDevice(QIODevice& device, const QString& fileName,
                                                 const DocumentLimits& limits,
                                                 const DocumentProgress& progress) const
{
    return DocumentFileOpener::guard(fileName, kind, [&] {
        const DocumentBudget budget(limits, progress);
        ZipArchive zip(device, budget);
        return readContent(zip, budget);
    });
}
