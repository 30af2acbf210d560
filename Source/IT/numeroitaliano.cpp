#include "IT/numeroitaliano.h"

#include <cmath>
#include <string>

#include "Shared/core/conversione.h"
#include "Platform/realtext.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }

// The length of the blank at `i`: a plain blank or a control byte, a
// no-break space in Windows-1252 (0xA0) or in UTF-8 (C2 A0); 0 when none.
size_t Spazio(std::string_view t, size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  if (c <= ' ' || c == 0xA0) return 1;
  if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xA0) return 2;
  return 0;
}

// The length of the euro mark at `i`, in Windows-1252 (0x80) or UTF-8
// (E2 82 AC); 0 when none.
size_t Euro(std::string_view t, size_t i) {
  if (t[i] == '\x80') return 1;
  if (t.substr(i, 3) == "\xE2\x82\xAC") return 3;
  return 0;
}

std::string_view SenzaSpaziAiLati(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b) {
    const size_t n = Spazio(t, a);
    if (!n) break;
    a += n;
  }
  while (b > a) {
    if (static_cast<unsigned char>(t[b - 1]) <= ' ' || t[b - 1] == '\xA0') {
      b -= (t[b - 1] == '\xA0' && b - 1 > a && t[b - 2] == '\xC2') ? 2 : 1;
      continue;
    }
    break;
  }
  return t.substr(a, b - a);
}

// The number without the marks that may stand around it: a leading "€" or
// "L." and a trailing "€", with their blanks.
std::string_view SenzaValuta(std::string_view t) {
  t = SenzaSpaziAiLati(t);
  if (!t.empty()) {
    if (const size_t n = Euro(t, 0)) {
      t = SenzaSpaziAiLati(t.substr(n));
    } else if (t.size() > 2 && t.substr(0, 2) == "L.") {
      t = SenzaSpaziAiLati(t.substr(2));
    }
  }
  if (!t.empty()) {
    if (t.back() == '\x80') {
      t = SenzaSpaziAiLati(t.substr(0, t.size() - 1));
    } else if (t.size() >= 3 && t.substr(t.size() - 3) == "\xE2\x82\xAC") {
      t = SenzaSpaziAiLati(t.substr(0, t.size() - 3));
    }
  }
  return t;
}

}  // namespace

std::optional<double> NumeroItaliano(std::string_view testo) {
  const std::string_view t = SenzaValuta(testo);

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
    const size_t spazio = Spazio(t, i);
    if (c != '.' && c != ',' && !spazio) return std::nullopt;
    if ((c == '.' || spazio) && !decimali) {
      const size_t dopo = i + (spazio ? spazio : 1);
      size_t j = dopo;
      while (j < t.size() && Cifra(t[j])) ++j;
      // The first group has one to three digits and no leading zero, each
      // later one exactly three.
      const size_t prima = i - inizioGruppo;
      const bool gruppoPrima = primoGruppo ? prima >= 1 && prima <= 3 && t[inizioGruppo] != '0' : prima == 3;
      const bool fine = j == t.size() || t[j] == ',' || t[j] == '.' || Spazio(t, j) != 0;
      if (gruppoPrima && j - dopo == 3 && fine) {
        inizioGruppo = dopo;
        primoGruppo = false;
        i = dopo - 1;
        continue;
      }
    }
    if (spazio || decimali) return std::nullopt;
    decimali = true;
    s[k++] = '.';
  }
  if (!cifre) return std::nullopt;
  // A number too large to hold is no price either.
  long double v = 0;
  if (!TextToReal(std::string_view(s, k), v)) return std::nullopt;
  const double d = static_cast<double>(v);
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

double PrezzoItaliano(std::string_view testo, std::string_view voce, const Luogo& dove, ContestoConversione& ctx) {
  const std::string_view t = SenzaSpaziAiLati(testo);
  if (t.empty()) return 0;
  const std::optional<double> v = NumeroItaliano(t);
  if (v && std::isfinite(*v)) return *v;
  AvvisaPrezzoNonNumero(ctx, t, voce, dove);
  return 0;
}

}  // namespace tarivox
