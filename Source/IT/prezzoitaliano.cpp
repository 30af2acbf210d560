#include "IT/prezzoitaliano.h"

#include <cmath>
#include <string>

#include "Platform/realtext.h"

namespace tarivox {

namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool LeggiPrezzoItaliano(std::string_view testo, double& valore) {
  std::string t;
  t.reserve(testo.size());
  for (size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == ',') {
      t.push_back('.');
    } else if (c == '.') {
      // A thousands point stands between digits, before exactly three.
      size_t n = 0;
      while (i + 1 + n < testo.size() && Cifra(testo[i + 1 + n])) ++n;
      const bool migliaia = n == 3 && i > 0 && Cifra(testo[i - 1]);
      if (!migliaia) t.push_back('.');
    } else {
      t.push_back(c);
    }
  }
  // Only digits, a sign, blanks and the separator: no exponent of another syntax.
  for (char c : t)
    if (!Cifra(c) && c != '.' && c != '-' && c != '+' && c != ' ' && c != '\t') return false;
  if (t.find_first_of("0123456789") == std::string::npos) return false;
  long double v = 0;
  if (!TextToReal(t, v) || !std::isfinite(static_cast<double>(v))) return false;
  valore = static_cast<double>(v);
  return true;
}

}  // namespace tarivox
