// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtPrintSurface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a print position in millimetres and turns it into printer dots only when drawing. setUp()
// must succeed first: without an active painter print() does nothing and endDoc() returns
// PrinterError. print() draws at the position, then moves it right by the text's width or, at the
// end of a line, down and back to the left edge. endDoc() closes the job.
constexpr double FirstLineMillimetres = 18.0;
constexpr double BottomMarginMillimetres = 13.0;
constexpr double MillimetresPerInch = 25.4;
constexpr double FontPoints = 9.0;

} // namespace

QtPrintSurface::QtPrintSurface(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

QtPrintSurface::~QtPrintSurface()
{
    // Closes a job that endDoc() did not finish, while the printer the painter draws on still
    // exists.
    if (m_painter.isActive())
        m_painter.end();
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::forDefaultPrinter()
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        return std::make_unique<QtPrintSurface>(nullptr);
    return std::make_unique<QtPrintSurface>(
        std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution));
}

int QtPrintSurface::setUp()
{
    if (!m_printer)
        return NoPrinterError;
    // With the full page the origin is the paper's corner, not that of the printable area, so
    // positions need no margin added. The page is set before begin() starts the job.
    m_printer->setFullPage(true);
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setColorMode(QPrinter::GrayScale);
    m_printer->setDocName(u"Favolino - Guida"_s);
    if (!m_painter.begin(m_printer.get()))
        return PrinterError;
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(Qt::black);
    m_font = QFont(u"Arial"_s);
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPointSizeF(FontPoints);
    m_font.setBold(false);
    m_painter.setFont(m_font);
    m_currentX = 0.0;
    m_currentY = FirstLineMillimetres;
    m_topOfPage = FirstLineMillimetres;
    return 0;
}

double QtPrintSurface::scaleWidth() const
{
    if (!m_printer)
        return 0.0;
    return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).width();
}

double QtPrintSurface::dotsPerMillimetreX() const
{
    // At 600 dots per inch this is 600 / 25.4, about 23.6 dots to the millimetre.
    return m_printer->logicalDpiX() / MillimetresPerInch;
}

double QtPrintSurface::dotsPerMillimetreY() const
{
    return m_printer->logicalDpiY() / MillimetresPerInch;
}

// Like a printer's own measure, a text with line breaks is as wide as its widest line.
double QtPrintSurface::textWidth(const QString& text) const
{
    if (!m_printer)
        return 0.0;
    // Measured for the printer, not the screen, so the advance comes in the same dots that the
    // division below turns into millimetres.
    const QFontMetricsF metrics(m_font, m_printer.get());
    double widest = 0.0;
    const QStringList lines = text.split(u"\r\n"_s);
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest / dotsPerMillimetreX();
}

double QtPrintSurface::lineHeight() const
{
    const QFontMetricsF metrics(m_font, m_printer.get());
    return metrics.lineSpacing() / dotsPerMillimetreY();
}

void QtPrintSurface::setCurrentX(double millimetres)
{
    m_currentX = millimetres;
}

void QtPrintSurface::startNewPageWhenFull()
{
    const double pageHeight = m_printer->pageLayout().fullRect(QPageLayout::Millimeter).height();
    // On A4, 297 mm high, lines must end by 284 mm: a 4 mm line starting at 281 would reach 285
    // and goes to a new page. m_pageHasLines keeps a page without finished lines from being left,
    // so a line too tall for any page cannot produce blank ones.
    if (m_pageHasLines && m_currentY + lineHeight() > pageHeight - BottomMarginMillimetres) {
        m_printer->newPage();
        m_currentY = m_topOfPage;
        m_pageHasLines = false;
    }
}

void QtPrintSurface::print(const QString& text, bool endLine)
{
    if (!m_painter.isActive())
        return;
    // Checked once per line, before its first piece, so pieces printed one after another stay on
    // the same page.
    if (!m_lineStarted) {
        startNewPageWhenFull();
        m_lineStarted = true;
    }
    if (!text.isEmpty()) {
        const QFontMetricsF metrics(m_font, m_printer.get());
        // drawText() takes the baseline, while m_currentY is the top of the line; the ascent makes
        // up the difference.
        const QPointF baseline(m_currentX * dotsPerMillimetreX(),
                               m_currentY * dotsPerMillimetreY() + metrics.ascent());
        m_painter.drawText(baseline, text);
    }
    // An empty text that ends the line still moves down, which gives a blank line.
    if (endLine) {
        m_currentY += lineHeight();
        m_currentX = 0.0;
        m_lineStarted = false;
        m_pageHasLines = true;
    } else {
        m_currentX += textWidth(text);
    }
}

int QtPrintSurface::endDoc()
{
    if (!m_painter.isActive())
        return PrinterError;
    const bool ended = m_painter.end();
    // The painter can end normally and the printer still be in error, so both are asked.
    if (!ended || m_printer->printerState() == QPrinter::Error)
        return PrinterError;
    return 0;
}
