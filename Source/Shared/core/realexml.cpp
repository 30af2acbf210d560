#include "Shared/core/realexml.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

// A decimal of at most four places from 1 up to 10^15, written at w; nullptr
// when x is not one. The text is FloatToStrXML's: a decimal D of at most 15
// significant digits whose nearest double is x is the only such decimal (15
// digits tell doubles apart), so it is both the shortest text that reads
// back as x and x rounded to 15 digits, written without exponent in that
// range.
char* DecimaleCorto(double x, char* w) {
  constexpr double kPotenze[] = {1, 10, 100, 1000, 10000};
  constexpr std::uint64_t kPotenzeIntere[] = {1, 10, 100, 1000, 10000};
  const double a = x < 0 ? -x : x;
  if (!(a >= 1 && a < 1e15)) return nullptr;
  for (int d = 0; d < 5; ++d) {
    const double scalato = a * kPotenze[d];
    if (scalato >= 1e15) return nullptr;
    const double k = std::nearbyint(scalato);
    // k and 10^d are exact, so the quotient is the double nearest to k/10^d.
    if (k / kPotenze[d] != a) continue;
    const auto intero = static_cast<std::uint64_t>(k);
    const std::uint64_t parte = intero / kPotenzeIntere[d];
    std::uint64_t frazione = intero % kPotenzeIntere[d];
    if (x < 0) *w++ = '-';
    w = std::to_chars(w, w + 16, parte).ptr;
    if (frazione == 0) return w;
    // d is the fewest places that give x, so the last of them is no zero.
    *w++ = '.';
    for (int i = d - 1; i >= 0; --i, frazione /= 10) w[i] = static_cast<char>('0' + frazione % 10);
    return w + d;
  }
  return nullptr;
}

}  // namespace

char* ScriviRealeXML(double x, char* w) {
  if (x == 0) {
    *w = '0';
    return w + 1;
  }
  if (char* fine = DecimaleCorto(x, w)) return fine;
  const std::string t = FloatToStrXML(x);
  std::memcpy(w, t.data(), t.size());
  return w + t.size();
}

}  // namespace tarivox
