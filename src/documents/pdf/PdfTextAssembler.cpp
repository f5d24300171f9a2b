// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pdf/PdfTextAssembler.h"

#include "documents/LineJoiner.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace PdfTextAssembler {

namespace {

struct Line
{
    QString text;
    QRectF box;
    int page = 0;
};

bool finite(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && std::abs(r.left()) < 1e7 && std::abs(r.top()) < 1e7 &&
           std::abs(r.width()) < 1e7 && std::abs(r.height()) < 1e7;
}

// Ligatures and invisible characters some PDFs draw their text with.
QString cleanWord(const QString& word)
{
    QString clean;
    clean.reserve(word.size());
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u >= 0xFB00 && u <= 0xFB06) {
            clean += QString(c).normalized(QString::NormalizationForm_KC);
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            if (u == 0x00AD) // a soft hyphen at a line's end still marks a cut word
                clean += c;
        } else if (c.isSpace()) {
            clean += u' ';
        } else {
            clean += c;
        }
    }
    return clean.trimmed();
}

double median(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool overlapsHorizontally(const QRectF& a, const QRectF& b)
{
    return std::min(a.right(), b.right()) > std::max(a.left(), b.left());
}

// A gap of this many line heights between pieces of text is a gutter between columns.
constexpr double GutterLines = 1.0;
// Pages with more pieces of lines than this are read top to bottom without looking for columns.
constexpr qsizetype MaxPiecesToCut = 1500;

// Puts the pieces of lines of a page in reading order by cutting the page where nothing is
// written: across (a band above another) or down (a column beside another), at the widest such
// gap, whichever is wider, a gap down only when it is as wide as a gutter; the left column is
// read before the right one, the upper band before the lower. Pieces no cut separates are read
// top to bottom, left to right.
void cutIntoReadingOrder(QList<Line> pieces, double lineHeight, int depth, QList<Line>& out)
{
    auto topThenLeft = [](const Line& a, const Line& b) {
        return a.box.top() != b.box.top() ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    };
    if (pieces.size() <= 1 || depth > 400 || pieces.size() > MaxPiecesToCut) {
        std::sort(pieces.begin(), pieces.end(), topThenLeft);
        out += pieces;
        return;
    }
    // The widest gap across: sorted by top, a gap is where the next piece begins below all
    // those before it end.
    std::sort(pieces.begin(), pieces.end(), topThenLeft);
    double across = 0;
    qsizetype acrossAt = -1;
    double bottom = pieces.first().box.bottom();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const double gap = pieces.at(i).box.top() - bottom;
        if (gap > across) {
            across = gap;
            acrossAt = i;
        }
        bottom = std::max(bottom, pieces.at(i).box.bottom());
    }
    QList<Line> byLeft = pieces;
    std::sort(byLeft.begin(), byLeft.end(),
              [](const Line& a, const Line& b) { return a.box.left() < b.box.left(); });
    double down = 0;
    qsizetype downAt = -1;
    double right = byLeft.first().box.right();
    for (qsizetype i = 1; i < byLeft.size(); ++i) {
        const double gap = byLeft.at(i).box.left() - right;
        if (gap > down) {
            down = gap;
            downAt = i;
        }
        right = std::max(right, byLeft.at(i).box.right());
    }
    if (downAt > 0 && down >= GutterLines * lineHeight && down >= across) {
        cutIntoReadingOrder(byLeft.mid(0, downAt), lineHeight, depth + 1, out);
        cutIntoReadingOrder(byLeft.mid(downAt), lineHeight, depth + 1, out);
        return;
    }
    if (acrossAt > 0) {
        cutIntoReadingOrder(pieces.mid(0, acrossAt), lineHeight, depth + 1, out);
        cutIntoReadingOrder(pieces.mid(acrossAt), lineHeight, depth + 1, out);
        return;
    }
    out += pieces;
}

// Pieces of one line left apart by a wide space (not a gutter: nothing cut them) are one line.
QList<Line> joinPiecesOfLines(const QList<Line>& pieces)
{
    QList<Line> lines;
    for (const Line& piece : pieces) {
        if (!lines.isEmpty()) {
            Line& last = lines.last();
            const double overlap = std::min(piece.box.bottom(), last.box.bottom()) -
                                   std::max(piece.box.top(), last.box.top());
            const double height = std::min(piece.box.height(), last.box.height());
            if (overlap > 0.5 * height && piece.box.left() >= last.box.right() - 0.5 * height) {
                last.text += u' ';
                last.text += piece.text;
                last.box = last.box.united(piece.box);
                continue;
            }
        }
        lines.append(piece);
    }
    return lines;
}

QList<Line> piecesOf(const PdfPageWords& page, int pageIndex)
{
    QList<Line> lines;
    Line current;
    QRectF lastWord;
    bool lastSpace = true;
    auto finish = [&] {
        if (!current.text.isEmpty())
            lines.append(current);
        current = Line{};
        current.page = pageIndex;
    };
    current.page = pageIndex;
    for (const PdfWord& word : page.words) {
        const QRectF box = word.box.normalized();
        if (!finite(box))
            continue;
        const QString text = cleanWord(word.text);
        if (text.isEmpty())
            continue;
        if (!current.text.isEmpty()) {
            const double overlap = std::min(box.bottom(), current.box.bottom()) -
                                   std::max(box.top(), current.box.top());
            const double height = std::max(1e-3, std::min(box.height(), lastWord.height()));
            // A gap wider than a line is high is a column's gutter, not a space.
            const bool sameLine = overlap > 0.5 * height &&
                                  box.left() >= lastWord.right() - 0.5 * height &&
                                  box.left() - lastWord.right() <= GutterLines * height;
            if (!sameLine) {
                finish();
            } else {
                if (lastSpace || box.left() - lastWord.right() > 0.2 * height)
                    current.text += u' ';
            }
        }
        current.box = current.text.isEmpty() ? box : current.box.united(box);
        current.text += text;
        lastWord = box;
        lastSpace = word.spaceAfter;
    }
    finish();
    return lines;
}

double median(std::vector<double> values, double fallback);

QList<Line> linesOf(const PdfPageWords& page, int pageIndex)
{
    const QList<Line> pieces = piecesOf(page, pageIndex);
    std::vector<double> heights;
    heights.reserve(static_cast<size_t>(pieces.size()));
    for (const Line& piece : pieces)
        heights.push_back(piece.box.height());
    QList<Line> ordered;
    ordered.reserve(pieces.size());
    cutIntoReadingOrder(pieces, std::max(1e-3, median(heights, 1)), 0, ordered);
    return joinPiecesOfLines(ordered);
}

QString marginKey(const QString& text)
{
    QString key;
    for (const QChar c : text) {
        if (c.isDigit())
            key += u'#';
        else if (!c.isSpace())
            key += c.toLower();
    }
    return key;
}

bool isPageNumber(const QString& text)
{
    static const QRegularExpression number(
        uR"(^[\-–—\s]*((pagina|pag\.|p\.)\s*)?(\d{1,5}|[ivxlcdm]{1,8})(\s*(/|di)\s*\d{1,5})?[\-–—\s]*$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return number.match(text).hasMatch();
}

// The indexes of the lines of a page that lie in its top or bottom margin: at most two from
// each end.
QList<qsizetype> marginLines(const QList<Line>& lines, qsizetype first, qsizetype end,
                             double pageHeight)
{
    QList<qsizetype> order;
    for (qsizetype i = first; i < end; ++i)
        order.append(i);
    std::sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
        return lines.at(a).box.top() < lines.at(b).box.top();
    });
    double height = pageHeight;
    if (!(height > 0)) {
        for (qsizetype i = first; i < end; ++i)
            height = std::max(height, lines.at(i).box.bottom());
    }
    const double zone = height / 8;
    QList<qsizetype> margin;
    for (qsizetype k = 0; k < std::min<qsizetype>(2, order.size()); ++k) {
        if (lines.at(order.at(k)).box.bottom() <= zone)
            margin.append(order.at(k));
    }
    for (qsizetype k = std::max<qsizetype>(order.size() - 2, 0); k < order.size(); ++k) {
        if (lines.at(order.at(k)).box.top() >= height - zone && !margin.contains(order.at(k)))
            margin.append(order.at(k));
    }
    return margin;
}

QList<Line> withoutRunningLines(const QList<Line>& lines, const QList<PdfPageWords>& pages)
{
    struct PageSpan
    {
        qsizetype first = 0;
        qsizetype end = 0;
    };
    QList<PageSpan> spans(pages.size());
    for (qsizetype i = 0; i < lines.size();) {
        const int page = lines.at(i).page;
        qsizetype j = i;
        while (j < lines.size() && lines.at(j).page == page)
            ++j;
        spans[page] = {i, j};
        i = j;
    }
    QList<QList<qsizetype>> margins(pages.size());
    QHash<QString, QSet<int>> pagesOfKey;
    for (int page = 0; page < pages.size(); ++page) {
        margins[page] =
            marginLines(lines, spans.at(page).first, spans.at(page).end, pages.at(page).height);
        for (const qsizetype i : margins.at(page))
            pagesOfKey[marginKey(lines.at(i).text)].insert(page);
    }
    QSet<qsizetype> dropped;
    for (int page = 0; page < pages.size(); ++page) {
        for (const qsizetype i : margins.at(page)) {
            const QString& text = lines.at(i).text;
            if (isPageNumber(text) || pagesOfKey.value(marginKey(text)).size() >= 2)
                dropped.insert(i);
        }
    }
    QList<Line> kept;
    kept.reserve(lines.size() - dropped.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!dropped.contains(i))
            kept.append(lines.at(i));
    }
    return kept;
}

bool endsSentence(const QString& text)
{
    static const QString enders = u".!?:;»\"”)…"_s;
    return !text.isEmpty() && enders.contains(text.back());
}

bool sameColumn(const Line& above, const Line& below)
{
    return above.page == below.page && below.box.top() > above.box.top() &&
           overlapsHorizontally(above.box, below.box);
}

} // namespace

DocumentText assemble(const QList<PdfPageWords>& pages)
{
    QList<Line> all;
    for (int page = 0; page < pages.size(); ++page)
        all += linesOf(pages.at(page), page);
    const QList<Line> lines = withoutRunningLines(all, pages);

    DocumentText text;
    if (lines.isEmpty())
        return text;

    std::vector<double> heights;
    std::vector<double> steps;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        heights.push_back(lines.at(i).box.height());
        if (i > 0 && sameColumn(lines.at(i - 1), lines.at(i)))
            steps.push_back(lines.at(i).box.top() - lines.at(i - 1).box.top());
    }
    const double lineHeight = std::max(1e-3, median(heights, 1));
    std::erase_if(steps, [lineHeight](double s) { return s > 3 * lineHeight; });
    const double step = median(steps, 1.2 * lineHeight);

    // The right edge of each line's column: the farthest right that a line of its page reaching
    // over the same stretch goes. A line ending a sentence well before it ends a paragraph.
    QList<double> columnRight(lines.size());
    for (qsizetype i = 0; i < lines.size();) {
        qsizetype end = i;
        while (end < lines.size() && lines.at(end).page == lines.at(i).page)
            ++end;
        for (qsizetype a = i; a < end; ++a) {
            double right = lines.at(a).box.right();
            // Pages with more lines than a page could hold compare with their neighbours only.
            const qsizetype from = std::max(i, a - 200);
            const qsizetype to = std::min(end, a + 200);
            for (qsizetype b = from; b < to; ++b) {
                if (overlapsHorizontally(lines.at(a).box, lines.at(b).box))
                    right = std::max(right, lines.at(b).box.right());
            }
            columnRight[a] = right;
        }
        i = end;
    }

    auto isHeading = [lineHeight](const Line& line) {
        return line.box.height() > 1.35 * lineHeight && line.text.size() < 300;
    };

    DocumentParagraph paragraph;
    qsizetype paragraphLines = 0;
    auto finish = [&] {
        if (!paragraph.text.isEmpty())
            text.paragraphs.append(paragraph);
        paragraph = DocumentParagraph{};
        paragraphLines = 0;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        const bool heading = isHeading(line);
        if (i > 0 && paragraphLines > 0) {
            const Line& previous = lines.at(i - 1);
            const bool column = sameColumn(previous, line);
            bool breaks = heading != paragraph.heading;
            if (!breaks && column && line.box.top() - previous.box.top() > 1.45 * step)
                breaks = true;
            if (!breaks && !heading) {
                // Indented against the line above (same column) or the line below.
                double reference = column ? previous.box.left() : line.box.left();
                if (i + 1 < lines.size() && sameColumn(line, lines.at(i + 1)))
                    reference = std::min(reference, lines.at(i + 1).box.left());
                if (line.box.left() > reference + 0.6 * lineHeight)
                    breaks = true;
            }
            // The previous line ended a sentence short of its column's right edge. (A break
            // found there wrongly costs nothing: the sentence ends there anyway.)
            if (!breaks && !heading && endsSentence(previous.text) &&
                previous.box.right() < columnRight.at(i - 1) - 2 * lineHeight)
                breaks = true;
            if (breaks)
                finish();
        }
        paragraph.heading = heading;
        LineJoiner::append(paragraph.text, line.text);
        ++paragraphLines;
    }
    finish();
    return text;
}

} // namespace PdfTextAssembler
