// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/balloon/BalloonPlacement.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Side = BalloonGeometry::Side;

// Works out where a balloon goes around a character, from rectangles alone and with no state kept
// between calls. place() tries the four sides, above first: candidate() gives a body and tail tip
// for a side, and slidClear() adds shifted copies if that body covers an area to keep clear. The
// first option that passes fits() and coversAny() wins; a second round ignores the areas.
// tailTowards() then joins the chosen body to the tip, and both are converted to window
// coordinates.
double clampBetween(double value, double low, double high)
{
    return high < low ? low : std::clamp(value, low, high);
}

// A possible place in screen coordinates. Sliding moves the body only; the tip stays on the
// character.
struct Candidate
{
    Side side;
    QRectF body;
    QPointF tip;
};

// Where on the character each kind of tail points: the head for the sides above and beside,
// the feet's side for below.
Candidate candidate(Side side, QSizeF size, const QRectF& character, const QRectF& screen)
{
    const double margin = BalloonPlacement::kScreenMargin;
    const double tail = BalloonPlacement::kTailLength;
    // A quarter of the way down: with the top at 100 and a height of 200, tails from the sides
    // point at y 150.
    const QPointF head(character.center().x(), character.top() + character.height() * 0.25);
    Candidate result{side, QRectF(QPointF(), size), QPointF()};
    switch (side) {
    case Side::Above:
        // Slightly inside the character's rectangle: top 100 and height 200 put the tip at y 112.
        result.tip = QPointF(head.x(), character.top() + character.height() * 0.06);
        result.body.moveBottom(result.tip.y() - tail);
        // Centred on the head, then pushed inside the margins. A body too wide for the screen
        // turns the limits around; clampBetween() then picks the left margin, where std::clamp
        // would be undefined.
        result.body.moveLeft(clampBetween(head.x() - size.width() / 2, screen.left() + margin,
                                          screen.right() - margin - size.width()));
        break;
    case Side::Below:
        result.tip = QPointF(head.x(), character.bottom() - character.height() * 0.04);
        result.body.moveTop(result.tip.y() + tail);
        result.body.moveLeft(clampBetween(head.x() - size.width() / 2, screen.left() + margin,
                                          screen.right() - margin - size.width()));
        break;
    case Side::Right:
        // For a character from x 300 to 400 the tip is at 382. Only the position along the side is
        // clamped; a body that leaves the screen in the other direction is rejected by fits().
        result.tip = QPointF(character.right() - character.width() * 0.18, head.y());
        result.body.moveLeft(result.tip.x() + tail);
        result.body.moveTop(clampBetween(head.y() - size.height() / 2, screen.top() + margin,
                                         screen.bottom() - margin - size.height()));
        break;
    case Side::Left:
        result.tip = QPointF(character.left() + character.width() * 0.18, head.y());
        result.body.moveRight(result.tip.x() - tail);
        result.body.moveTop(clampBetween(head.y() - size.height() / 2, screen.top() + margin,
                                         screen.bottom() - margin - size.height()));
        break;
    }
    return result;
}

bool fits(const QRectF& body, const QRectF& screen)
{
    const double margin = BalloonPlacement::kScreenMargin;
    // The half pixel lets a body clamped exactly to the margin pass in spite of floating-point
    // rounding.
    return body.left() >= screen.left() + margin - 0.5 &&
           body.top() >= screen.top() + margin - 0.5 &&
           body.right() <= screen.right() - margin + 0.5 &&
           body.bottom() <= screen.bottom() - margin + 0.5;
}

bool coversAny(const QRectF& body, const QList<QRect>& keepClear)
{
    return std::any_of(keepClear.cbegin(), keepClear.cend(), [&body](const QRect& area) {
        // A body that merely touches an area's edge does not count as covering it.
        return !area.isEmpty() && body.intersects(QRectF(area));
    });
}

// The same place with the body slid along the character's side, just clear of an area it
// covers, as long as the tail can still reach the character from the body.
QList<Candidate> slidClear(const Candidate& base, const QList<QRect>& keepClear)
{
    // The tail's base needs a straight piece of edge, so the tip has to stay this far from both
    // ends of the body.
    const double inset = BalloonPlacement::kCornerRadius + BalloonPlacement::kTailHalfWidth;
    const double gap = BalloonPlacement::kScreenMargin;
    const bool horizontal = base.side == Side::Above || base.side == Side::Below;
    QList<Candidate> slid;
    // Areas are handled one at a time, so a shifted body may land on another area or off the
    // screen; place() checks every result again.
    for (const QRect& area : keepClear) {
        const QRectF areaF(area);
        if (area.isEmpty() || !base.body.intersects(areaF))
            continue;
        if (horizontal) {
            // Tries both ends of the area: a body 200 wide and an area from x 500 to 600 give a
            // left edge of 300 less the gap, or 600 plus the gap.
            for (double left : {areaF.left() - base.body.width() - gap, areaF.right() + gap}) {
                Candidate moved = base;
                moved.body.moveLeft(left);
                if (base.tip.x() >= moved.body.left() + inset &&
                    base.tip.x() <= moved.body.right() - inset)
                    slid.append(moved);
            }
        } else {
            for (double top : {areaF.top() - base.body.height() - gap, areaF.bottom() + gap}) {
                Candidate moved = base;
                moved.body.moveTop(top);
                if (base.tip.y() >= moved.body.top() + inset &&
                    base.tip.y() <= moved.body.bottom() - inset)
                    slid.append(moved);
            }
        }
    }
    return slid;
}

// The triangle from the body's edge facing the tip to the tip.
QPolygonF tailTowards(const QRectF& body, QPointF tip, Side side)
{
    const double half = BalloonPlacement::kTailHalfWidth;
    const double inset = BalloonPlacement::kCornerRadius + half;
    QPolygonF tail;
    if (side == Side::Above || side == Side::Below) {
        // One pixel inside the body, so that the tail and the body overlap.
        const double y = side == Side::Above ? body.bottom() - 1 : body.top() + 1;
        // The base follows the tip but stops before the rounded corners, so the tail slants when
        // the screen edge has pushed the body aside.
        const double x = clampBetween(tip.x(), body.left() + inset, body.right() - inset);
        tail << QPointF(x - half, y) << tip << QPointF(x + half, y);
    } else {
        const double x = side == Side::Right ? body.left() + 1 : body.right() - 1;
        const double y = clampBetween(tip.y(), body.top() + inset, body.bottom() - inset);
        tail << QPointF(x, y - half) << tip << QPointF(x, y + half);
    }
    return tail;
}

} // namespace

BalloonGeometry BalloonPlacement::place(QSize bodySize, const QRect& character, const QRect& screen,
                                        const QList<QRect>& keepClear)
{
    const QRectF characterF(character);
    // Screen pixels run from left to left + width - 1; the float rectangle covers them all.
    const QRectF screenF(screen.left(), screen.top(), screen.width(), screen.height());
    const QSizeF size(bodySize);

    // The side with more room is tried first, and a tie goes to the right. On a screen from 0 to
    // 1920, a character from 1500 to 1600 has 320 on its right and 1500 on its left, so left comes
    // first.
    const bool roomOnRight =
        screenF.right() - characterF.right() >= characterF.left() - screenF.left();
    const std::array<Side, 4> order =
        roomOnRight ? std::array{Side::Above, Side::Right, Side::Left, Side::Below}
                    : std::array{Side::Above, Side::Left, Side::Right, Side::Below};
    // Stays in use if neither round finds a place.
    Candidate chosen = candidate(Side::Above, size, characterF, screenF);
    bool found = false;
    // First a place that fits and leaves everything clear; failing that, one that fits.
    for (const bool mindKeepClear : {true, false}) {
        for (Side side : order) {
            const Candidate attempt = candidate(side, size, characterF, screenF);
            QList<Candidate> attempts{attempt};
            // Added after the unshifted place, so the body slides only when it has to.
            if (mindKeepClear)
                attempts += slidClear(attempt, keepClear);
            for (const Candidate& option : std::as_const(attempts)) {
                if (fits(option.body, screenF) &&
                    !(mindKeepClear && coversAny(option.body, keepClear))) {
                    chosen = option;
                    found = true;
                    break;
                }
            }
            // A break leaves one loop only; found carries the result out through the outer two.
            if (found)
                break;
        }
        if (found)
            break;
    }
    if (!found) {
        // Nowhere fits whole (a tiny screen): keep it above, pushed inside the screen.
        chosen.body.moveTop(std::max(chosen.body.top(), screenF.top() + kScreenMargin));
    }

    BalloonGeometry geometry;
    geometry.side = chosen.side;
    // Built from the final body, because sliding or pushing it moves the edge that the tail starts
    // from.
    QPolygonF tail = tailTowards(chosen.body, chosen.tip, chosen.side);
    const QRectF area = chosen.body.united(tail.boundingRect()).adjusted(-2, -2, 2, 2);
    // Rounds outwards so that nothing is cut off: an area from 10.3 to 50.2 gives an origin of 10
    // and a width of 41.
    const QPoint origin(int(std::floor(area.left())), int(std::floor(area.top())));
    geometry.window = QRect(origin, QSize(int(std::ceil(area.right())) - origin.x(),
                                          int(std::ceil(area.bottom())) - origin.y()));
    // Moved by the whole-pixel origin, so body and tail keep their exact place on the screen,
    // fractions included.
    geometry.body = chosen.body.translated(-QPointF(origin));
    geometry.tail = tail.translated(-QPointF(origin));
    return geometry;
}
