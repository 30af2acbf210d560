#include "Platform/realtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace tarivox {
namespace {

constexpr int kGeneralDigits = 15;

// Splits the output of to_chars in scientific form ("d.ddde+xx") into its
// digits and decimal exponent.
void SplitScientific(const char* first, const char* last, std::string& digits, int& exponent) {
  digits.clear();
  const char* e = static_cast<const char*>(std::memchr(first, 'e', static_cast<size_t>(last - first)));
  for (const char* p = first; p < e; ++p) {
    if (*p != '.') digits += *p;
  }
  ++e;
  if (*e == '+') ++e;
  std::from_chars(e, last, exponent);
}

// True when the exact binary value of a (> 0) lies exactly halfway between
// two 15-digit decimals: its exact expansion is 16 significant digits ending
// in 5. Only then does rounding half away from zero differ from the
// correctly rounded (half-even) output of to_chars.
bool IsExactTie(double a, const std::string& digits16) {
  if (digits16.size() != kGeneralDigits + 1 || digits16.back() != '5') return false;
  // A double's exact decimal expansion has at most 767 significant digits.
  char buf[800];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 780);
  std::string exact;
  int exponent = 0;
  SplitScientific(buf, r.ptr, exact, exponent);
  if (exact.compare(0, digits16.size(), digits16) != 0) return false;
  return exact.find_first_not_of('0', digits16.size()) == std::string::npos;
}

// Rough decimal exponent of a clean number text ("123.4e-7"): enough to tell
// a value too small to represent from one too large.
long DecimalMagnitude(std::string_view clean) {
  size_t e = clean.find('e');
  std::string_view mantissa = clean.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view ex = clean.substr(e + 1);
    bool neg = !ex.empty() && ex.front() == '-';
    if (neg) ex.remove_prefix(1);
    for (char c : ex) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    if (neg) exponent = -exponent;
  }
  size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  size_t firstNonZero = whole.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos) return exponent + static_cast<long>(whole.size() - firstNonZero);
  if (point == std::string_view::npos) return exponent;
  std::string_view frac = mantissa.substr(point + 1);
  size_t lead = frac.find_first_not_of('0');
  return exponent - static_cast<long>(lead == std::string_view::npos ? frac.size() : lead);
}

// a (> 0) rounded to 15 significant digits, halfway cases away from zero:
// its digits (trailing zeros allowed) and decimal exponent.
void RoundToGeneralDigits(double a, std::string& digits, int& exponent) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, kGeneralDigits - 1);
  SplitScientific(buf, r.ptr, digits, exponent);

  // to_chars rounds exact ties to even; the program rounds them away from zero.
  char buf16[64];
  auto r16 = std::to_chars(buf16, buf16 + sizeof buf16, a, std::chars_format::scientific, kGeneralDigits);
  std::string digits16;
  int exponent16 = 0;
  SplitScientific(buf16, r16.ptr, digits16, exponent16);
  if (IsExactTie(a, digits16)) {
    digits = digits16.substr(0, kGeneralDigits);
    exponent = exponent16;
    int i = kGeneralDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
}

}  // namespace

std::string RealToText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";
  const bool negative = std::signbit(x);
  const double a = std::fabs(x);

  char buf[64];
  std::string digits;
  int exponent = 0;
  // Most values are short decimals (prices, quantities). When the shortest
  // text that reads back as a has at most 14 digits, it is a's rounding to
  // 15 digits, and a cannot lie halfway between two 15-digit decimals: a
  // differs from it by less than half a unit in its last place, at most
  // 1.2E-16 times a, far less than half a step of 15 digits. The longer
  // conversions are needed only for the others, and for subnormal values,
  // whose last place is coarser than that.
  bool corta = false;
  if (std::isnormal(a)) {
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    SplitScientific(buf, r.ptr, digits, exponent);
    corta = digits.size() < kGeneralDigits;
  }
  if (!corta) RoundToGeneralDigits(a, digits, exponent);

  size_t last = digits.find_last_not_of('0');
  digits.resize(last + 1);

  std::string out;
  if (negative) out += '-';
  if (exponent >= -4 && exponent < kGeneralDigits) {
    if (exponent >= 0) {
      const size_t intDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out.append(digits, 0, intDigits);
        out += '.';
        out.append(digits, intDigits, std::string::npos);
      }
    } else {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    out += std::to_string(std::abs(exponent));
  }
  return out;
}

bool TextToReal(std::string_view s, long double& value) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t mantissaStart = i;
  bool anyDigit = false;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, anyDigit = true;
  bool point = false;
  if (i < n && s[i] == '.') {
    point = true;
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, anyDigit = true;
  }
  if (!anyDigit && !point) return false;
  size_t mantissaEnd = i;
  size_t exponentStart = i, exponentEnd = i;
  bool negativeExponent = false;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    exponentStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == exponentStart) return false;
    exponentEnd = i;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return false;

  if (!anyDigit) {  // "." alone, possibly with a sign and an exponent
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  if (std::numeric_limits<long double>::digits >= 64 && exponentEnd == exponentStart &&
      mantissaEnd - mantissaStart <= 20) {
    // Most numbers are short decimals: their digits fit an integer that an
    // extended real holds exactly, and so does the power of ten, so one
    // division rounds them exactly as the full reading does.
    static constexpr long double kPotenze[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                               1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
    uint64_t m = 0;
    size_t decimali = 0, cifre = 0;
    for (size_t k = mantissaStart; k < mantissaEnd; ++k) {
      if (s[k] == '.') {
        decimali = mantissaEnd - k - 1;
        continue;
      }
      m = m * 10 + static_cast<uint64_t>(s[k] - '0');
      ++cifre;
    }
    if (cifre <= 19) {
      long double v = static_cast<long double>(m) / kPotenze[decimali];
      value = negative ? -v : v;
      return true;
    }
  }
  // from_chars wants no sign and at least one digit before an exponent.
  std::string clean;
  clean.reserve(mantissaEnd - mantissaStart + exponentEnd - exponentStart + 4);
  clean.append(s.substr(mantissaStart, mantissaEnd - mantissaStart));
  if (clean.front() == '.') clean.insert(clean.begin(), '0');
  if (exponentEnd > exponentStart) {
    clean += negativeExponent ? "e-" : "e";
    clean.append(s.substr(exponentStart, exponentEnd - exponentStart));
  }
  long double v = 0;
  auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
  if (r.ptr != clean.data() + clean.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large is not a number.
    if (DecimalMagnitude(clean) >= 0) return false;
    v = 0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  // Every real of the program ends in a double: a value past its range
  // would turn into an infinity there, so it is no number here either.
  if (std::isinf(static_cast<double>(v))) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace tarivox
