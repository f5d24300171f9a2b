// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/support/DocumentBudget.h"

#include <QByteArray>
#include <QXmlStreamReader>

// An XML part of a document read token by token under the limits: any document type declaration
// that declares entities or notations (the door to "billion laughs" expansions) is refused
// outright, nesting deeper than the limit is refused, and a malformed or cut-short part is
// damaged. Every refusal throws ReadFailure.
class SafeXmlReader
{
public:
    SafeXmlReader(const QByteArray& data, const DocumentBudget& budget);

    // The next token; EndDocument once the whole part has been read.
    QXmlStreamReader::TokenType next();
    // Skips what is left of the element just started (its end included).
    void skipElement();

    QXmlStreamReader& xml() { return xml_; }
    int depth() const { return depth_; }

private:
    QXmlStreamReader xml_;
    const DocumentBudget& budget_;
    int depth_ = 0;
    int tokens_ = 0;
};
