#include "format_number.h"

#include <charconv>
#include <cmath>

namespace frecuencias {

namespace {

struct PatternShape {
    std::size_t decimals = 0;      // digits written after the decimal separator
    bool zeroIntegerDigit = false; // write "0" when the integer part is zero
};

PatternShape ShapeOf(std::string_view pattern)
{
    const auto point = pattern.find('.');
    if (point == std::string_view::npos) {
        return {0, pattern.find('0') != std::string_view::npos};
    }
    return {pattern.size() - point - 1, pattern.substr(0, point).find('0') != std::string_view::npos};
}

// Adds one unit in the last place of a string of decimal digits; returns false on carry out.
bool IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// `value` rounded to `decimals` decimals, as digits: rounding works on the shortest decimal text
// that reads back as the same double, half away from zero.
struct RoundedDecimal {
    bool negative = false;     // below zero and not rounded to zero
    std::string integerDigits; // without leading zeros; empty for a zero integer part
    std::string fraction;      // exactly `decimals` digits
};

RoundedDecimal RoundToDecimals(double value, std::size_t decimals)
{
    // Shortest round-trip text in fixed notation; the largest double needs 309 integer digits and
    // the smallest subnormal 326 characters.
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);

    const auto point = text.find('.');
    std::string integerDigits(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{} : text.substr(point + 1));

    if (fraction.size() > decimals) {
        const bool roundUp = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (roundUp) {
            std::string all = integerDigits + fraction;
            if (!IncrementDigits(all)) {
                all.insert(all.begin(), '1');
            }
            integerDigits = all.substr(0, all.size() - decimals);
            fraction = all.substr(all.size() - decimals);
        }
    } else {
        fraction.append(decimals - fraction.size(), '0');
    }

    const auto firstSignificant = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, firstSignificant == std::string::npos ? integerDigits.size() : firstSignificant);
    const bool isZero = integerDigits.empty() && fraction.find_first_not_of('0') == std::string::npos;
    return {value < 0 && !isZero, std::move(integerDigits), std::move(fraction)};
}

} // namespace

std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator)
{
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const PatternShape shape = ShapeOf(pattern);
    const RoundedDecimal rounded = RoundToDecimals(value, shape.decimals);

    std::string result;
    if (rounded.negative) {
        result += '-';
    }
    if (rounded.integerDigits.empty()) {
        if (shape.zeroIntegerDigit) {
            result += '0';
        }
    } else {
        result += rounded.integerDigits;
    }
    if (shape.decimals > 0) {
        result += decimalSeparator;
        result += rounded.fraction;
    }
    return result;
}

double ValueAsFormatted(double value, std::string_view pattern)
{
    if (!std::isfinite(value)) {
        return value;
    }
    const RoundedDecimal rounded = RoundToDecimals(value, ShapeOf(pattern).decimals);
    std::string text = rounded.negative ? "-" : "";
    text += rounded.integerDigits.empty() ? std::string("0") : rounded.integerDigits;
    if (!rounded.fraction.empty()) {
        text += '.';
        text += rounded.fraction;
    }
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

std::string FormatRoundTrip(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc{} ? end : buffer);
    if (!std::isfinite(value)) {
        return text;
    }
    const auto exponent = text.find('e');
    if (text.find('.') == std::string::npos) {
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

std::string FormatShortest(double value, std::string_view decimalSeparator)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc{} ? end : buffer);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

} // namespace frecuencias
