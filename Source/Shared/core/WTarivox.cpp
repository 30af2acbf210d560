#include "Shared/core/WTarivox.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

std::string_view SpuntaTesto(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

std::string TrimTesto(const std::string& s) { return std::string(SpuntaTesto(s)); }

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

using Tabella = ProprietarioExportStandard::TabellaSostituzioni;

// What ForseOccorre looks for: the first two bytes of each pattern (a
// pattern is sought by its first two bytes), or, when some pattern is one
// byte long or there are more than eight pairs, the first bytes alone.
// Built at each search, since the tables are open to change: a pair equal to
// the one before is taken once (the generic runs of blanks share theirs),
// others are compared with all the pairs only when the eight are taken.
struct Inizi {
  unsigned char primo[8], secondo[8];
  int coppie = 0;
  bool perByte = false;
  bool primoByte[256];

  explicit Inizi(const Tabella& t0, const Tabella* t1 = nullptr) {
    Aggiungi(t0);
    if (t1) Aggiungi(*t1);
    if (!perByte) return;
    std::memset(primoByte, 0, sizeof primoByte);
    for (const Tabella* t : {&t0, t1})
      if (t)
        for (const auto& voce : *t)
          if (!voce.first.empty()) primoByte[static_cast<unsigned char>(voce.first[0])] = true;
  }

  void Aggiungi(const Tabella& t) {
    for (const auto& voce : t) {
      const std::string& c = voce.first;
      if (c.size() < 2) {
        perByte = perByte || c.size() == 1;
        continue;
      }
      const auto a = static_cast<unsigned char>(c[0]), b = static_cast<unsigned char>(c[1]);
      if (coppie > 0 && primo[coppie - 1] == a && secondo[coppie - 1] == b) continue;
      if (coppie < 8) {
        primo[coppie] = a;
        secondo[coppie] = b;
        ++coppie;
        continue;
      }
      bool nuova = true;
      for (int k = 0; k < coppie; ++k) nuova = nuova && !(primo[k] == a && secondo[k] == b);
      perByte = perByte || nuova;
    }
  }
};

// The search of ForseOccorre position by position, for texts of a few bytes
// (the longer ones are searched in blocks, below).
bool CercaCorta(const Inizi& in, const char* p, std::size_t n) {
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < in.coppie; ++k)
      if (static_cast<unsigned char>(p[i]) == in.primo[k] && static_cast<unsigned char>(p[i + 1]) == in.secondo[k])
        return true;
  return false;
}

#if defined(__SSE2__)
// The search of ForseOccorre for K pairs (the pairs past in.coppie repeat
// the first), sixteen positions at a time, the last positions in a block
// that ends at the last byte and overlaps positions already found clean.
template <int K>
bool CercaCoppie(const Inizi& in, const char* p, std::size_t n) {
  __m128i pa[K], pb[K];
  for (int k = 0; k < K; ++k) {
    const int j = k < in.coppie ? k : 0;
    pa[k] = _mm_set1_epi8(static_cast<char>(in.primo[j]));
    pb[k] = _mm_set1_epi8(static_cast<char>(in.secondo[j]));
  }
  // Bit i: a pair starts at x[i] (its second byte at y[i]).
  auto trovate = [&](__m128i x, __m128i y) {
    __m128i uguali = _mm_and_si128(_mm_cmpeq_epi8(x, pa[0]), _mm_cmpeq_epi8(y, pb[0]));
    for (int k = 1; k < K; ++k)
      uguali = _mm_or_si128(uguali, _mm_and_si128(_mm_cmpeq_epi8(x, pa[k]), _mm_cmpeq_epi8(y, pb[k])));
    return _mm_movemask_epi8(uguali);
  };
  if (n < 17) {
    if (n < 9) return CercaCorta(in, p, n);
    // Nine to sixteen bytes: the pairs at 0 .. 7 and at n-9 .. n-2, all of
    // them, in one block made of two words read from the text itself (a
    // copy on the stack would make the reads wait for its stores).
    auto due = [](const char* a, const char* b) {
      return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    };
    return trovate(due(p, p + n - 9), due(p + 1, p + n - 8)) != 0;
  }
  std::size_t i = 0;
  auto carica = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  for (; i + 17 <= n; i += 16)
    if (trovate(carica(p + i), carica(p + i + 1))) return true;
  return i + 1 < n && trovate(carica(p + n - 17), carica(p + n - 16)) != 0;
}
#endif

// Whether some pattern may occur in s: false only when none does. Most
// texts hold none, and one pass over the text tells so, where looking for
// each pattern in turn takes a pass per pattern; every text an exporter
// writes goes through here.
bool ForseOccorre(const Inizi& in, const char* p, std::size_t n) {
  if (in.perByte) {
    for (std::size_t i = 0; i < n; ++i)
      if (in.primoByte[static_cast<unsigned char>(p[i])]) return true;
    return false;
  }
  if (in.coppie == 0 || n < 2) return false;
#if defined(__SSE2__)
  if (in.coppie == 1) return CercaCoppie<1>(in, p, n);
  if (in.coppie == 2) return CercaCoppie<2>(in, p, n);
  if (in.coppie <= 4) return CercaCoppie<4>(in, p, n);
  return CercaCoppie<8>(in, p, n);
#else
  return CercaCorta(in, p, n);
#endif
}

bool ForseOccorre(const Tabella& t, const std::string& s) { return ForseOccorre(Inizi(t), s.data(), s.size()); }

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

// No pattern of either table in s: table 0 leaves it as it is, and so does
// table 1 then. One pass looks for the patterns of both.
const std::string& ProprietarioExportStandard::PulisciTesto(const std::string& s, std::string& copia) const {
  if (!ForseOccorre(Inizi(TabSostituzioni0, &TabSostituzioni1), s.data(), s.size())) return s;
  copia = PulisciTesto(s);
  return copia;
}

std::string ProprietarioExportStandard::PulisciDesRidotta(const std::string& s) const {
  return AccorciaDesRidotta(PulisciTesto(s));
}

const std::string& ProprietarioExportStandard::PulisciDesRidotta(const std::string& s, std::string& copia) const {
  if (s.size() <= 120 && std::memchr(s.data(), 0xED, s.size()) == nullptr &&
      !ForseOccorre(Inizi(TabSostituzioni0, &TabSostituzioni1), s.data(), s.size()))
    return s;
  copia = PulisciDesRidotta(s);
  return copia;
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
