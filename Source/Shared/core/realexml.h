// Reals written into a caller's buffer, for writers that assemble their
// output without a string per value.
#pragma once

namespace tarivox {

// Room ScriviRealeXML needs at w.
inline constexpr int kSpazioRealeXML = 32;

// Writes x at w exactly as FloatToStrXML writes it and returns the end of the
// text. Zero and short decimals (most prices and quantities) take a short
// way that makes no string.
char* ScriviRealeXML(double x, char* w);

}  // namespace tarivox
