// The one writer and the one reader of real numbers as text. Every place that
// writes a real in the program's general form (documents, messages, number
// formats without fixed decimals) and every place that reads one goes through
// these, so they never depend on the C locale.
#pragma once

#include <string>
#include <string_view>

namespace tarivox {

// The general form: at most 15 significant digits, rounded half away from
// zero, trailing zeros and a needless "." dropped, "." as decimal separator,
// no grouping, "0" for zero, "-" before negatives. Fixed notation from 0.0001
// up to 15 integer digits, otherwise one digit, the fraction, "E", "-" for a
// negative exponent only and the exponent without leading zeros ("1E-5",
// "1.5E20"). Not-a-number and infinities give "NAN", "INF", "-INF".
std::string RealToText(double x);

// Reads a real in the program's syntax: optional blanks, an optional sign,
// digits with at most one "." (the digits may be missing on either side, so
// "." alone is 0, while a sign alone is not a number), an optional exponent
// ("E" or "e", optional sign, digits), optional blanks and nothing else.
// No "," and no thousand separators. False when the text is not such a number
// or lies outside the range of a double (the program keeps its reals in
// doubles, so "1E400" is never read as an infinity); a value too small for
// it reads as zero.
bool TextToReal(std::string_view s, long double& value);

}  // namespace tarivox
