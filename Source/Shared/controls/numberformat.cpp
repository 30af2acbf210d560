/*
 * Rounds numbers and turns them into text for a number-format descriptor whose middle part gives
 * the count of decimals and whose last character turns on thousands grouping. FormattaNumero first
 * rounds with ArrotondaDecimali, then builds the digits with FixedDigits and inserts the
 * separators from formats. ArrotondaComeFormato formats a value, strips the grouping and reads the
 * text back, so it returns the number exactly as the format shows it.
 */
#include "Shared/controls/numberformat.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "Platform/tarivoxerror.h"
#include "Shared/controls/processformats.h"
#include "Shared/controls/realtext.h"

namespace tarivox {
namespace {

// Beyond this many decimals 10^N leaves the extended range; no double has
// digits that far down anyway.
constexpr int kMaxDecimals = 4000;

// Whole number of a descriptor's decimals part: an optional sign and digits.
bool ReadWholeNumber(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars rejects a leading '+', so it is skipped here; a lone "+" still fails because no
  // digits remain.
  if (*first == '+') ++first;
  auto r = std::from_chars(first, last, out);
  return r.ec == std::errc() && r.ptr == last && first != last;
}

// Integer and fraction digits of a (finite, >= 0, < 1e18) rounded to
// `decimals` places from its 18-significant-digit decimal expansion, which
// removes only the representation error of a.
void FixedDigits(double a, int decimals, std::string& intPart, std::string& fracPart) {
  char buf[64];
  // Seventeen digits after the point make 18 significant digits, e.g. 0.125 gives
  // "1.25000000000000000e-01".
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
  std::string ds;
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(r.ptr - buf)));
  for (const char* p = buf; p < e; ++p) {
    if (*p != '.') ds += *p;
  }
  long pointPos = 0;
  // The exponent plus one is the count of integer digits, so 0.125 with exponent -1 gives pointPos
  // 0.
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, r.ptr, pointPos);
  ++pointPos;  // number of integer digits of ds
  const long keep = pointPos + decimals;
  std::string kept;
  bool roundUp = false;
  if (keep >= static_cast<long>(ds.size())) {
    kept = ds;
    kept.append(static_cast<size_t>(keep) - ds.size(), '0');
  } else if (keep >= 0) {
    kept = ds.substr(0, static_cast<size_t>(keep));
    roundUp = ds[static_cast<size_t>(keep)] >= '5';
  }
  if (roundUp) {
    long i = static_cast<long>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      // Carry through all nines, e.g. "999" becomes "1000" with one more integer digit.
      kept.insert(kept.begin(), '1');
      ++pointPos;
    }
  }
  if (kept.empty()) {
    intPart = "0";
    fracPart.assign(static_cast<size_t>(decimals), '0');
  } else if (pointPos <= 0) {
    intPart = "0";
    fracPart.assign(static_cast<size_t>(-pointPos), '0');
    fracPart += kept;
  } else {
    intPart = kept.substr(0, static_cast<size_t>(pointPos));
    fracPart = kept.substr(static_cast<size_t>(pointPos));
  }
  size_t firstNonZero = intPart.find_first_not_of('0');
  // Leading zeros go, but one "0" stays when the integer part is all zeros.
  intPart.erase(0, firstNonZero == std::string::npos ? intPart.size() - 1 : firstNonZero);
}

}  // namespace

// Rounds half away from zero on the fraction alone. The 0.5000000001 lifts values stored a hair
// below half, so 2.675 (held as 2.67499…) at N=2 gives 268/100 = 2.68. N above kMaxDecimals
// returns X unchanged.
double ArrotondaDecimali(int N, double X) {
  if (!std::isfinite(X)) return X;
  if (N < 0) N = 0;
  if (N > kMaxDecimals) return X;
  const long double s = X < 0 ? -1.0L : 1.0L;
  const long double A = std::fabs(static_cast<long double>(X));
  long double P = 1.0L;
  for (int i = 0; i < N; ++i) P *= 10.0L;  // exact up to 10^27
  const long double I = std::trunc(A);
  const long double F = A - I;
  const long double R = I + std::trunc(F * P + 0.5000000001L) / P;
  return static_cast<double>(s * R);
}

int64_t ArrotondaIntero(double X) {
  if (std::isnan(X)) {
    throw TarivoxError("Impossibile arrotondare a un numero intero un valore che non \xE8 un numero.");
  }
  // Half away from zero on the magnitude: 2.5 gives 3 and -2.5 gives -3.
  const long double T = std::trunc(std::fabs(static_cast<long double>(X)) + 0.5L);
  // 2^63 is exact in extended precision; -2^63 is the one value of that size
  // a signed 64-bit integer holds.
  const long double limit = 9223372036854775808.0L;
  if (std::isinf(X) || T > limit || (T == limit && X > 0)) {
    throw TarivoxError("Impossibile arrotondare a un numero intero il valore " + RealToText(X) +
                       ": \xE8 fuori dall'intervallo dei numeri interi ammessi.");
  }
  // Only X = -2^63 reaches this, and negating the int64 would overflow.
  if (T == limit) return INT64_MIN;
  const int64_t whole = static_cast<int64_t>(T);
  return X < 0 ? -whole : whole;
}

std::string FormattaNumero(std::string_view Formato, double X) {
  if (Formato.empty()) return RealToText(X);

  // D runs from after the first "." (or from the start) up to the last two
  // characters, a separator and the grouping flag.
  const size_t point = Formato.find('.');
  const size_t from = point == std::string_view::npos ? 0 : point + 1;
  const size_t to = Formato.size() >= 2 ? Formato.size() - 2 : 0;
  // For ".2,1" the point is at 0 and the text runs from 1 to size-2, giving "2" with grouping on.
  // A descriptor with no digits there throws.
  std::string_view decimalsText = to > from ? Formato.substr(from, to - from) : std::string_view();
  int decimals = 0;
  if (!ReadWholeNumber(decimalsText, decimals)) {
    throw TarivoxError("Il formato numerico \"" + std::string(Formato) +
                       "\" non \xE8 valido: il numero di decimali non \xE8 un numero intero.");
  }
  if (decimals < 0) decimals = 0;
  const bool grouped = Formato.back() == '1';

  const double Y = ArrotondaDecimali(decimals, X);
  // FixedDigits needs a finite value below 1e18, so anything else falls back to plain text.
  if (!std::isfinite(Y) || std::fabs(Y) >= 1e18 || decimals > kMaxDecimals) return RealToText(Y);

  std::string intPart, fracPart;
  FixedDigits(std::fabs(Y), decimals, intPart, fracPart);

  std::string out;
  // A small negative value that rounds to zero prints without a minus sign.
  const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  if (Y < 0 && !zero) out += '-';
  if (grouped) {
    for (size_t i = 0; i < intPart.size(); ++i) {
      // A separator goes before each digit with a multiple of three digits after it: "1234567"
      // gives 1,234,567.
      if (i > 0 && (intPart.size() - i) % 3 == 0) out += formats::ThousandSeparator;
      out += intPart[i];
    }
  } else {
    out += intPart;
  }
  if (decimals > 0) {
    out += formats::DecimalSeparator;
    out += fracPart;
  }
  return out;
}

double ArrotondaComeFormato(std::string_view Formato, double X) {
  if (!std::isfinite(X)) return X;
  long double value = 0;
  // When the formatted text does not read back as a number, X is returned unrounded.
  if (!TextToReal(TogliSeparatoreMigliaia(FormattaNumero(Formato, X)), value)) return X;
  return static_cast<double>(value);
}

std::string TogliSeparatoreMigliaia(std::string_view S) {
  std::string r;
  r.reserve(S.size());
  for (char c : S) {
    if (c != formats::ThousandSeparator) r += c;
  }
  return r;
}

// Cuts or pads to exactly Larghezza characters: "ab", 4, '.' gives "ab..".
std::string AllineaSinistra3(std::string_view S, int Larghezza, char Riempi) {
  if (Larghezza <= 0) return std::string();
  const size_t width = static_cast<size_t>(Larghezza);
  std::string r(S.substr(0, width));
  r.append(width - r.size(), Riempi);
  return r;
}

}  // namespace tarivox
