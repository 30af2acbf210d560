#include "Shared/core/WTarivox.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

std::string TrimTesto(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// ---------------------------------------------------------------------------
// Owner form services

ProprietarioExportStandard::ProprietarioExportStandard() { TabelleBase(); }

void ProprietarioExportStandard::TabelleBase() {
  TabSostituzioni0.clear();
  // Runs of blanks are folded from the longest down, one pass each, so a run
  // of eleven blanks ends as two: the rule of the program, kept as it is.
  TabSostituzioni1 = {{"....", "."}, {"    ", " "}, {"   ", " "}, {"  ", " "}};
}

void ProprietarioExportStandard::CaricaTabSostituzioni() { TabelleBase(); }

namespace {

// Whether some pattern of the table may occur in s: false only when none
// does. Most texts hold none, and one pass over the text tells so, where
// looking for each pattern in turn takes a pass per pattern; every text an
// exporter writes goes through here. Patterns of two bytes or more are
// sought by their first two bytes, many positions at a time.
bool ForseOccorre(const ProprietarioExportStandard::TabellaSostituzioni& t, const std::string& s) {
  constexpr std::uint64_t kUni = 0x0101010101010101ull;
  constexpr std::uint64_t kAlti = 0x8080808080808080ull;
  // Bytes that are zero in v (and maybe some above them: only a false alarm).
  auto zeri = [](std::uint64_t v) { return (v - kUni) & ~v & kAlti; };
  std::uint64_t primi[8], secondi[8];
  int coppie = 0;
  bool unBytePerVolta = false;
  for (const auto& voce : t) {
    const std::string& c = voce.first;
    if (c.empty()) continue;
    if (c.size() == 1 || coppie == 8) {
      unBytePerVolta = true;
      break;
    }
    const std::uint64_t a = kUni * static_cast<unsigned char>(c[0]);
    const std::uint64_t b = kUni * static_cast<unsigned char>(c[1]);
    bool nuova = true;
    for (int k = 0; k < coppie; ++k) nuova = nuova && !(primi[k] == a && secondi[k] == b);
    if (nuova) {
      primi[coppie] = a;
      secondi[coppie] = b;
      ++coppie;
    }
  }
  const std::size_t n = s.size();
  if (unBytePerVolta) {
    bool primo[256] = {};
    for (const auto& voce : t)
      if (!voce.first.empty()) primo[static_cast<unsigned char>(voce.first[0])] = true;
    for (std::size_t i = 0; i < n; ++i)
      if (primo[static_cast<unsigned char>(s[i])]) return true;
    return false;
  }
  if (coppie == 0) return false;
  const char* p = s.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen positions at a time: bytes equal to the first of a pair, with the
  // next byte equal to its second.
  if (n >= 17) {
    __m128i pa[8], pb[8];
    for (int k = 0; k < coppie; ++k) {
      pa[k] = _mm_set1_epi8(static_cast<char>(primi[k]));
      pb[k] = _mm_set1_epi8(static_cast<char>(secondi[k]));
    }
    for (; i + 17 <= n; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      __m128i uguali = _mm_setzero_si128();
      for (int k = 0; k < coppie; ++k)
        uguali = _mm_or_si128(uguali, _mm_and_si128(_mm_cmpeq_epi8(x, pa[k]), _mm_cmpeq_epi8(y, pb[k])));
      if (_mm_movemask_epi8(uguali) != 0) return true;
    }
  }
#endif
  auto trovata = [&](std::uint64_t x, std::uint64_t y) {
    for (int k = 0; k < coppie; ++k)
      if (zeri(x ^ primi[k]) & zeri(y ^ secondi[k])) return true;
    return false;
  };
  for (; i + 9 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, p + i + 1, 8);
    if (trovata(x, y)) return true;
  }
  if (i + 1 >= n) return false;
  // The last pairs, the words completed with zero bytes: at worst a false
  // alarm, and a false alarm only costs the exact search.
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, p + i, n - i);
  std::memcpy(&y, p + i + 1, n - i - 1);
  return trovata(x, y);
}

}  // namespace

std::string ProprietarioExportStandard::ApplicaTabSostituzioni(int tabella, const std::string& s) const {
  const TabellaSostituzioni& t = tabella == 0 ? TabSostituzioni0 : TabSostituzioni1;
  // No pattern anywhere: nothing to replace, and no replacement can make one.
  if (!ForseOccorre(t, s)) return s;
  std::string r = s;
  for (const auto& [cerca, nuovo] : t) {
    if (cerca.empty() || r.find(cerca) == std::string::npos) continue;
    SostituisciTutto(cerca, nuovo, r);
  }
  return r;
}

std::string ProprietarioExportStandard::PulisciTesto(const std::string& s) const {
  // Table 0 is empty for most converters: one copy of the text, not two.
  if (!ForseOccorre(TabSostituzioni0, s)) return ApplicaTabSostituzioni(1, s);
  return ApplicaTabSostituzioni(1, ApplicaTabSostituzioni(0, s));
}

std::string ProprietarioExportStandard::PulisciDesRidotta(const std::string& s) const {
  return AccorciaDesRidotta(PulisciTesto(s));
}

void ProprietarioExportStandard::SostituisciCarattereED(std::string& s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) == 0xED) c = static_cast<char>(0xD8);
}

std::string ProprietarioExportStandard::AccorciaDesRidotta(std::string s) {
  SostituisciCarattereED(s);
  if (s.size() <= 120) return s;
  return s.substr(0, 57) + " ... " + s.substr(s.size() - 58);
}

// ---------------------------------------------------------------------------
// Exporter

TExportSuper::~TExportSuper() = default;

void TExportSuper::AzzeraRecord(std::int16_t Tipo) {
  switch (Tipo) {
    case 0: {
      const std::int32_t tipoRisorsa = RecEP.TipoRisorsa;
      RecEP = TRecEP{};
      RecEP.FlagBit9 = true;
      RecEP.TipoRisorsa = tipoRisorsa;
      break;
    }
    case 1: {
      RecAN = TRecAN{};
      RecAN.Prezzo = "0";
      RecDGAN.Spese = "0";
      RecDGAN.Utili = "0";
      RecDGAN.Oneri = 0;
      RecDGAN.CnfQT.clear();
      break;
    }
    case 2:
      RecDG = TRecDG{};
      RecDG.ParametroM1 = 13;
      RecDG.ParametroM2 = 10;
      RecDG.Valuta = "euro";
      break;
    case 3: {
      const std::int32_t idep = RecVC.IDEP;
      const std::int32_t idRigo = RecVC.RigoMis.ID;
      const std::int32_t idvv = RecVC.RigoMis.IDVV;
      RecVC = TRecVC{};
      RecVC.IDEP = idep;
      RecVC.RigoMis.ID = idRigo;
      RecVC.RigoMis.IDVV = idvv;
      break;
    }
    default:
      break;
  }
}

bool TExportSuper::ControllaUscita(const std::string& estensione) {
  std::string cartella = PathRisultato;
  if (!cartella.empty() && cartella.back() != '/') cartella += '/';
  if (!cartella.empty() && !EsisteCartella(cartella)) {
    // The whole missing path is created; a folder that cannot be made is
    // reported here rather than as a failed save at the end of the run.
    if (!CreaCartelle(cartella)) {
      MostraAvviso("Impossibile creare la cartella \"" + cartella + "\"", Didascalia::Errore,
                   mb::ICONERROR);
      return false;
    }
    return true;
  }
  return ConfermaSovrascrittura(cartella.empty() ? std::string("./") : cartella, NomeRisultato + estensione);
}

}  // namespace tarivox
