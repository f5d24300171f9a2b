// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/HtmlElementRules.h"

#include "documents/support/LibXmlSetup.h"

#include <QStringList>

#include <libxml/HTMLparser.h>

using namespace Qt::StringLiterals;

namespace {

// Decides from an element's name and attributes how it is read, by comparing them with fixed word
// lists and keeping no state. The tests are independent, and the caller chooses their order: an
// element that is both skipped and a block, such as one with role "doc-footnote" on a div, is
// silent only if isSkipped() is asked first. Attributes come through a callback, so the same rules
// serve different parsers. namedCharacter() stands apart and looks names up in libxml2's HTML
// entity table.
bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (QStringView candidate : names)
        if (name.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Matches whole words of a blank-separated list: "note big" contains the token "note", while
// "notebook" does not.
bool hasToken(QStringView list, std::initializer_list<QStringView> tokens)
{
    for (QStringView token : list.split(u' ', Qt::SkipEmptyParts))
        if (isOneOf(token, tokens))
            return true;
    return false;
}

} // namespace

bool HtmlElementRules::isHeading(QStringView name)
{
    return isOneOf(name, {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"});
}

// Headings must count as blocks, because PageWalker closes paragraphs only around blocks;
// otherwise a title would run into the text after it. Table cells and list items are here too, so
// each is read as its own paragraph.
bool HtmlElementRules::isBlock(QStringView name)
{
    return isHeading(name) ||
           isOneOf(name,
                   {u"p",        u"div",    u"li",      u"blockquote", u"section", u"article",
                    u"main",     u"pre",    u"dd",      u"dt",         u"td",      u"th",
                    u"tr",       u"table",  u"ul",      u"ol",         u"dl",      u"figcaption",
                    u"caption",  u"hr",     u"body",    u"address",    u"center",  u"header",
                    u"footer",   u"hgroup", u"details", u"summary",    u"figure",  u"legend",
                    u"fieldset", u"option"});
}

bool HtmlElementRules::isBreak(QStringView name)
{
    return isOneOf(name, {u"br", u"wbr"});
}

// Goes from the name to epub:type, role, class and finally the hidden marks, returning at the
// first match, so attributes are fetched only when the earlier tests have not settled it.
bool HtmlElementRules::isSkipped(QStringView name, const Attribute& attribute, QStringView epubType)
{
    if (isOneOf(name, {u"head", u"script", u"style", u"noscript", u"template", u"nav", u"aside",
                       u"svg", u"math", u"img", u"object", u"embed", u"iframe", u"canvas", u"audio",
                       u"video", u"map", u"rt", u"rp"}))
        return true;
    // Notes are left out where they stand (the note's number in the text, the note itself):
    // read in the middle of a sentence, they would break the story.
    if (hasToken(epubType,
                 {u"footnote", u"footnotes", u"endnote", u"endnotes", u"noteref", u"rearnote",
                  u"rearnotes", u"note", u"toc", u"landmarks", u"page-list", u"pagebreak"}))
        return true;
    const QString role = attribute(u"role");
    if (hasToken(role, {u"doc-noteref", u"doc-footnote", u"doc-endnote", u"doc-endnotes",
                        u"doc-toc", u"doc-pagelist", u"doc-pagebreak", u"navigation"}))
        return true;
    const QString classes = attribute(u"class");
    if (hasToken(classes, {u"footnote-ref", u"footnotes", u"footnote", u"endnotes", u"noteref"}))
        return true;
    // A null string means the attribute is absent, so hidden counts whatever its value is, while
    // aria-hidden counts only when it is exactly "true".
    return !attribute(u"hidden").isNull() || attribute(u"aria-hidden") == u"true"_s;
}

bool HtmlElementRules::isPageBoilerplate(QStringView name, const Attribute& attribute)
{
    if (isOneOf(name, {u"header", u"footer", u"form", u"button", u"select", u"textarea", u"input",
                       u"label", u"dialog", u"menu"}))
        return true;
    if (hasToken(attribute(u"role"), {u"banner", u"contentinfo", u"complementary", u"search",
                                      u"menu", u"menubar", u"dialog", u"alert"}))
        return true;
    // Class and id words that sites give their menus, sidebars and comment threads.
    static const QStringList words = {u"comment"_s, u"sidebar"_s, u"menu"_s,       u"cookie"_s,
                                      u"share"_s,   u"social"_s,  u"breadcrumb"_s, u"related"_s,
                                      u"advert"_s,  u"navbar"_s,  u"widget"_s,     u"promo"_s};
    // Joined with a blank so that the last class and the id stay separate tokens. Unlike
    // hasToken(), the words are looked for inside each token: "comment-list" and "SubMenu" both
    // match.
    const QString names = attribute(u"class") + u' ' + attribute(u"id");
    for (QStringView token : QStringView(names).split(u' ', Qt::SkipEmptyParts))
        for (const QString& word : words)
            if (token.contains(word, Qt::CaseInsensitive))
                return true;
    return false;
}

// The lookup is case-sensitive, as entity names are: "egrave" gives U+00E8 and "Egrave" gives
// U+00C8.
QString HtmlElementRules::namedCharacter(QStringView name)
{
    LibXmlSetup::ensure();
    // Kept in a variable because the lookup reads its bytes through a bare pointer.
    const QByteArray key = name.toUtf8();
    const htmlEntityDesc* entity =
        htmlEntityLookup(reinterpret_cast<const xmlChar*>(key.constData()));
    if (!entity)
        return {};
    const char32_t value = entity->value;
    return QString::fromUcs4(&value, 1);
}
