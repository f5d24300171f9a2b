// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReader.h"

class QIODevice;

// A web page saved to a file (.html, .htm): the text of its article (the page's <article> or
// <main> when it has one, else its body) without menus, the page's header and footer, scripts,
// styles, forms, sidebars and comments. Pages are rarely well-formed XML, so they go through
// libxml2's forgiving HTML parser. The character set comes from a byte-order mark or the page's
// own declaration; a page that declares none is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252. A page over 16 MB is refused as too large (its parse tree would be many times
// that).
class HtmlDocumentReader final : public DocumentReader
{
public:
    DocumentReadResult read(const QString& path, const DocumentLimits& limits,
                            const DocumentProgress& progress) const override;

    // The same from a device already open for reading (a file, bytes in memory); fileName is
    // the name the messages give the file.
    DocumentReadResult readDevice(QIODevice& device, const QString& fileName,
                                  const DocumentLimits& limits,
                                  const DocumentProgress& progress) const;
};
