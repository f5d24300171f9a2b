// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/HtmlTreeReader.h"

#include "documents/support/HtmlElementRules.h"
#include "documents/support/LibXmlSetup.h"
#include "documents/support/ReadFailure.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Parses forgiving HTML into a libxml2 tree, picks the element that holds the text and feeds its
// contents to a ParagraphBuilder. read() owns the parser and the tree, findFirst() chooses the
// starting element, and PageWalker goes down from there, asking HtmlElementRules about each
// element and the budget for time and cancellation. The helpers above the walker turn libxml2's
// strings into Qt ones. Text after the last block stays open in the builder until its end() or
// take() is called.
QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// Lower case here lets the callers compare names with plain ==.
QString nameOf(const xmlNode* node)
{
    return fromXml(node->name).toLower();
}

// The returned function holds the bare node pointer, so it may be used only while the document is
// alive. It gives a null string for an absent attribute and a non-null one for an attribute that
// is there without a value; the test for "hidden" depends on that difference.
HtmlElementRules::Attribute attributesOf(const xmlNode* node)
{
    return [node](QStringView name) {
        const QByteArray key = name.toUtf8();
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            if (qstricmp(reinterpret_cast<const char*>(attribute->name), key.constData()) != 0)
                continue;
            // libxml2 allocates this string for the caller, so it is copied into a QString and
            // then freed.
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            QString text = value ? fromXml(value) : u""_s;
            xmlFree(value);
            return text;
        }
        return QString();
    };
}

// Searches depth first, in document order, over node, its following siblings and their
// descendants: a match nested inside an earlier sibling wins over a later sibling. Past maxDepth
// it gives up on that branch without throwing.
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

// Walks the tree once, passing text to the builder and closing paragraphs at block boundaries.
// headings_ and nodes_ carry over through the recursion, so they describe the whole walk and not
// one level.
class PageWalker
{
public:
    // keepHeaders: an article's own header holds its title, unlike the page's.
    PageWalker(const DocumentBudget& budget, ParagraphBuilder& text, HtmlTreeReader::Kind kind,
               bool keepHeaders)
        : budget_(budget), text_(text), page_(kind == HtmlTreeReader::Kind::Page),
          keepHeaders_(keepHeaders)
    {}

    // Siblings are handled by the loop and only children by recursion, so the stack grows with
    // nesting and not with the number of elements. The depth limit therefore bounds the stack.
    void walk(const xmlNode* node, int depth)
    {
        if (depth > budget_.limits().maxXmlDepth)
            throw ReadFailure{DocumentProblem::TooLarge, false};
        for (; node; node = node->next) {
            // True once every 4096 nodes, which keeps the clock and the cancel flag from being
            // read for each one.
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
            // Leaving here also leaves out everything below the element. Inside an article a
            // header gets past the page rules, but isSkipped() can still drop it.
            if (HtmlElementRules::isSkipped(name, attribute,
                                            page_ ? QString() : attribute(u"epub:type")) ||
                (page_ && HtmlElementRules::isPageBoilerplate(name, attribute) &&
                 !(keepHeaders_ && name == u"header"_s)))
                continue;
            if (HtmlElementRules::isBreak(name)) {
                text_.space();
                continue;
            }
            const bool block = HtmlElementRules::isBlock(name);
            const bool heading = HtmlElementRules::isHeading(name);
            // Closes the text gathered before this block, with the heading state of what surrounds
            // it. In <div>Intro<h2>Title</h2>Text</div>, "Intro" is closed here as plain text
            // before the count goes up, "Title" is closed below while it is 1, and "Text" is plain
            // again.
            if (block)
                text_.end(headings_ > 0);
            // A count and not a flag, so that a block inside a heading, such as a div in an h1,
            // still gives heading text and its end does not clear the state of the outer one.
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
    bool page_;
    bool keepHeaders_;
    int headings_ = 0;
    int nodes_ = 0;
};

} // namespace

void HtmlTreeReader::read(const QByteArray& markup, const QByteArray& encoding, Kind kind,
                          const DocumentBudget& budget, ParagraphBuilder& text)
{
    const DocumentLimits& limits = budget.limits();
    // The parser takes the length as an int, so a larger size must be refused before the cast
    // below.
    if (markup.isEmpty() || markup.size() > std::numeric_limits<int>::max())
        throw ReadFailure{DocumentProblem::Damaged, false};
    LibXmlSetup::ensure();
    // No network, no error output, recovery from the mistakes real pages are full of; libxml2
    // keeps its own limit on nesting.
    const int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(htmlNewParserCtxt(),
                                                                          &htmlFreeParserCtxt);
    if (!parser)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    // The tree belongs to the caller and is not freed with the parser context, hence its own
    // deleter.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlCtxtReadMemory(parser.get(), markup.constData(), int(markup.size()), nullptr,
                           encoding.constData(), options),
        &xmlFreeDoc);
    if (!document)
        throw ReadFailure{DocumentProblem::Damaged, false};
    // The parser gives up on a page nested deeper than its own limit, leaving it half read.
    if (parser->disableSAX != 0)
        throw ReadFailure{DocumentProblem::TooLarge, false};
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root)
        return; // nothing but comments or blanks: no text, which the reader says if it is all

    // Parsing runs without a check in between, so the time it took is judged before the walk
    // begins.
    budget.check();
    // The article, when the page marks it, holds the story without the site around it.
    const xmlNode* article = kind == HtmlTreeReader::Kind::Chapter
                                 ? nullptr
                                 : findFirst(root, 0, limits.maxXmlDepth, [](const xmlNode* node) {
                                       const QString name = nameOf(node);
                                       return name == u"article"_s || name == u"main"_s ||
                                              attributesOf(node)(u"role") == u"main"_s;
                                   });
    const xmlNode* body = findFirst(root, 0, limits.maxXmlDepth,
                                    [](const xmlNode* node) { return nameOf(node) == u"body"_s; });
    // The walk starts at the children, so this element's own class, role or name is never tested
    // by the skipping rules.
    const xmlNode* start = article ? article : body ? body : root;
    PageWalker walker(budget, text, kind, article != nullptr);
    walker.walk(start->children, 0);
}
