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

    // Shortest round-trip text in fixed notation; the largest double needs 309 integer digits and
    // the smallest subnormal 326 characters.
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);

    const auto point = text.find('.');
    std::string integerDigits(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{} : text.substr(point + 1));

    if (fraction.size() > shape.decimals) {
        const bool roundUp = fraction[shape.decimals] >= '5';
        fraction.resize(shape.decimals);
        if (roundUp) {
            std::string all = integerDigits + fraction;
            if (!IncrementDigits(all)) {
                all.insert(all.begin(), '1');
            }
            integerDigits = all.substr(0, all.size() - shape.decimals);
            fraction = all.substr(all.size() - shape.decimals);
        }
    } else {
        fraction.append(shape.decimals - fraction.size(), '0');
    }

    const auto firstSignificant = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, firstSignificant == std::string::npos ? integerDigits.size() : firstSignificant);
    const bool isZero = integerDigits.empty() && fraction.find_first_not_of('0') == std::string::npos;

    std::string result;
    if (value < 0 && !isZero) {
        result += '-';
    }
    if (integerDigits.empty()) {
        if (shape.zeroIntegerDigit) {
            result += '0';
        }
    } else {
        result += integerDigits;
    }
    if (shape.decimals > 0) {
        result += decimalSeparator;
        result += fraction;
    }
    return result;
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

} // namespace frecuencias
