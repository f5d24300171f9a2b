// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/DocumentText.h"

#include <QImage>

#include <functional>

// Recognises the Italian text of one page image with Tesseract. Words the engine is unsure of
// are kept: a word half right is read better than a gap. Runs on the caller's thread.
class OcrEngine
{
public:
    enum class Outcome
    {
        Done,
        Cancelled, // shouldStop said so
        TimedOut,  // the deadline passed
        NoEngine,  // Tesseract or its Italian data could not be started
    };

    // shouldStop: asked often while a page is recognised; percent: how far the page is (0-100).
    OcrEngine(std::function<bool()> shouldStop, std::function<void(int percent)> percent);

    // image: any format (made grey here); dotsPerInch: its resolution, which the engine uses to
    // size the letters; msecsLeft: the time the page may take. text gets the page's paragraphs.
    Outcome recognise(const QImage& image, int dotsPerInch, qint64 msecsLeft, DocumentText& text);

    // Whether Tesseract starts with its Italian data (tesseract-ocr-ita).
    static bool italianDataInstalled();

private:
    std::function<bool()> m_shouldStop;
    std::function<void(int)> m_percent;
};
