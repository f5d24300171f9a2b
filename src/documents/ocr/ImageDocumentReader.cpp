// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ocr/ImageDocumentReader.h"

#include "documents/DocumentMessages.h"
#include "documents/ocr/PageRecogniser.h"

#include <leptonica/allheaders.h>

#include <QFile>
#include <QImageReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultDotsPerInch = 300;

int dotsPerInchOf(const QImage& image)
{
    const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
    return dpi >= 70 && dpi <= 1200 ? dpi : DefaultDotsPerInch;
}

// A leptonica page in grey as a QImage.
QImage greyImageOf(PIX* pix)
{
    PIX* grey = pixConvertTo8(pix, 0);
    if (!grey)
        return {};
    const int width = static_cast<int>(pixGetWidth(grey));
    const int height = static_cast<int>(pixGetHeight(grey));
    QImage image(width, height, QImage::Format_Grayscale8);
    if (!image.isNull()) {
        const l_uint32* data = pixGetData(grey);
        const int words = static_cast<int>(pixGetWpl(grey));
        for (int y = 0; y < height; ++y) {
            const l_uint32* line = data + qsizetype(y) * words;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<uchar>(GET_DATA_BYTE(line, x));
        }
        l_int32 xres = 0;
        l_int32 yres = 0;
        pixGetResolution(pix, &xres, &yres);
        if (xres >= 70 && xres <= 1200)
            image.setDotsPerMeterX(static_cast<int>(std::lround(xres / 0.0254)));
    }
    pixDestroy(&grey);
    return image;
}

DocumentReadResult readTiff(const QString& path, const QByteArray& bytes,
                            const DocumentLimits& limits, const DocumentProgress& progress)
{
    const auto* data = reinterpret_cast<const l_uint8*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    l_int32 format = 0;
    l_int32 width = 0;
    l_int32 height = 0;
    if (pixReadHeaderMem(data, size, &format, &width, &height, nullptr, nullptr, nullptr) != 0)
        return DocumentMessages::damaged(path, u"TIFF"_s);
    l_int32 pages = 0;
    if (FILE* file = fopenReadFromMemory(data, size)) {
        tiffGetCount(file, &pages);
        fclose(file);
    }
    if (pages <= 0)
        return DocumentMessages::damaged(path, u"TIFF"_s);
    PageRecogniser recogniser(path, limits, progress, pages);
    if (DocumentReadResult check = recogniser.checkPages(); !check.ok())
        return check;
    for (int page = 0; page < pages; ++page) {
        if (DocumentReadResult stop = recogniser.checkStop(); !stop.ok())
            return stop;
        if (page == 0) {
            if (DocumentReadResult check = recogniser.checkPixels(qint64(width) * height);
                !check.ok())
                return check;
        }
        PIX* pix = pixReadMemTiff(data, size, page);
        if (!pix)
            return DocumentMessages::damaged(path, u"TIFF"_s);
        const qint64 pixels = qint64(pixGetWidth(pix)) * pixGetHeight(pix);
        DocumentReadResult check = recogniser.checkPixels(pixels);
        const QImage image = check.ok() ? greyImageOf(pix) : QImage();
        pixDestroy(&pix);
        if (!check.ok())
            return check;
        if (DocumentReadResult added = recogniser.addPage(page, image, dotsPerInchOf(image));
            !added.ok())
            return added;
    }
    return recogniser.finish();
}

} // namespace

DocumentReadResult ImageDocumentReader::read(const QString& path, const DocumentLimits& limits,
                                             const DocumentProgress& progress) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentMessages::unreadable(path);
    if (file.size() > limits.maxFileBytes)
        return DocumentMessages::tooLarge(path, u"supera %1 MB"_s.arg(limits.maxFileBytes >> 20));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return readTiff(path, bytes, limits, progress);

    PageRecogniser recogniser(path, limits, progress, 1);
    QImageReader reader(path);
    reader.setAutoTransform(true); // a photo taken sideways is read upright
    const QSize size = reader.size();
    if (!size.isValid())
        return DocumentMessages::damaged(path, u"immagine"_s);
    if (DocumentReadResult check = recogniser.checkPixels(qint64(size.width()) * size.height());
        !check.ok())
        return check;
    // The decoder's own allocation guard, in megabytes, for what the header did not say.
    reader.setAllocationLimit(static_cast<int>(limits.maxImagePixels * 4 / (1 << 20) + 1));
    const QImage image = reader.read();
    if (image.isNull())
        return DocumentMessages::damaged(path, u"immagine"_s);
    if (DocumentReadResult added = recogniser.addPage(0, image, dotsPerInchOf(image)); !added.ok())
        return added;
    return recogniser.finish();
}
