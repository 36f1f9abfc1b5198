// Turns result numbers into the texts shown on the window and written to the report.
// Locale-independent: the caller passes the decimal separator; the engine never reads the locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frecuencias {

// Formats `value` by one of the patterns "0", "#0.000", "##.000", "#0.00", "##.00" or "#.0".
// The digits after the point give the number of decimals, always written; a "0" before the point
// writes a zero integer digit, a "#" alone leaves it out (0.5 under "##.00" is ".50").
// Rounding works on the shortest decimal text that reads back as the same double, half away from
// zero, so 2.675 gives 2.68 under "#0.00": the user reads the decimal value, not the binary one.
// A value that rounds to zero never gets a minus sign.
[[nodiscard]] std::string FormatNumber(double value, std::string_view pattern, std::string_view decimalSeparator);

// The number that FormatNumber's text of `value` by `pattern` shows, at full precision: `value`
// rounded to the pattern's decimals exactly as that text is (2.675 under "#0.00" gives 2.68).
// Whatever is derived from a shown value (the chart's axis top) takes it from here rather than
// reading the text back.
[[nodiscard]] double ValueAsFormatted(double value, std::string_view pattern);

// The shortest text that reads back as the same double, always with a point or an exponent
// (118 gives "118.0"), for machine-readable output.
[[nodiscard]] std::string FormatRoundTrip(double value);

// FormatRoundTrip's text of `value`, appended to `out`.
void AppendRoundTrip(std::string& out, double value);

// AppendRoundTrip for numbers that come back again and again in the same place (the plotting
// positions of a batch depend on n and the rank alone): the caller names the place, the slot, and
// the text last made there is used again when the double is the same to the bit, so that it gets
// the same bytes at the cost of a copy. Slots are made as they are first used. One per thread.
class RoundTripTextMemo {
public:
    void Append(std::string& out, double value, std::size_t slot);

private:
    static constexpr std::size_t kLongestKept = 22; // longer texts are made every time
    struct Slot {
        std::uint64_t bits = 0;  // the double's bits
        std::uint8_t length = 0; // of its text; 0 for a slot without one
        std::array<char, kLongestKept + 1> text{};
    };
    std::vector<Slot> slots_;
};

// The shortest text that reads back as the same double, without a trailing ".0" (1000 gives
// "1000", 1.173 gives "1.173"), with `decimalSeparator`: a value as a data file would write it.
[[nodiscard]] std::string FormatShortest(double value, std::string_view decimalSeparator);

} // namespace frecuencias
