// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/PrintSurface.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QPrinter;

// A page of a Qt printer (the default CUPS printer, or a PDF file) measured in millimetres from
// the paper's edges. Lines go down the page one font height apart; a line that would run into
// the bottom margin starts a new page at the height where the first page began. Failures are
// reported by number: 484 when there is no printer, 482 when the print job cannot be started
// or finished.
class QtPrintSurface : public PrintSurface
{
public:
    static constexpr int NoPrinterError = 484;
    static constexpr int PrinterError = 482;

    // printer may be null: there is no printer to print on.
    explicit QtPrintSurface(std::unique_ptr<QPrinter> printer);
    ~QtPrintSurface() override;

    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    // The system's default printer, or a surface without a printer when none is set.
    static std::unique_ptr<QtPrintSurface> forDefaultPrinter();

    int setUp() override;
    double scaleWidth() const override;
    double textWidth(const QString& text) const override;
    void setCurrentX(double millimetres) override;
    void print(const QString& text, bool endLine) override;
    int endDoc() override;

    // Vertical print position in millimetres from the top of the page.
    double currentY() const { return m_currentY; }

private:
    double lineHeight() const;
    double dotsPerMillimetreX() const;
    double dotsPerMillimetreY() const;
    void startNewPageWhenFull();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    double m_currentX = 0.0;
    double m_currentY = 0.0;
    double m_topOfPage = 0.0;
    bool m_lineStarted = false;
    bool m_pageHasLines = false;
};
