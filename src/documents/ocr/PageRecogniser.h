// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentReadResult.h"
#include "documents/DocumentReader.h"

#include <QElapsedTimer>
#include <QImage>

// Recognises the pages of one file by OCR, one after the other, holding them to the file's
// limits (pages, pixels, time) and to "Annulla", and reporting progress in hundredths of a page
// (done, total) so that a bar moves inside a page too.
class PageRecogniser
{
public:
    PageRecogniser(const QString& path, const DocumentLimits& limits,
                   const DocumentProgress& progress, int pages);

    // Recognises one page; an answer that is not ok() ends the reading with that message.
    DocumentReadResult addPage(int index, const QImage& image, int dotsPerInch);
    // The paragraphs of all pages, or the message that nothing readable was found.
    DocumentReadResult finish();

    // Too many pixels for one page (the message), or ok.
    DocumentReadResult checkPixels(qint64 pixels) const;
    DocumentReadResult checkPages() const;
    // Cancelled or past the time allowed (the message), or ok.
    DocumentReadResult checkStop() const;
    qint64 msecsLeft() const;

private:
    QString m_path;
    DocumentLimits m_limits;
    const DocumentProgress& m_progress;
    int m_pages;
    QElapsedTimer m_clock;
    DocumentText m_text;
};
