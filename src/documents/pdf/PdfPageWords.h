// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// One word of a PDF page's text layer, where it lies on the page (points, y downwards).
struct PdfWord
{
    QString text;
    QRectF box;
    bool spaceAfter = true; // the PDF puts a space between it and the next word
};

// The words of one page in the order the PDF library gives them (its reading order: a column
// after the other), and the page's size.
struct PdfPageWords
{
    double width = 0;
    double height = 0;
    QList<PdfWord> words;
};
