#include "Shared/core/realexml.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

// A decimal of at most four places from 1 up to 10^11, written at w; nullptr
// when x is not one. The text is FloatToStrXML's: a decimal D of at most 15
// significant digits whose nearest double is x is the only such decimal (15
// digits tell doubles apart), so it is both the shortest text that reads
// back as x and x rounded to 15 digits, written without exponent in that
// range.
char* DecimaleCorto(double x, char* w) {
  const double a = x < 0 ? -x : x;
  if (!(a >= 1 && a < 1e11)) return nullptr;
  // Four places first: when some d places give x, so do four (the scaled
  // value is k * 10^(4-d), and the quotient the same real, hence the same
  // double), and the fewest places are four less the trailing zeros of k.
  // Below 10^11 the scaled value stays below 10^15, well within the integers
  // a double holds exactly; the larger values are QuindiciCifreIntere's.
  // Rounded to the nearest integer, halfway to even, as nearbyint does: below
  // 2^52 adding and taking away 2^52 leaves no fraction (and makes no call).
  const double k = (a * 10000 + 0x1p52) - 0x1p52;
  if (k / 10000 != a) return nullptr;
  // Divisions by constants only (a division by a power chosen at run time
  // is a slow instruction).
  const auto intero = static_cast<std::uint64_t>(k);
  const std::uint64_t parte = intero / 10000;
  auto frazione = static_cast<std::uint32_t>(intero % 10000);
  if (x < 0) *w++ = '-';
  w = std::to_chars(w, w + 16, parte).ptr;
  if (frazione == 0) return w;
  int d = 4;
  while (frazione % 10 == 0) {
    frazione /= 10;
    --d;
  }
  // d is the fewest places that give x, so the last of them is no zero.
  *w++ = '.';
  for (int i = d - 1; i >= 0; --i, frazione /= 10) w[i] = static_cast<char>('0' + frazione % 10);
  return w + d;
}

// The other values from 1 up to 10^15, written at w as FloatToStrXML writes
// them (x rounded to 15 significant digits, halfway cases away from zero,
// trailing zeros dropped) in exact integer arithmetic: x is m / 2^sh, so its
// 15 digits are m * 10^(14-E) / 2^sh rounded, E being the place of x's first
// digit, and the remainder tells exactly whether x lies halfway. nullptr when
// x is outside that range, or rounds up to 10^15.
char* QuindiciCifreIntere(double x, char* w) {
  const double a = x < 0 ? -x : x;
  if (!(a >= 1 && a < 1e15)) return nullptr;
  std::uint64_t bit;
  std::memcpy(&bit, &a, sizeof bit);
  const int k = static_cast<int>(bit >> 52) - 1023;  // 2^k <= a < 2^(k+1), k from 0 to 49
  const int sh = 52 - k;
  const std::uint64_t m = (bit & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  static constexpr double kPotenze[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  static constexpr std::uint64_t kPotenzeIntere[] = {1ull,
                                                     10ull,
                                                     100ull,
                                                     1000ull,
                                                     10000ull,
                                                     100000ull,
                                                     1000000ull,
                                                     10000000ull,
                                                     100000000ull,
                                                     1000000000ull,
                                                     10000000000ull,
                                                     100000000000ull,
                                                     1000000000000ull,
                                                     10000000000000ull,
                                                     100000000000000ull,
                                                     1000000000000000ull};
  // floor(k log10 2) is E or one less.
  int e = (k * 1233) >> 12;
  if (a >= kPotenze[e + 1]) ++e;
  const unsigned __int128 scalato = static_cast<unsigned __int128>(m) * kPotenzeIntere[14 - e];
  std::uint64_t cifre = static_cast<std::uint64_t>(scalato >> sh);
  const unsigned __int128 resto = scalato - (static_cast<unsigned __int128>(cifre) << sh);
  if (resto >= static_cast<unsigned __int128>(1) << (sh - 1)) ++cifre;
  if (cifre == kPotenzeIntere[15]) {
    if (e == 14) return nullptr;
    cifre = kPotenzeIntere[14];
    ++e;
  }
  char testo[15];
  for (int i = 14; i >= 0; --i, cifre /= 10) testo[i] = static_cast<char>('0' + cifre % 10);
  int n = 15;
  while (testo[n - 1] == '0') --n;  // the first digit is no zero
  if (x < 0) *w++ = '-';
  const int intere = e + 1;
  if (n <= intere) {
    std::memcpy(w, testo, static_cast<std::size_t>(n));
    w += n;
    for (int i = n; i < intere; ++i) *w++ = '0';
    return w;
  }
  std::memcpy(w, testo, static_cast<std::size_t>(intere));
  w += intere;
  *w++ = '.';
  std::memcpy(w, testo + intere, static_cast<std::size_t>(n - intere));
  return w + (n - intere);
}

// Any other finite x but a subnormal one, written at w as FloatToStrXML
// writes it: rounded to 15 significant digits, halfway cases away from zero,
// trailing zeros dropped, without exponent from 1E-4 up to 10^15. The 15
// digits come from the correctly rounded 16: unless the 16th is a 5, rounding
// those again gives what rounding x does (what was cut below the 16th digit
// cannot move the 15th across its halfway point). With a 5, x may lie just
// halfway, where the rule differs from to_chars', and nullptr leaves it to
// FloatToStrXML.
char* QuindiciCifre(double x, char* w) {
  const double a = x < 0 ? -x : x;
  if (!std::isnormal(a)) return nullptr;
  char testo[40];  // "d.ddddddddddddddde+xxx"
  const char* const fineTesto = std::to_chars(testo, testo + sizeof testo, a, std::chars_format::scientific, 15).ptr;
  char cifre[16];
  cifre[0] = testo[0];
  std::memcpy(cifre + 1, testo + 2, 15);
  if (cifre[15] == '5') return nullptr;
  const char* e = testo + 18;  // after the 'e'
  const bool esponenteNegativo = *e == '-';
  int esponente = 0;
  for (++e; e != fineTesto; ++e) esponente = esponente * 10 + (*e - '0');
  if (esponenteNegativo) esponente = -esponente;
  if (cifre[15] > '5') {
    int i = 14;
    while (i >= 0 && cifre[i] == '9') cifre[i--] = '0';
    if (i >= 0) {
      ++cifre[i];
    } else {
      cifre[0] = '1';
      ++esponente;
    }
  }
  int n = 15;
  while (n > 1 && cifre[n - 1] == '0') --n;

  if (x < 0) *w++ = '-';
  if (esponente >= 15 || esponente < -4) {
    *w++ = cifre[0];
    if (n > 1) {
      *w++ = '.';
      std::memcpy(w, cifre + 1, static_cast<std::size_t>(n - 1));
      w += n - 1;
    }
    *w++ = 'E';
    if (esponente < 0) *w++ = '-';
    return std::to_chars(w, w + 8, esponente < 0 ? -esponente : esponente).ptr;
  }
  if (esponente < 0) {
    *w++ = '0';
    *w++ = '.';
    for (int i = -1; i > esponente; --i) *w++ = '0';
    std::memcpy(w, cifre, static_cast<std::size_t>(n));
    return w + n;
  }
  const int intere = esponente + 1;
  if (n <= intere) {
    std::memcpy(w, cifre, static_cast<std::size_t>(n));
    w += n;
    for (int i = n; i < intere; ++i) *w++ = '0';
    return w;
  }
  std::memcpy(w, cifre, static_cast<std::size_t>(intere));
  w += intere;
  *w++ = '.';
  std::memcpy(w, cifre + intere, static_cast<std::size_t>(n - intere));
  return w + (n - intere);
}

}  // namespace

char* ScriviRealeXML(double x, char* w) {
  if (x == 0) {
    *w = '0';
    return w + 1;
  }
  if (char* fine = DecimaleCorto(x, w)) return fine;
  if (char* fine = QuindiciCifreIntere(x, w)) return fine;
  if (char* fine = QuindiciCifre(x, w)) return fine;
  const std::string t = FloatToStrXML(x);
  std::memcpy(w, t.data(), t.size());
  return w + t.size();
}

}  // namespace tarivox
