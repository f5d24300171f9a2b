// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/PrintSurface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// A printer page that records what is printed where. Every character is charWidth millimetres
// wide (a text with line breaks measures as its widest line, as printers measure it), and each
// ended line moves down by one. setUp and endDoc fail with the error numbers tests give them.
class FakePrintSurface : public PrintSurface
{
public:
    struct Piece
    {
        int line = 0;
        double x = 0.0;
        QString text;
    };

    double pageWidth = 210.0;
    double charWidth = 2.0;
    int setUpError = 0;
    int endDocError = 0;

    int setUpCalls = 0;
    int endDocCalls = 0;
    int line = 0;
    QList<Piece> pieces;

    int setUp() override
    {
        ++setUpCalls;
        return setUpError;
    }

    double scaleWidth() const override { return pageWidth; }

    double textWidth(const QString& text) const override
    {
        qsizetype widest = 0;
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (const QString& part : lines)
            widest = std::max(widest, part.size());
        return static_cast<double>(widest) * charWidth;
    }

    void setCurrentX(double millimetres) override { m_currentX = millimetres; }

    void print(const QString& text, bool endLine) override
    {
        if (!text.isEmpty() || endLine)
            pieces.append(Piece{line, m_currentX, text});
        if (endLine) {
            ++line;
            m_currentX = 0.0;
        } else {
            m_currentX += textWidth(text);
        }
    }

    int endDoc() override
    {
        ++endDocCalls;
        return endDocError;
    }

    // The printed lines as plain text, words joined by single blanks.
    QStringList printedLines() const
    {
        QStringList lines(line);
        for (const Piece& piece : pieces) {
            if (piece.line >= lines.size() || piece.text.isEmpty())
                continue;
            QString& target = lines[piece.line];
            if (!target.isEmpty())
                target += QLatin1Char(' ');
            target += piece.text;
        }
        return lines;
    }

    // The non-empty pieces printed on one line, left to right.
    QList<Piece> piecesOnLine(int lineNumber) const
    {
        QList<Piece> onLine;
        for (const Piece& piece : pieces) {
            if (piece.line == lineNumber && !piece.text.isEmpty())
                onLine.append(piece);
        }
        return onLine;
    }

private:
    double m_currentX = 0.0;
};
