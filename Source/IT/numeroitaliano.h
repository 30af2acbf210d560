// Prices as the Italian lists write them, read alike by every Italian reader.
#pragma once

#include <optional>
#include <string_view>

#include "Platform/tarivoxerror.h"

namespace tarivox {

class ContestoConversione;

// The value of a price written the Italian way: "," is the decimal
// separator; a "." before a group of exactly three digits, itself after one
// to three digits that do not begin with "0", is a thousands point and is
// left out; any other "." is a decimal point. So "1.234,50" is 1234.5,
// "12.500" is 12500, "1.250" is 1250, "12,50" and "12.50" are 12.5, "0.125"
// is 0.125. A blank (or a no-break space) before such a group of three
// digits groups thousands too ("1 234,50"). Blanks around, a currency mark
// "€" before or after the number and a leading "L." are ignored; a sign
// may lead ("-2,50" is -2.5, "€ -2,50" too). Empty when the text is empty
// or is still no number (two decimal separators, letters, an exponent).
std::optional<double> NumeroItaliano(std::string_view testo);

// The price of item `voce` as the source writes it at `dove`, read by
// NumeroItaliano. An empty text is 0. A text that is still no number ("n.d.",
// "a corpo", "-"), or a number too large to hold, is 0 too, and a run
// warning names the item, the text as written and where it stands: the run
// goes on.
double PrezzoItaliano(std::string_view testo, std::string_view voce, const Luogo& dove, ContestoConversione& ctx);

}  // namespace tarivox
