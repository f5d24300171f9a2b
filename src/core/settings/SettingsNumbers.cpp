// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SettingsNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Turns settings text into a double and doubles into whole numbers. parseNumber checks the
// characters itself and leaves only the conversion to from_chars; roundedInto then rounds and
// checks the limits for toInt16 and toInt32. Absence of a number is an empty optional, while a
// number too large becomes infinity and is refused only when it is converted.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Rounds first, then checks the limits: for qint16, 32767.4 gives 32767, but 32767.5 rounds to
// 32768 and gives nothing. The check must precede the cast, since casting a double that does not
// fit is undefined.
template <typename Integer> std::optional<Integer> roundedInto(double value)
{
    const double rounded = SettingsNumbers::roundHalfToEven(value);
    // NaN fails both comparisons.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Integer>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Integer>::max())))
        return std::nullopt;
    return static_cast<Integer>(rounded);
}

} // namespace

namespace SettingsNumbers {

std::optional<double> parseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < trimmed.size() &&
        (trimmed.at(position) == u'+' || trimmed.at(position) == u'-')) {
        negative = trimmed.at(position) == u'-';
        ++position;
    }
    std::string digits; // plain ASCII for from_chars, which ignores the locale
    bool seenPoint = false;
    bool seenDigit = false;
    bool nonZeroBeforePoint = false;
    for (; position < trimmed.size(); ++position) {
        const QChar c = trimmed.at(position);
        if (isAsciiDigit(c)) {
            seenDigit = true;
            nonZeroBeforePoint = nonZeroBeforePoint || (!seenPoint && c != u'0');
            digits.push_back(static_cast<char>(c.unicode()));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            digits.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    // A zero is added on a bare side of the point, so ".5" is converted as "0.5" and "4." as
    // "4.0".
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    if (digits.back() == '.')
        digits.push_back('0');
    double magnitude = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // from_chars reports the same error for too large and too small and leaves magnitude
    // untouched. A non-zero digit before the point means too large; otherwise the value is so
    // close to zero that 0 stands for it.
    if (error == std::errc::result_out_of_range)
        magnitude = nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

double roundHalfToEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5)
        return floor;
    if (fraction > 0.5)
        return floor + 1.0;
    // Exactly halfway, the even neighbour wins: 2.5 has floor 2 and stays there, while -2.5 has
    // floor -3, which is odd, and goes up to -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<qint16> toInt16(double value)
{
    return roundedInto<qint16>(value);
}

std::optional<qint32> toInt32(double value)
{
    return roundedInto<qint32>(value);
}

} // namespace SettingsNumbers
