// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ocr/OcrEngine.h"

#include "documents/LineJoiner.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <QFileInfo>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Monitor
{
    const std::function<bool()>* shouldStop = nullptr;
    const std::function<void(int)>* percent = nullptr;
    int lastPercent = -1;
    bool stopped = false;
};

bool cancelRequested(void* data, int /*words*/)
{
    auto* monitor = static_cast<Monitor*>(data);
    if (*monitor->shouldStop && (*monitor->shouldStop)())
        monitor->stopped = true;
    return monitor->stopped;
}

bool progressed(tesseract::ETEXT_DESC* description, int, int, int, int)
{
    auto* monitor = static_cast<Monitor*>(description->cancel_this);
    if (monitor && *monitor->percent && description->progress != monitor->lastPercent) {
        monitor->lastPercent = description->progress;
        (*monitor->percent)(std::clamp<int>(description->progress, 0, 100));
    }
    return true;
}

} // namespace

OcrEngine::OcrEngine(std::function<bool()> shouldStop, std::function<void(int percent)> percent)
    : m_shouldStop(std::move(shouldStop)), m_percent(std::move(percent))
{}

bool OcrEngine::italianDataInstalled()
{
    tesseract::TessBaseAPI api;
    return api.Init(nullptr, "ita", tesseract::OEM_LSTM_ONLY) == 0;
}

OcrEngine::Outcome OcrEngine::recognise(const QImage& image, int dotsPerInch, qint64 msecsLeft,
                                        DocumentText& text)
{
    if (msecsLeft <= 0)
        return Outcome::TimedOut;
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "ita", tesseract::OEM_LSTM_ONLY) != 0)
        return Outcome::NoEngine;
    // Tesseract would otherwise write what it thinks of each page on the standard error.
    api.SetVariable("debug_file", "/dev/null");
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                 static_cast<int>(grey.bytesPerLine()));
    api.SetSourceResolution(std::clamp(dotsPerInch, 70, 1200));

    Monitor monitor;
    monitor.shouldStop = &m_shouldStop;
    monitor.percent = &m_percent;
    tesseract::ETEXT_DESC description;
    description.cancel = &cancelRequested;
    description.cancel_this = &monitor;
    description.progress_callback2 = &progressed;
    description.set_deadline_msecs(static_cast<int32_t>(std::min<qint64>(msecsLeft, 1 << 30)));
    const int failed = api.Recognize(&description);
    if (monitor.stopped || (m_shouldStop && m_shouldStop()))
        return Outcome::Cancelled;
    if (description.deadline_exceeded())
        return Outcome::TimedOut;
    if (failed != 0)
        return Outcome::Done; // nothing recognised: the page adds no paragraph

    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return Outcome::Done;
    do {
        if (it->Empty(tesseract::RIL_PARA))
            continue;
        const std::unique_ptr<char[]> para(it->GetUTF8Text(tesseract::RIL_PARA));
        if (!para)
            continue;
        DocumentParagraph paragraph;
        const QStringList lines = QString::fromUtf8(para.get()).split(u'\n');
        for (const QString& line : lines)
            LineJoiner::append(paragraph.text, line);
        if (!paragraph.text.isEmpty())
            text.paragraphs.append(paragraph);
    } while (it->Next(tesseract::RIL_PARA));
    return Outcome::Done;
}
