// Rounding and formatting of prices, quantities and percentages. A number
// format is a descriptor "W.D|T": D decimals, and T = "1" to group the integer
// digits in thousands ("0.2|0", "0.2|1"); an empty descriptor is the general
// form of RealToText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarivox {

// X rounded to N decimals, half away from zero, with a tolerance of 1e-10 of
// the last kept decimal, so that a half stored a little below itself (2.675 is
// 2.67499999999999982...) still rounds up. Computed in extended precision.
// A negative N rounds to a whole number; non-finite values come back as given.
double ArrotondaDecimali(int N, double X);

// X rounded half away from zero to a whole number. Throws TarivoxError for
// not-a-number and for values outside the 64-bit range.
int64_t ArrotondaIntero(double X);

// X written with the descriptor's decimals and grouping, "." as decimal
// separator and the process thousand separator. Throws TarivoxError when the
// descriptor's decimals are not a whole number (for instance "0.2", which has
// no flag part).
std::string FormattaNumero(std::string_view Formato, double X);

// The number that FormattaNumero(Formato, X) shows, read back.
double ArrotondaComeFormato(std::string_view Formato, double X);

// S without the process thousand separator.
std::string TogliSeparatoreMigliaia(std::string_view S);

// Exactly Larghezza characters: S cut, or padded on the right with Riempi.
// Larghezza 0 or less gives the empty text.
std::string AllineaSinistra3(std::string_view S, int Larghezza, char Riempi);

}  // namespace tarivox
