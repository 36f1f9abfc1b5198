#include "format_number.h"

#include <algorithm>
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
    bool negative = false;          // below zero and not rounded to zero
    std::string_view integerDigits; // without leading zeros; empty for a zero integer part
    std::string_view fraction;      // exactly `decimals` digits
};

// The digits go into `storage`, which the views of the result point into: a buffer kept by the
// caller's thread, so that formatting a number allocates nothing once it has grown.
RoundedDecimal RoundToDecimals(double value, std::size_t decimals, std::string& storage)
{
    // Shortest round-trip text in fixed notation; the largest double needs 309 integer digits and
    // the smallest subnormal 326 characters.
    char buffer[512];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);

    const auto point = text.find('.');
    const std::string_view integerText = text.substr(0, point);
    const std::string_view fractionText = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);

    // The integer digits, then the fraction's first `decimals` digits.
    std::string& digits = storage;
    digits.assign(integerText);
    if (fractionText.size() > decimals) {
        const bool roundUp = fractionText[decimals] >= '5';
        digits.append(fractionText.substr(0, decimals));
        if (roundUp && !IncrementDigits(digits)) {
            digits.insert(digits.begin(), '1');
        }
    } else {
        digits.append(fractionText);
        digits.append(decimals - fractionText.size(), '0');
    }

    const std::string_view all = digits;
    std::size_t integerLength = all.size() - decimals;
    const std::size_t leadingZeros = std::min(all.find_first_not_of('0'), integerLength);
    const std::string_view integerDigits = all.substr(leadingZeros, integerLength - leadingZeros);
    const std::string_view fraction = all.substr(integerLength);
    const bool isZero = integerDigits.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
    return {value < 0 && !isZero, integerDigits, fraction};
}

// Digits of the number being formatted, one buffer per thread.
std::string& DigitStorage()
{
    thread_local std::string storage;
    return storage;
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
    const RoundedDecimal rounded = RoundToDecimals(value, shape.decimals, DigitStorage());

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
    const RoundedDecimal rounded = RoundToDecimals(value, ShapeOf(pattern).decimals, DigitStorage());
    std::string text = rounded.negative ? "-" : "";
    text += rounded.integerDigits.empty() ? std::string_view("0") : rounded.integerDigits;
    if (!rounded.fraction.empty()) {
        text += '.';
        text += rounded.fraction;
    }
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

void AppendRoundTrip(std::string& out, double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);
    if (!std::isfinite(value) || text.find('.') != std::string_view::npos) {
        out += text;
        return;
    }
    // No point: ".0" before the exponent, or at the end.
    const auto exponent = std::min(text.find('e'), text.size());
    out += text.substr(0, exponent);
    out += ".0";
    out += text.substr(exponent);
}

std::string FormatRoundTrip(double value)
{
    std::string text;
    AppendRoundTrip(text, value);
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
