#include "genera_bc3_reale.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarivox::bench {
namespace {

bool Separatore(char c) { return c == '|' || c == '\\' || c == '\r' || c == '\n'; }

// The code without the "#" marks of a chapter or a root.
std::string_view Base(std::string_view t) {
  while (!t.empty() && t.back() == '#') t.remove_suffix(1);
  return t;
}

// The records of a text: each from a "~" at the start of a line up to the
// next one, its line breaks and continuation lines with it.
std::vector<std::string_view> Registri(std::string_view testo) {
  std::vector<std::string_view> r;
  std::size_t inizio = testo.find('~');
  while (inizio != std::string_view::npos) {
    std::size_t fine = testo.find("\n~", inizio);
    fine = fine == std::string_view::npos ? testo.size() : fine + 1;
    r.push_back(testo.substr(inizio, fine - inizio));
    inizio = fine < testo.size() ? fine : std::string_view::npos;
  }
  return r;
}

// A record made ready for copying: the bytes between codes, and the codes
// (their base and their "#" marks) where they stand.
struct Pezzo {
  std::string_view testo;  // bytes as they are
  std::string_view codice; // a code to rename, when not empty
  std::string_view marche; // its "#" marks
};

}  // namespace

int GeneraBC3Reale(const std::string& sorgente, const std::string& destinazione, std::size_t byte) {
  std::ifstream in(sorgente, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + sorgente);
  const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string_view> registri = Registri(testo);

  // Every code that a ~C record names, synonyms included.
  std::unordered_set<std::string_view> codici;
  for (std::string_view r : registri) {
    if (r.substr(0, 3) != "~C|") continue;
    std::string_view campo = r.substr(3, r.find('|', 3) - 3);
    for (std::size_t a = 0; a <= campo.size();) {
      std::size_t b = campo.find('\\', a);
      if (b == std::string_view::npos) b = campo.size();
      if (std::string_view c = Base(campo.substr(a, b - a)); !c.empty()) codici.insert(c);
      a = b + 1;
    }
  }
  if (codici.empty()) throw std::runtime_error(sorgente + " names no code");

  std::string intestazione;  // ~V and ~K, written once
  std::vector<std::string_view> radici;
  std::vector<Pezzo> pezzi;
  for (std::string_view r : registri) {
    if (r.substr(0, 3) == "~V|" || r.substr(0, 3) == "~K|") {
      intestazione += r;
      continue;
    }
    std::size_t i = 0, letterale = 0;
    while (i < r.size()) {
      if (Separatore(r[i])) {
        ++i;
        continue;
      }
      std::size_t f = i;
      while (f < r.size() && !Separatore(r[f])) ++f;
      const std::string_view t = r.substr(i, f - i);
      const std::string_view base = Base(t);
      if (i > 0 && codici.count(base)) {
        const std::string_view marche = t.substr(base.size());
        pezzi.push_back({r.substr(letterale, i - letterale), base, marche});
        letterale = f;
        if (marche == "##" && r.substr(0, 3) == "~C|") radici.push_back(base);
      }
      i = f;
    }
    pezzi.push_back({r.substr(letterale), {}, {}});
  }
  std::size_t dimensioneCopia = 0;
  for (const Pezzo& p : pezzi) dimensioneCopia += p.testo.size() + p.codice.size() + p.marche.size() + 6;
  const int copie = static_cast<int>((byte + dimensioneCopia - 1) / dimensioneCopia);

  std::FILE* out = std::fopen(destinazione.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + destinazione);
  auto scrivi = [&](std::string_view s) { std::fwrite(s.data(), 1, s.size(), out); };
  char numero[16];
  auto suffisso = [&](int n) {
    std::snprintf(numero, sizeof numero, "_%05d", n);
    return std::string_view(numero);
  };
  scrivi(intestazione);
  scrivi("~C|COPIE##||Copie di un database reale|0|010124|0|\r\n~D|COPIE##|");
  for (int n = 1; n <= copie; ++n)
    for (std::string_view radice : radici) {
      scrivi(radice);
      scrivi(suffisso(n));
      scrivi("#\\\\1\\");
    }
  scrivi("|\r\n");
  for (int n = 1; n <= copie; ++n) {
    for (const Pezzo& p : pezzi) {
      scrivi(p.testo);
      if (p.codice.empty()) continue;
      scrivi(p.codice);
      scrivi(suffisso(n));
      // A copy's root is a chapter of the new root.
      scrivi(p.marche == "##" ? std::string_view("#") : p.marche);
    }
  }
  std::fclose(out);
  return copie;
}

}  // namespace tarivox::bench
