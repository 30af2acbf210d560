// Prices as the Italian lists write them, read alike by every reader that
// does not have a rule of its own.
#pragma once

#include <optional>
#include <string_view>

namespace tarivox {

// The value of a price written the Italian way: "," is the decimal
// separator; a "." before a group of exactly three digits, itself after one
// to three digits that do not begin with "0", is a thousands point and is
// left out; any other "." is a decimal point. So "1.234,50" is 1234.5,
// "12.500" is 12500, "12,50" and "12.50" are 12.5, "0.125" is 0.125. Blanks
// around are ignored; a sign may lead. Empty when the text is empty or is
// still no number (two decimal separators, letters, an exponent).
std::optional<double> NumeroItaliano(std::string_view testo);

}  // namespace tarivox
