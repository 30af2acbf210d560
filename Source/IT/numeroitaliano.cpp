#include "IT/numeroitaliano.h"

#include <string>

#include "Shared/core/routines.h"

namespace tarivox {

namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> NumeroItaliano(std::string_view testo) {
  size_t a = 0, b = testo.size();
  while (a < b && static_cast<unsigned char>(testo[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(testo[b - 1]) <= ' ') --b;
  const std::string_view t = testo.substr(a, b - a);

  // The number as the reading of reals takes it: at most as long as the
  // text, in a buffer of the stack for the prices of every day.
  char corto[64];
  std::string lungo;
  char* s = corto;
  if (t.size() > sizeof corto) {
    lungo.resize(t.size());
    s = lungo.data();
  }
  size_t k = 0;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) s[k++] = t[i++];
  size_t inizioGruppo = i;  // where the digits before the next point began
  bool decimali = false, cifre = false, primoGruppo = true;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (Cifra(c)) {
      cifre = true;
      s[k++] = c;
      continue;
    }
    if (c != '.' && c != ',') return std::nullopt;
    if (c == '.' && !decimali) {
      size_t j = i + 1;
      while (j < t.size() && Cifra(t[j])) ++j;
      // The first group has one to three digits and no leading zero, each
      // later one exactly three.
      const size_t prima = i - inizioGruppo;
      const bool gruppoPrima = primoGruppo ? prima >= 1 && prima <= 3 && t[inizioGruppo] != '0' : prima == 3;
      const bool migliaia = gruppoPrima && j - i - 1 == 3 && (j == t.size() || t[j] == '.' || t[j] == ',');
      if (migliaia) {
        inizioGruppo = i + 1;
        primoGruppo = false;
        continue;
      }
    }
    if (decimali) return std::nullopt;
    decimali = true;
    s[k++] = '.';
  }
  if (!cifre) return std::nullopt;
  return static_cast<double>(StrToFloatZero(std::string_view(s, k)));
}

}  // namespace tarivox
