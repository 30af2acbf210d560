#include "ES/bc3testo.h"

#include <cmath>
#include <limits>

#include "ES/FormuleUnit_CombLogic.h"
#include "Platform/realtext.h"
#include "Shared/core/lettura.h"

namespace tarivox::bc3 {

std::string Sostituisci(std::string s, std::string_view da, std::string_view a) {
  if (da.empty()) return s;
  std::string out;
  size_t i = 0;
  while (true) {
    size_t p = s.find(da, i);
    if (p == std::string::npos) break;
    out.append(s, i, p - i);
    out += a;
    i = p + da.size();
  }
  if (i == 0) return s;
  out.append(s, i, std::string::npos);
  return out;
}

namespace {
char Min(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
size_t TrovaI(std::string_view s, std::string_view sub, size_t da) {
  if (sub.size() > s.size()) return std::string_view::npos;
  for (size_t i = da; i + sub.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < sub.size() && Min(s[i + k]) == Min(sub[k])) ++k;
    if (k == sub.size()) return i;
  }
  return std::string_view::npos;
}
}  // namespace

std::string SostituisciI(std::string s, std::string_view da, std::string_view a) {
  if (da.empty()) return s;
  std::string out;
  size_t i = 0;
  bool trovato = false;
  while (true) {
    size_t p = TrovaI(s, da, i);
    if (p == std::string::npos) break;
    trovato = true;
    out.append(s, i, p - i);
    out += a;
    i = p + da.size();
  }
  if (!trovato) return s;
  out.append(s, i, std::string::npos);
  return out;
}

std::string SostituisciPrimo(std::string s, std::string_view da, std::string_view a) {
  size_t p = da.empty() ? std::string::npos : s.find(da);
  if (p != std::string::npos) s.replace(p, da.size(), a);
  return s;
}

std::string Taglia(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string Maiuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string PerConfronto(std::string_view s) {
  // Base letters of the capitals 0xC0 to 0xDF; a blank: the letter stays.
  static const char kBase[] = "AAAAAA CEEEEIIII  OOOOO OUUUUY  ";
  std::string r = MaiuscoloCp1252(s);
  for (char& c : r) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0xC0 && b <= 0xDF && kBase[b - 0xC0] != ' ') c = kBase[b - 0xC0];
    else if (b == 0x8A) c = 'S';
    else if (b == 0x8E) c = 'Z';
    else if (b == 0x9F) c = 'Y';
  }
  return r;
}

bool IsNumeroBC3(std::string_view s) {
  // Most numbers of a file are plain decimals ("1", "0.250", "12,5"): told
  // so without a copy or a reading. Fewer than 300 digits keep any of them
  // within the range of a double.
  if (!s.empty() && s.size() < 300 && s[0] >= '0' && s[0] <= '9') {
    size_t i = 1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == s.size()) return true;
  }
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = '.';
  long double v;
  // Compared before the conversion: a long double beyond the range of a
  // double has no double value to convert to.
  return !Taglia(t).empty() && TextToReal(t, v) && std::fabs(v) <= std::numeric_limits<double>::max();
}

double NumeroDi(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = '.';
  long double v = 0;
  if (!TextToReal(t, v) || !(std::fabs(v) <= std::numeric_limits<double>::max())) return 0;
  return static_cast<double>(v);
}

bool Valuta(std::string_view s, double& v) {
  if (Taglia(s).empty()) return false;
  uint8_t errore = 0;
  v = CalcolaEspressione(s, errore);
  return errore == 0 && std::isfinite(v);
}

bool HaSegnaposto(std::string_view s) {
  // The concept's parameters, A to K without E (the error condition).
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    const char c = static_cast<char>(s[i + 1] >= 'a' && s[i + 1] <= 'z' ? s[i + 1] - 32 : s[i + 1]);
    if (c >= 'A' && c <= 'K' && c != 'E') return true;
  }
  return false;
}

std::string Reale(double v) { return RealToText(v); }

std::string DescrizioneAcapo(const std::string& testo, size_t larghezza) {
  std::string r;
  size_t riga = 0, taglio = std::string::npos;  // where the current line may be cut
  for (char ch : testo) {
    if (ch == '\r' || ch == '\n') {
      r += ch;
      riga = 0;
      taglio = std::string::npos;
      continue;
    }
    if (riga == larghezza) {
      if (taglio != std::string::npos) {
        // Break after the last blank, TAB, "-" or "." of the line.
        const size_t resto = r.size() - taglio;
        r.insert(taglio, "\n");
        riga = resto;
      } else {
        // A word longer than a line is cut where the line ends.
        r += '\n';
        riga = 0;
      }
      taglio = std::string::npos;
    }
    r += ch;
    ++riga;
    if (ch == ' ' || ch == '\t' || ch == '-' || ch == '.') taglio = r.size();
  }
  return r;
}

}  // namespace tarivox::bc3
