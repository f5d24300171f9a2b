// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/html/HtmlDocumentReader.h"

#include "documents/support/DocumentBudget.h"
#include "documents/support/DocumentFileOpener.h"
#include "documents/support/HtmlElementRules.h"
#include "documents/support/ParagraphBuilder.h"
#include "documents/support/ReadFailure.h"

#include <QByteArray>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kind = u"una pagina web"_s;

// A page is parsed whole into a tree many times its size: a saved page is a few megabytes at
// most, and one of more is refused rather than allowed to take gigabytes.
constexpr qint64 maxPageBytes = 16 << 20;

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QString nameOf(const xmlNode* node)
{
    return fromXml(node->name).toLower();
}

HtmlElementRules::Attribute attributesOf(const xmlNode* node)
{
    return [node](QStringView name) {
        const QByteArray key = name.toUtf8();
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            if (qstricmp(reinterpret_cast<const char*>(attribute->name), key.constData()) != 0)
                continue;
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            QString text = value ? fromXml(value) : u""_s;
            xmlFree(value);
            return text;
        }
        return QString();
    };
}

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

const xmlNode* findFirst(const xmlNode* node, int depth, int maxDepth,
                         const std::function<bool(const xmlNode*)>& wanted)
{
    if (depth > maxDepth)
        return nullptr;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (wanted(child))
            return child;
        if (const xmlNode* found = findFirst(child->children, depth + 1, maxDepth, wanted))
            return found;
    }
    return nullptr;
}

class PageWalker
{
public:
    // keepHeaders: an article's own header holds its title, unlike the page's.
    PageWalker(const DocumentBudget& budget, ParagraphBuilder& text, bool keepHeaders)
        : budget_(budget), text_(text), keepHeaders_(keepHeaders)
    {}

    void walk(const xmlNode* node, int depth)
    {
        if (depth > budget_.limits().maxXmlDepth)
            throw ReadFailure{DocumentProblem::TooLarge, false};
        for (; node; node = node->next) {
            if ((++nodes_ & 0xfff) == 0)
                budget_.check();
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                text_.text(fromXml(node->content));
                continue;
            }
            if (node->type != XML_ELEMENT_NODE)
                continue; // comments, processing instructions
            const QString name = nameOf(node);
            const HtmlElementRules::Attribute attribute = attributesOf(node);
            if (HtmlElementRules::isSkipped(name, attribute, QStringView()) ||
                (HtmlElementRules::isPageBoilerplate(name, attribute) &&
                 !(keepHeaders_ && name == u"header"_s)))
                continue;
            if (HtmlElementRules::isBreak(name)) {
                text_.space();
                continue;
            }
            const bool block = HtmlElementRules::isBlock(name);
            const bool heading = HtmlElementRules::isHeading(name);
            if (block)
                text_.end(headings_ > 0);
            headings_ += heading ? 1 : 0;
            walk(node->children, depth + 1);
            if (block)
                text_.end(headings_ > 0);
            headings_ -= heading ? 1 : 0;
        }
    }

private:
    const DocumentBudget& budget_;
    ParagraphBuilder& text_;
    bool keepHeaders_;
    int headings_ = 0;
    int nodes_ = 0;
};

DocumentText readPage(QIODevice& device, const DocumentBudget& budget)
{
    const DocumentLimits& limits = budget.limits();
    if (device.size() > limits.maxFileBytes)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    const QByteArray page = device.read(limits.maxFileBytes + 1);
    if (page.size() > limits.maxFileBytes)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    if (page.size() > maxPageBytes)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    if (page.isEmpty())
        throw ReadFailure{DocumentProblem::Damaged, false};
    const QByteArray encoding = characterSet(page);
    // No network, no error output, recovery from the mistakes real pages are full of; libxml2
    // keeps its own limit on nesting.
    const int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(htmlNewParserCtxt(),
                                                                          &htmlFreeParserCtxt);
    if (!parser)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlCtxtReadMemory(parser.get(), page.constData(), int(page.size()), nullptr,
                           encoding.constData(), options),
        &xmlFreeDoc);
    if (!document)
        throw ReadFailure{DocumentProblem::Damaged, false};
    // The parser gives up on a page nested deeper than its own limit, leaving it half read.
    if (parser->disableSAX != 0)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root)
        throw ReadFailure{DocumentProblem::NoText, false};
    budget.check();
    // The article, when the page marks it, holds the story without the site around it.
    const xmlNode* article = findFirst(root, 0, limits.maxXmlDepth, [](const xmlNode* node) {
        const QString name = nameOf(node);
        return name == u"article"_s || name == u"main"_s ||
               attributesOf(node)(u"role") == u"main"_s;
    });
    const xmlNode* body = findFirst(root, 0, limits.maxXmlDepth,
                                    [](const xmlNode* node) { return nameOf(node) == u"body"_s; });
    const xmlNode* start = article ? article : body ? body : root;
    ParagraphBuilder text(limits.maxTextCharacters);
    PageWalker walker(budget, text, article != nullptr);
    walker.walk(start->children, 0);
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
