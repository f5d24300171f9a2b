// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ocr/PageRecogniser.h"

#include "documents/DocumentMessages.h"
#include "documents/ocr/OcrEngine.h"

using namespace Qt::StringLiterals;

PageRecogniser::PageRecogniser(const QString& path, const DocumentLimits& limits,
                               const DocumentProgress& progress, int pages)
    : m_path(path), m_limits(limits), m_progress(progress), m_pages(pages)
{
    m_clock.start();
}

qint64 PageRecogniser::msecsLeft() const
{
    return qint64(m_limits.maxSeconds) * 1000 - m_clock.elapsed();
}

DocumentReadResult PageRecogniser::checkStop() const
{
    if (m_progress.isCancelled())
        return DocumentMessages::cancelled(m_path);
    if (msecsLeft() <= 0)
        return DocumentMessages::tooSlow(m_path, m_limits.maxSeconds);
    return {};
}

DocumentReadResult PageRecogniser::checkPages() const
{
    if (m_pages > m_limits.maxOcrPages) {
        return DocumentMessages::tooLarge(
            m_path, u"ha %1 pagine da riconoscere come immagini, più delle %2 che si possono "
                    u"leggere"_s.arg(m_pages)
                        .arg(m_limits.maxOcrPages));
    }
    return {};
}

DocumentReadResult PageRecogniser::checkPixels(qint64 pixels) const
{
    if (pixels > m_limits.maxImagePixels || pixels <= 0) {
        return DocumentMessages::tooLarge(
            m_path,
            u"un'immagine ha più di %1 milioni di punti"_s.arg(m_limits.maxImagePixels / 1000000));
    }
    return {};
}

DocumentReadResult PageRecogniser::addPage(int index, const QImage& image, int dotsPerInch)
{
    if (DocumentReadResult stop = checkStop(); !stop.ok())
        return stop;
    if (image.isNull())
        return DocumentMessages::damaged(m_path, u"immagine"_s);
    if (DocumentReadResult size = checkPixels(qint64(image.width()) * image.height()); !size.ok())
        return size;
    m_progress.step(index * 100, m_pages * 100);
    const DocumentProgress& progress = m_progress;
    const int pages = m_pages;
    OcrEngine engine([&progress] { return progress.isCancelled(); },
                     [&progress, index, pages](int percent) {
                         progress.step(index * 100 + percent, pages * 100);
                     });
    switch (engine.recognise(image, dotsPerInch, msecsLeft(), m_text)) {
    case OcrEngine::Outcome::Done:
        break;
    case OcrEngine::Outcome::Cancelled:
        return DocumentMessages::cancelled(m_path);
    case OcrEngine::Outcome::TimedOut:
        return DocumentMessages::tooSlow(m_path, m_limits.maxSeconds);
    case OcrEngine::Outcome::NoEngine:
        return DocumentReadResult::failure(
            DocumentProblem::Unsupported,
            u"Per leggere il testo dell'immagine \"%1\" serve il riconoscimento dei caratteri "
            u"in italiano (il pacchetto tesseract-ocr-ita), che non è installato."_s.arg(
                DocumentMessages::fileName(m_path)));
    }
    m_progress.step((index + 1) * 100, m_pages * 100);
    return {};
}

DocumentReadResult PageRecogniser::finish()
{
    qsizetype letters = 0;
    for (const DocumentParagraph& paragraph : m_text.paragraphs) {
        for (const QChar c : paragraph.text)
            letters += c.isLetter() ? 1 : 0;
    }
    if (letters < 2)
        return DocumentMessages::noText(m_path);
    DocumentReadResult result;
    result.text = std::move(m_text);
    return result;
}
