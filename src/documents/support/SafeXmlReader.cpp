// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/SafeXmlReader.h"

#include "documents/support/ReadFailure.h"

// Wraps QXmlStreamReader so that each token passes the budget, depth and declaration checks in
// next(). Callers may use xml() to look at the current token, but must advance only through next()
// or skipElement(): moving the inner reader directly would leave depth_ wrong and bypass the
// checks.
SafeXmlReader::SafeXmlReader(const QByteArray& data, const DocumentBudget& budget)
    : xml_(data), budget_(budget)
{
    xml_.setNamespaceProcessing(true);
}

QXmlStreamReader::TokenType SafeXmlReader::next()
{
    const QXmlStreamReader::TokenType token = xml_.readNext();
    if ((++tokens_ & 0xfff) == 0)
        budget_.check();
    switch (token) {
    case QXmlStreamReader::DTD:
        // A plain <!DOCTYPE html> (or XHTML's public one) is harmless; declarations are not.
        if (!xml_.entityDeclarations().isEmpty() || !xml_.notationDeclarations().isEmpty() ||
            xml_.text().contains(u'['))
            throw ReadFailure{DocumentProblem::Damaged, false, true};
        break;
    case QXmlStreamReader::StartElement:
        if (++depth_ > budget_.limits().maxXmlDepth)
            throw ReadFailure{DocumentProblem::TooLarge, {}};
        break;
    case QXmlStreamReader::EndElement:
        --depth_;
        break;
    case QXmlStreamReader::Invalid:
        throw ReadFailure{DocumentProblem::Damaged, {}};
    default:
        break;
    }
    return token;
}

// Call it right after a StartElement. If that element raised depth_ to 3, until is 2: a child goes
// to 4 and back to 3, and the element's own end brings 2 and stops the loop.
void SafeXmlReader::skipElement()
{
    const int until = depth_ - 1;
    while (depth_ > until) {
        if (next() == QXmlStreamReader::EndDocument)
            throw ReadFailure{DocumentProblem::Damaged, {}};
    }
}
