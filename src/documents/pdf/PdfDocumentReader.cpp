// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pdf/PdfDocumentReader.h"

#include "documents/DocumentMessages.h"
#include "documents/ocr/PageRecogniser.h"
#include "documents/pdf/PdfTextAssembler.h"

#include <poppler-qt6.h>

#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

constexpr int OcrDotsPerInch = 300;

struct StopCheck
{
    const DocumentProgress* progress = nullptr;
    const QElapsedTimer* clock = nullptr;
    qint64 limitMsecs = 0;

    bool shouldStop() const { return progress->isCancelled() || clock->elapsed() > limitMsecs; }
};

// Poppler's complaints about a damaged file go to the log of whoever asks, not to the terminal.
void quietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    });
}

PdfPageWords wordsOf(const Poppler::Page& page, const StopCheck& stop)
{
    PdfPageWords words;
    const QSizeF size = page.pageSizeF();
    words.width = size.width();
    words.height = size.height();
    auto abort = [](const QVariant& closure) {
        return static_cast<const StopCheck*>(closure.value<void*>())->shouldStop();
    };
    const std::vector<std::unique_ptr<Poppler::TextBox>> boxes =
        page.textList(Poppler::Page::Rotate0, abort,
                      QVariant::fromValue(const_cast<void*>(static_cast<const void*>(&stop))));
    words.words.reserve(static_cast<qsizetype>(boxes.size()));
    for (const std::unique_ptr<Poppler::TextBox>& box : boxes)
        words.words.append({box->text(), box->boundingBox(), box->hasSpaceAfter()});
    return words;
}

DocumentReadResult recognisePages(const QString& path, Poppler::Document& document, int pages,
                                  const DocumentLimits& limits, const DocumentProgress& progress)
{
    PageRecogniser recogniser(path, limits, progress, pages);
    if (DocumentReadResult check = recogniser.checkPages(); !check.ok())
        return check;
    document.setRenderHint(Poppler::Document::Antialiasing, true);
    document.setRenderHint(Poppler::Document::TextAntialiasing, true);
    for (int index = 0; index < pages; ++index) {
        if (DocumentReadResult stop = recogniser.checkStop(); !stop.ok())
            return stop;
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        if (!page)
            return DocumentMessages::damaged(path, u"PDF"_s);
        const QSizeF inches = page->pageSizeF() / 72.0;
        double dpi = OcrDotsPerInch;
        const double area = inches.width() * inches.height();
        if (!(area > 0))
            continue;
        // A huge page is drawn smaller rather than refused: its letters are huge too.
        const double fit = std::sqrt(double(limits.maxImagePixels) / area);
        dpi = std::max(10.0, std::min(dpi, fit * 0.99));
        const QImage image = page->renderToImage(dpi, dpi);
        if (DocumentReadResult added =
                recogniser.addPage(index, image, static_cast<int>(std::lround(dpi)));
            !added.ok())
            return added;
    }
    return recogniser.finish();
}

} // namespace

DocumentReadResult PdfDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                           const DocumentProgress& progress) const
{
    quietPoppler();
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentMessages::unreadable(path);
    if (file.size() > limits.maxFileBytes)
        return DocumentMessages::tooLarge(path, u"supera %1 MB"_s.arg(limits.maxFileBytes >> 20));
    file.close();

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return DocumentMessages::damaged(path, u"PDF"_s);
    if (document->isLocked())
        return DocumentMessages::encrypted(path);
    const int pages = document->numPages();
    if (pages <= 0)
        return DocumentMessages::damaged(path, u"PDF"_s);
    if (pages > limits.maxPages) {
        return DocumentMessages::tooLarge(
            path,
            u"ha %1 pagine, più delle %2 che si possono leggere"_s.arg(pages).arg(limits.maxPages));
    }

    const StopCheck stop{&progress, &clock, qint64(limits.maxSeconds) * 1000};
    QList<PdfPageWords> words;
    words.reserve(pages);
    qint64 characters = 0;
    for (int index = 0; index < pages; ++index) {
        if (progress.isCancelled())
            return DocumentMessages::cancelled(path);
        if (stop.shouldStop())
            return DocumentMessages::tooSlow(path, limits.maxSeconds);
        progress.step(index * 100, pages * 100);
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page) {
            words.append(PdfPageWords{});
            continue;
        }
        words.append(wordsOf(*page, stop));
        for (const PdfWord& word : words.last().words)
            characters += word.text.size() + 1;
        if (characters > limits.maxTextCharacters) {
            return DocumentMessages::tooLarge(path,
                                              u"il suo testo supera %1 milioni di caratteri"_s.arg(
                                                  limits.maxTextCharacters / 1000000));
        }
    }
    if (progress.isCancelled())
        return DocumentMessages::cancelled(path);
    if (stop.shouldStop())
        return DocumentMessages::tooSlow(path, limits.maxSeconds);

    bool anyLetter = false;
    for (const PdfPageWords& page : words) {
        for (const PdfWord& word : page.words) {
            for (const QChar c : word.text)
                anyLetter = anyLetter || c.isLetter();
        }
    }
    if (!anyLetter) // a scan: its pages are pictures
        return recognisePages(path, *document, pages, limits, progress);

    DocumentReadResult result;
    result.text = PdfTextAssembler::assemble(words);
    progress.step(pages * 100, pages * 100);
    if (result.text.paragraphs.isEmpty())
        return DocumentMessages::noText(path);
    return result;
}
