// Prices as the Italian lists write them: "," is the decimal separator and a
// "." before a group of exactly three digits is a thousands point
// ("1.234,50" is 1234.5, "12.500" is 12500); a "." before one, two or more
// than three digits is a decimal point ("12.50" is 12.5).
#pragma once

#include <string_view>

namespace tarivox {

// False when the text, blanks around it aside, is no such number (also when
// it is empty: what an empty price means is the reader's to say).
bool LeggiPrezzoItaliano(std::string_view testo, double& valore);

}  // namespace tarivox
