// Reals written into a caller's buffer, for writers that assemble their
// output without a string per value.
#pragma once

namespace tarivox {

// Room ScriviRealeXML needs at w.
inline constexpr int kSpazioRealeXML = 32;

// Writes x at w exactly as FloatToStrXML writes it and returns the end of the
// text. Zero and short decimals (most prices and quantities) take a short
// way; other values are rounded from one conversion to digits; only values
// that may lie halfway between two 15-digit decimals, and subnormal and
// non-finite ones, go through FloatToStrXML's string.
char* ScriviRealeXML(double x, char* w);

}  // namespace tarivox
