#include "ES/bc3database.h"

#include "ES/bc3messaggi.h"
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The order in which a concept's records follow its "~D".
constexpr std::string_view kOrdineRegistri = "TYQJWGEOXMNABF";

unsigned char Minuscola(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Letter case ignored; ties in byte order, so the order is total.
int ConfrontaCodici(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Minuscola(static_cast<unsigned char>(a[i])), y = Minuscola(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}
bool PrimaDi(std::string_view a, std::string_view b) { return ConfrontaCodici(a, b) < 0; }

// Eight bytes of a code from byte `da`, lower-cased, as a number that orders
// like them (bytes past the end count as 0): sorting compares these first
// and whole codes only on a tie.
uint64_t Otto(std::string_view s, size_t da) {
  uint64_t x = 0;
  if (da < s.size()) std::memcpy(&x, s.data() + da, std::min<size_t>(8, s.size() - da));
  // "A" to "Z" lower-cased eight bytes at once, as Minuscola does one: a
  // byte gets the 0x20 bit when it is at least "A", at most "Z" and below 0x80.
  constexpr uint64_t uno = 0x0101010101010101ull, alto = uno * 0x80;
  const uint64_t sette = x & ~alto;
  const uint64_t daA = sette + uno * (0x80 - 'A'), oltreZ = sette + uno * (0x80 - 'Z' - 1);
  x |= ((daA ^ oltreZ) & ~x & alto) >> 2;
  // The first byte the most significant, so that the number orders like the bytes.
  if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
  return x;
}

// The rest of two codes whose first `da` bytes agree, letter case ignored:
// compared from there on, as ConfrontaCodici would.
int ConfrontaDa(std::string_view a, std::string_view b, size_t da) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = da; i < n; ++i) {
    unsigned char x = Minuscola(static_cast<unsigned char>(a[i])), y = Minuscola(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);  // equal but for letter case: byte order
}

// A code to sort: its first twenty-four bytes and its position among the
// codes given.
struct ChiaveOrdine {
  uint64_t primi, secondi, terzi;
  uint32_t indice;
  // Keys of lower-cased bytes: codes whose keys differ differ too.
  bool StessaChiave(const ChiaveOrdine& b) const { return primi == b.primi && secondi == b.secondi && terzi == b.terzi; }
};

// The positions of `codici` in code order (letter case ignored, ties in
// byte order), equal codes in the order given. The first twenty-four bytes,
// held in the keys, settle almost every comparison: the codes of a large
// database often share their first sixteen (a chapter's items, or the
// numbered copies of a code), and a comparison that reads the codes
// themselves costs two cache misses. Codes that share all twenty-four are
// compared from the twenty-fifth byte on.
VettoreBC3<ChiaveOrdine> OrdinaCodici(const VettoreBC3<std::string_view>& codici) {
  VettoreBC3<ChiaveOrdine> chiavi(codici.size());
  for (size_t j = 0; j < codici.size(); ++j) {
    if (j + 8 < codici.size()) __builtin_prefetch(codici[j + 8].data());
    chiavi[j] = ChiaveOrdine{Otto(codici[j], 0), Otto(codici[j], 8), Otto(codici[j], 16), static_cast<uint32_t>(j)};
  }
  auto prima = [&](const ChiaveOrdine& a, const ChiaveOrdine& b) {
    if (a.primi != b.primi) return a.primi < b.primi;
    if (a.secondi != b.secondi) return a.secondi < b.secondi;
    if (a.terzi != b.terzi) return a.terzi < b.terzi;
    if (int c = ConfrontaDa(codici[a.indice], codici[b.indice], 24)) return c < 0;
    return a.indice < b.indice;
  };
  if (std::is_sorted(chiavi.begin(), chiavi.end(), prima)) return chiavi;
  // Placed first by their first two bytes (in place, each key moved once
  // straight to its group), then each group sorted: a sort of the whole
  // would compare every key twice as many times.
  constexpr size_t kGruppi = size_t{1} << 16;
  auto gruppo = [](const ChiaveOrdine& k) { return static_cast<size_t>(k.primi >> 48); };
  std::vector<size_t> fine(kGruppi + 1, 0);
  for (const ChiaveOrdine& k : chiavi) ++fine[gruppo(k) + 1];
  for (size_t g = 0; g < kGruppi; ++g) fine[g + 1] += fine[g];
  std::vector<size_t> libero(fine.begin(), fine.end() - 1);  // the next place of each group not yet settled
  for (size_t g = 0; g < kGruppi; ++g) {
    while (libero[g] < fine[g + 1]) {
      ChiaveOrdine& k = chiavi[libero[g]];
      const size_t d = gruppo(k);
      if (d == g) {
        ++libero[g];
      } else {
        std::swap(k, chiavi[libero[d]++]);
      }
    }
  }
  for (size_t g = 0; g < kGruppi; ++g) {
    const auto a = chiavi.begin() + static_cast<std::ptrdiff_t>(fine[g]);
    const auto b = chiavi.begin() + static_cast<std::ptrdiff_t>(fine[g + 1]);
    if (b - a > 1) std::sort(a, b, prima);
  }
  return chiavi;
}

// Fields 1 to k of a record at once, each as CampoBC3 gives it (a field
// counts only when a separator follows it; missing ones are empty).
template <size_t k>
std::array<std::string_view, k + 1> CampiBC3(std::string_view r) {
  std::array<std::string_view, k + 1> campi{};
  size_t inizio = TrovaBC3(r, '|');
  for (size_t n = 1; n <= k && inizio != std::string_view::npos; ++n) {
    const size_t fine = TrovaBC3(r, '|', inizio + 1);
    if (fine == std::string_view::npos) break;
    campi[n] = r.substr(inizio + 1, fine - inizio - 1);
    inizio = fine;
  }
  return campi;
}

bool Contiene(std::string_view s, char c) { return ContieneBC3(s, c); }

// Field 1 of a record, as CampoBC3 gives it, in place: it is read from
// every record line.
inline std::string_view Campo1(std::string_view r) {
  const size_t a = TrovaBC3(r, '|');
  if (a == std::string_view::npos) return {};
  const size_t b = TrovaBC3(r, '|', a + 1);
  if (b == std::string_view::npos) return {};
  return r.substr(a + 1, b - a - 1);
}

// The "~P" description cut into pieces at every doubled backslash of its
// first line (from its first "\"), then the record's other lines.
std::string PezziDescrizioneP(std::string_view registro) {
  size_t fineRiga = registro.find(kCrLf);
  std::string_view prima = registro.substr(0, fineRiga);
  std::string_view resto = registro.substr(std::min(registro.size(), prima.size() + (fineRiga == std::string_view::npos ? 0 : 2)));
  size_t b = prima.find('\\');
  std::string_view t = b == std::string_view::npos ? prima : prima.substr(b);
  std::string out;
  while (true) {
    std::string pezzo;
    size_t fine;
    if (t.substr(0, 2) == "\\\\") {
      fine = t.find("\\\\", 2);
      if (fine == std::string_view::npos || fine == 2) break;
      pezzo = "\\" + std::string(t.substr(2, fine - 2)) + "\\";
    } else {
      fine = t.find("\\\\");
      if (fine == std::string_view::npos) break;
      pezzo = std::string(t.substr(0, fine)) + "\\";
      if (pezzo == "\\") break;
    }
    if (!out.empty()) out += kCrLf;
    out += pezzo;
    t.remove_prefix(fine + 1);  // the next piece starts at the second backslash
  }
  if (!t.empty()) {
    if (!out.empty()) out += kCrLf;
    out += t;
  }
  if (!resto.empty()) {
    if (!out.empty()) out += kCrLf;
    out += resto;
  }
  return out;
}

std::string DataConBarre(std::string_view d) {
  d = Trim(d);
  if (d.size() != 4 && d.size() != 6 && d.size() != 8) return {};
  std::string r(d.substr(0, 2));
  r += '/';
  r += d.substr(2, 2);
  if (d.size() > 4) {
    r += '/';
    r += d.substr(4);
  }
  return r;
}

std::optional<int> Intero(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

double NumeroBC3(std::string_view s) {
  s = Trim(s);
  if (s.find(',') == std::string_view::npos) return static_cast<double>(StrToFloatZero(s));
  std::string t(s);
  std::replace(t.begin(), t.end(), ',', '.');
  return static_cast<double>(StrToFloatZero(t));
}

std::string FormatoDecimali(int n) {
  if (n <= 0) return ",0;-,0";
  std::string z(static_cast<size_t>(n), '0');
  return ",0." + z + ";-,0." + z;
}

const RegistroBC3* Concetto::Registro(char tag) const {
  for (const auto& r : Registri)
    if (r.Tag == tag) return &r;
  return nullptr;
}

std::string_view Concetto::TestoEsteso() const {
  const RegistroBC3* t = Registro('T');
  if (!t) return {};
  // Field 2, the record taken as closed even when its last "|" is missing.
  std::string_view s = t->Testo;
  size_t a = s.find('|');
  if (a == std::string_view::npos) return {};
  size_t b = s.find('|', a + 1);
  if (b == std::string_view::npos) return {};
  size_t c = s.find('|', b + 1);
  return s.substr(b + 1, c == std::string_view::npos ? std::string_view::npos : c - b - 1);
}

namespace {

// How many elements ahead a walk in random order asks for the memory it
// will read.
constexpr size_t kAnticipo = 16;
// The same for a walk of the lines in file order: their starts follow each
// other in the text, but too far apart (a line is a few cache lines long)
// for the processor to see the pattern.
constexpr size_t kAnticipoRighe = 8;

template <bool maiuscole>
uint64_t HashCodice(std::string_view s) {
  uint64_t h;
  if constexpr (maiuscole) {
    h = 1469598103934665603ull;
    for (char c : s) h = (h ^ Minuscola(static_cast<unsigned char>(c))) * 1099511628211ull;
  } else {
    // Eight bytes at a time: every load looks codes up, most of them more
    // than once (a record, a chapter's child), and a byte at a time the
    // multiplications wait on each other.
    h = 0x9E3779B97F4A7C15ull ^ s.size();
    const char* p = s.data();
    size_t n = s.size();
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
      h ^= h >> 31;
    }
    if (n > 0) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
      h ^= h >> 31;
    }
  }
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 32);
}

bool UgualeIgnorandoMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Minuscola(static_cast<unsigned char>(a[i])) != Minuscola(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

template <bool maiuscole>
bool Uguali(std::string_view a, std::string_view b) {
  return maiuscole ? UgualeIgnorandoMaiuscole(a, b) : a == b;
}

template <typename Indice>
void Prepara(Indice& ix, size_t elementi) {
  size_t n = 16;
  while (n < elementi * 2) n <<= 1;
  ix.posti.assign(n, Indice::Vuoto);
  ix.maschera = n - 1;
}

// Each place holds the upper half of the code's hash and the concept's
// position, so that a miss never reads a concept.
template <bool maiuscole, typename Indice>
void Inserisci(Indice& ix, const VettoreBC3<Concetto>& concetti, size_t i) {
  std::string_view k = concetti[i].Codice;
  uint64_t h = HashCodice<maiuscole>(k);
  uint64_t firma = h & 0xFFFFFFFF00000000ull;
  for (size_t p = h & ix.maschera;; p = (p + 1) & ix.maschera) {
    uint64_t& posto = ix.posti[p];
    if (posto == Indice::Vuoto) {
      posto = firma | i;
      break;
    }
    if ((posto & 0xFFFFFFFF00000000ull) == firma &&
        Uguali<maiuscole>(concetti[static_cast<size_t>(posto & 0xFFFFFFFFull)].Codice, k))
      break;
  }
}

template <bool maiuscole, typename Indice>
const Concetto* Trova(const Indice& ix, const VettoreBC3<Concetto>& concetti, std::string_view k) {
  if (ix.posti.empty()) return nullptr;
  uint64_t h = HashCodice<maiuscole>(k);
  uint64_t firma = h & 0xFFFFFFFF00000000ull;
  for (size_t p = h & ix.maschera;; p = (p + 1) & ix.maschera) {
    uint64_t posto = ix.posti[p];
    if (posto == Indice::Vuoto) return nullptr;
    if ((posto & 0xFFFFFFFF00000000ull) != firma) continue;
    const Concetto& c = concetti[static_cast<size_t>(posto & 0xFFFFFFFFull)];
    if (Uguali<maiuscole>(c.Codice, k)) return &c;
  }
}

// A set of codes held as views: open addressing, no node per code. Each
// place keeps part of its code's hash beside the view, so that a code looked
// for is compared only with codes that hash alike: most are items' codes,
// not in the set, and reading the codes of the set (scattered over the
// text) would cost a cache miss per place probed.
class InsiemeCodici {
 public:
  void Prepara(size_t elementi) {
    size_t n = 16;
    while (n < elementi * 2) n <<= 1;
    posti_.assign(n, Posto{});
    maschera_ = n - 1;
  }
  void Aggiungi(std::string_view k) {
    lunghezze_ |= Bit(k.size());
    const uint64_t h = HashCodice<false>(k);
    const auto firma = static_cast<uint32_t>(h >> 32);
    for (size_t p = h & maschera_;; p = (p + 1) & maschera_) {
      Posto& x = posti_[p];
      if (!x.dati) {
        x = Posto{k.data() ? k.data() : "", k.size(), firma};
        return;
      }
      if (x.firma == firma && x.Codice() == k) return;
    }
  }
  bool Contiene(std::string_view k) const {
    // Most codes looked for are items', of lengths no chapter has.
    if (!(lunghezze_ & Bit(k.size()))) return false;
    const uint64_t h = HashCodice<false>(k);
    const auto firma = static_cast<uint32_t>(h >> 32);
    for (size_t p = h & maschera_;; p = (p + 1) & maschera_) {
      const Posto& x = posti_[p];
      if (!x.dati) return false;
      if (x.firma == firma && x.Codice() == k) return true;
    }
  }

 private:
  struct Posto {
    const char* dati = nullptr;  // null: an empty place
    size_t lunghezza = 0;
    uint32_t firma = 0;  // the upper half of the code's hash
    std::string_view Codice() const { return {dati, lunghezza}; }
  };
  static uint64_t Bit(size_t lunghezza) { return uint64_t{1} << (lunghezza < 63 ? lunghezza : 63); }
  std::vector<Posto> posti_;
  size_t maschera_ = 0;
  uint64_t lunghezze_ = 0;  // bit n: a code of n bytes (63: of 63 or more)
};

}  // namespace

void DatabaseBC3::Indicizza() {
  Prepara(indice_, Concetti.size());
  // Codes lie all over the text and land all over the table: both are asked
  // for a few concepts ahead.
  const size_t n = Concetti.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAnticipo < n) __builtin_prefetch(Concetti[i + 2 * kAnticipo].Codice.data());
    if (i + kAnticipo < n)
      __builtin_prefetch(&indice_.posti[HashCodice<false>(Concetti[i + kAnticipo].Codice) & indice_.maschera]);
    Inserisci<false>(indice_, Concetti, i);
  }
  indiceMaiuscole_ = Indice();
  maiuscolePronto_ = std::make_unique<std::once_flag>();
}

const Concetto* DatabaseBC3::Esatto(std::string_view codice) const { return Trova<false>(indice_, Concetti, codice); }

const Concetto* DatabaseBC3::IgnorandoMaiuscole(std::string_view codice) const {
  if (!maiuscolePronto_) return nullptr;  // a database moved away holds nothing
  std::call_once(*maiuscolePronto_, [this] {
    Prepara(indiceMaiuscole_, Concetti.size());
    for (size_t i = 0; i < Concetti.size(); ++i) Inserisci<true>(indiceMaiuscole_, Concetti, i);
  });
  return Trova<true>(indiceMaiuscole_, Concetti, codice);
}

const Concetto* DatabaseBC3::CercaCodice(std::string_view codice) const {
  codice = Trim(codice);
  if (const Concetto* c = Esatto(codice)) return c;
  return IgnorandoMaiuscole(codice);
}

const Concetto* DatabaseBC3::CercaConcetto(std::string_view codice) const {
  codice = Trim(codice);
  if (codice.empty()) return nullptr;
  if (codice.front() == '%') {
    if (const Concetto* c = CercaCodice(codice)) return c;
    // An unknown percentage code takes the first percentage concept.
    auto it = std::lower_bound(Concetti.begin(), Concetti.end(), std::string_view("%"),
                               [](const Concetto& c, std::string_view k) { return PrimaDi(c.Codice, k); });
    if (it != Concetti.end() && !it->Codice.empty() && it->Codice.front() == '%') return &*it;
    return nullptr;
  }
  // The exact code first, so that an ordinary concept whose code begins
  // with a family's six characters is still found.
  if (const Concetto* c = Esatto(codice)) return c;
  std::string famiglia(codice.substr(0, 6));
  famiglia += '$';
  if (const Concetto* c = Esatto(famiglia)) return c;
  // A family whose "$" stands elsewhere ("MURO$" for "MUROb"): its code
  // before "$" followed by one character a parameter, the longest first.
  for (size_t n = codice.size() - 1; n >= 1 && codice.size() - n <= 10; --n) {
    if (n == 6) continue;
    std::string altra(codice.substr(0, n));
    altra += '$';
    if (const Concetto* c = Esatto(altra); c && !c->Parametrica.empty()) return c;
  }
  if (const Concetto* c = IgnorandoMaiuscole(codice)) return c;
  return IgnorandoMaiuscole(famiglia);
}

std::string_view DatabaseBC3::Conserva(std::string testo) {
  auto t = std::make_shared<std::string>(std::move(testo));
  std::string_view v = *t;
  Memoria.push_back(std::move(t));
  return v;
}

const RegistroD* DatabaseBC3::Decomposizione(const Concetto& c) const {
  return c.IndiceD >= 0 ? &RegD[static_cast<size_t>(c.IndiceD)] : nullptr;
}

std::string DatabaseBC3::TestoConcetto(const Concetto& c) const {
  std::string t;
  for (std::string_view x : {c.Codice, kCrLf, c.Unita, kCrLf, c.Riassunto}) t += x;
  if (!c.IsFamiglia())
    for (std::string_view x : {kCrLf, c.Prezzo, kCrLf, c.Data, kCrLf, c.Tipo, kCrLf}) t += x;
  if (!c.Parametrica.empty()) {
    t += kCrLf;
    t += c.Parametrica;
  } else if (const RegistroD* d = Decomposizione(c)) {
    t += kCrLf;
    t += d->Testo;
  }
  for (const auto& r : c.Registri) {
    t += kCrLf;
    t += r.Testo;
  }
  return t;
}

void DatabaseBC3::LeggiDecimali() {
  DecimaliPrezzo = DecimaliImporto = kDecimaliPredefiniti;
  DecimaliRendimento = kDecimaliRendimentoPredefiniti;
  for (const auto& k : RegK) {
    std::string_view campo = CampoBC3(k, 1);
    auto leggi = [&](size_t n, int predefinito) {
      const int d = Intero(SottoCampoBC3(campo, n)).value_or(predefinito);
      return d < 0 ? -d : d;
    };
    DecimaliPrezzo = leggi(6, kDecimaliPredefiniti);
    DecimaliRendimento = leggi(3, kDecimaliRendimentoPredefiniti);
    DecimaliImporto = leggi(4, kDecimaliPredefiniti);
  }
}

void DatabaseBC3::LeggiAmbiti() {
  EtichetteAmbiti.clear();
  AmbitiPrezzo.clear();
  std::string_view f = CampoBC3(RegV, 4);
  size_t barre = static_cast<size_t>(std::count(f.begin(), f.end(), '\\'));
  if (barre <= 1) return;  // a header and at most one label: nothing to choose
  // One walk along the field: label k follows the k-th "\".
  size_t inizio = f.find('\\') + 1;
  for (size_t k = 1; k <= barre; ++k) {
    size_t fine = f.find('\\', inizio);
    std::string_view etichetta = f.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    inizio = fine + 1;
    if (Trim(etichetta).empty()) break;
    std::string nome(etichetta);
    for (auto& ch : nome)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    AmbitiPrezzo.push_back(AmbitoPrezzo{std::move(nome), static_cast<int>(k)});
    EtichetteAmbiti.emplace_back(etichetta);
  }
}

void DatabaseBC3::ImpostaIndiciPrezzi(const std::vector<int>& scelti) {
  IndiciPrezzi.fill(0);
  size_t k = 0;
  for (int n : scelti) {
    if (k == IndiciPrezzi.size()) break;
    if (n >= 1 && n <= static_cast<int>(AmbitiPrezzo.size())) IndiciPrezzi[k++] = n;
  }
  if (k == 0) IndiciPrezzi[0] = 1;
}

std::vector<int> DatabaseBC3::SceltaCorrente() const {
  std::vector<int> r;
  for (int n : IndiciPrezzi)
    if (n != 0) r.push_back(n);
  return r;
}

DatabaseBC3 RiorganizzaDati(RigheBC3& righe, const SceltaAmbiti& scelta, const ControlloCaricamento& c) {
  DatabaseBC3 db;
  const size_t n = righe.Conta();
  // The "~C" lines in code order (letter case ignored); the first of a code
  // in the file holds. Concepts are then built once, in place, in that order.
  // The tables are sized from the records the text was split into: grown
  // by doubling they would copy and touch twice the memory they end with.
  const size_t nc = righe.RecordDiTipo('C');
  size_t nr = 0;
  for (char tag : kOrdineRegistri) nr += righe.RecordDiTipo(tag);
  size_t nd = 0;
  VettoreBC3<std::string_view> codiciC;
  VettoreBC3<std::string_view> righeC;  // their lines
  std::vector<std::string_view> codiciP;  // the codes of the "~P" records
  codiciC.reserve(nc);
  righeC.reserve(nc);
  // The step walks the lines twice, once for the concepts and once for their
  // records; between the two the concepts are sorted, made and indexed,
  // counted as a walk of their own.
  Avanzamento av(c, "Riorganizza Dati", 2 * n + 3 * nc, 0.02);
  for (size_t i = 0; i < n; ++i) {
    if (i + kAnticipoRighe < n) __builtin_prefetch(righe[i + kAnticipoRighe].data());
    av.Passo();
    std::string_view r = righe[i];
    if (r.size() < 2 || r[0] != '~') continue;  // continuation lines of a parametric record, or nothing
    switch (r[1]) {
      case 'D':
        ++nd;
        break;
      case 'V':
        if (db.RegV.empty()) db.RegV = r;
        break;
      case 'K':
        db.RegK.emplace_back(r);
        break;
      case 'P': {
        std::string_view codice = Trim(Campo1(r));
        if (!codice.empty()) codiciP.push_back(codice);
        break;
      }
      case 'C': {
        // The code field may list synonyms after a "\": the first is the code.
        std::string_view campo = Campo1(r);
        std::string_view codice = Trim(campo.substr(0, TrovaBC3(campo, '\\')));
        if (!codice.empty()) {  // no code, no concept
          codiciC.push_back(codice);
          righeC.push_back(r);
        }
        break;
      }
      default:
        break;
    }
  }
  // A parametric record whose family has no "~C" line still makes its
  // family: a concept of its code alone, as if the line were "~C|code||".
  if (!codiciP.empty()) {
    std::unordered_set<std::string_view> conC(codiciC.begin(), codiciC.end());
    for (std::string_view codice : codiciP) {
      if (conC.count(codice)) continue;
      const std::string_view riga = db.Conserva("~C|" + std::string(codice) + "||");
      conC.insert(codice);
      codiciC.push_back(Trim(Campo1(riga)));
      righeC.push_back(riga);
    }
  }
  const VettoreBC3<ChiaveOrdine> ordine = OrdinaCodici(codiciC);
  av.Salta(nc);
  db.Concetti.reserve(ordine.size());
  // The concept of each "~C" line, in file order.
  VettoreBC3<uint32_t> concettoDiC(ordine.size());
  // The lines come in code order, scattered over the text: each is asked
  // for a few concepts ahead, and its place in the table of lines before that.
  for (size_t j = 0; j < ordine.size() && j < kAnticipo; ++j) __builtin_prefetch(righeC[ordine[j].indice].data());
  std::string_view precedente;
  for (size_t j = 0; j < ordine.size(); ++j) {
    av.Passo();
    if (j + 2 * kAnticipo < ordine.size()) {
      __builtin_prefetch(&righeC[ordine[j + 2 * kAnticipo].indice]);
      __builtin_prefetch(&codiciC[ordine[j + 2 * kAnticipo].indice]);
    }
    if (j + kAnticipo < ordine.size()) {
      // Its fields up to the type may run over two or three cache lines.
      const std::string_view riga = righeC[ordine[j + kAnticipo].indice];
      for (size_t b = 0; b < riga.size() && b < 192; b += 64) __builtin_prefetch(riga.data() + b);
    }
    const std::string_view codice = codiciC[ordine[j].indice];
    if (j > 0 && ordine[j].StessaChiave(ordine[j - 1]) && codice == precedente) {
      concettoDiC[ordine[j].indice] = static_cast<uint32_t>(db.Concetti.size() - 1);
      continue;
    }
    precedente = codice;
    concettoDiC[ordine[j].indice] = static_cast<uint32_t>(db.Concetti.size());
    const auto campi = CampiBC3<6>(righeC[ordine[j].indice]);
    Concetto& k = db.Concetti.emplace_back();
    k.Codice = codice;
    k.Unita = campi[2];
    k.Riassunto = campi[3];
    if (!k.IsFamiglia()) {
      k.Prezzo = campi[4];
      k.Data = campi[5];
      k.Tipo = campi[6];
    }
  }
  VettoreBC3<std::string_view>().swap(codiciC);
  VettoreBC3<std::string_view>().swap(righeC);
  av.Salta(nc > ordine.size() ? nc - ordine.size() : 0);
  db.Indicizza();
  av.Salta(nc);

  // Taken only now, with the concepts made: the pages given back by then
  // serve it.
  db.RegD.reserve(nd);
  db.LeggiDecimali();
  db.LeggiAmbiti();
  if (!db.AmbitiPrezzo.empty()) {
    std::vector<int> predefinita;
    for (size_t k = 0; k < db.AmbitiPrezzo.size() && k < 5; ++k) predefinita.push_back(static_cast<int>(k + 1));
    if (scelta) {
      std::optional<std::vector<int>> r = scelta(db.EtichetteAmbiti, {});
      if (!r) throw OperazioneAnnullata();
      db.ImpostaIndiciPrezzi(*r);
    } else {
      db.ImpostaIndiciPrezzi(predefinita);
    }
  }

  // A record finds its concept by its code as written or, when written
  // without the chapter marks, by the code with "#" or "##". The records of
  // one concept mostly follow each other: the last answer is kept.
  std::string_view ultimaChiave;
  Concetto* ultimo = nullptr;
  bool conUltimo = false;
  auto cerca = [&](std::string_view chiave) -> Concetto* {
    // No code holds a "\" (it separates the synonyms of a "~C" line): the
    // key of a "~M" record (parent and child) names no concept.
    if (Contiene(chiave, '\\')) return nullptr;
    auto trova = [&](std::string_view k) -> Concetto* { return const_cast<Concetto*>(db.Esatto(k)); };
    if (Concetto* x = trova(chiave)) return x;
    if (!Contiene(chiave, '#')) {
      std::string k(chiave);
      k += '#';
      if (Concetto* x = trova(k)) return x;
      k += '#';
      if (Concetto* x = trova(k)) return x;
    }
    return nullptr;
  };
  // The other records of a concept, at most one of each tag: the tags each
  // concept has (a bit each, in kOrdineRegistri order) and the lines that
  // gave them, laid out concept after concept once all lines are seen.
  VettoreBC3<uint16_t> tagDi(db.Concetti.size());
  struct RegistroDi {
    uint32_t concetto;
    uint32_t riga;
    char tag;  // kept here, so that laying out does not read the text again
  };
  VettoreBC3<RegistroDi> raccolti;
  raccolti.reserve(nr);
  // Most records follow the "~C" line of their concept: its concept answers
  // without a lookup.
  Concetto* corrente = nullptr;
  size_t righeCViste = 0;
  auto concettoDi = [&](std::string_view chiave) -> Concetto* {
    if (corrente && chiave == corrente->Codice) return corrente;
    if (conUltimo && chiave == ultimaChiave) return ultimo;
    ultimo = cerca(chiave);
    ultimaChiave = chiave;
    conUltimo = true;
    return ultimo;
  };

  for (size_t i = 0; i < n; ++i) {
    if (i + kAnticipoRighe < n) __builtin_prefetch(righe[i + kAnticipoRighe].data());
    av.Passo();
    std::string_view r = righe[i];
    if (r.size() < 2 || r[0] != '~') continue;  // lines outside records are dropped
    const char tag = r[1];
    const std::string_view chiave = Trim(Campo1(r));
    if (tag == 'C') {
      // The same rule as when the concepts were made: a "~C" line without a code makes none.
      if (!Trim(chiave.substr(0, TrovaBC3(chiave, '\\'))).empty()) {
        // The concepts of the "~C" lines to come, asked for ahead: the
        // records that follow them read and write them.
        if (righeCViste + kAnticipo < concettoDiC.size()) {
          const Concetto* prossimo = &db.Concetti[concettoDiC[righeCViste + kAnticipo]];
          __builtin_prefetch(prossimo);
          __builtin_prefetch(&prossimo->IndiceD);
        }
        corrente = &db.Concetti[concettoDiC[righeCViste++]];
      }
      continue;
    }
    switch (tag) {
      case 'P': {
        Concetto* k = concettoDi(chiave);
        std::string testo(r);
        // Its description runs up to the next line that holds a "~".
        while (i + 1 < n && righe[i + 1].find('~') == std::string_view::npos) {
          ++i;
          if (!Trim(righe[i]).empty()) {
            testo += kCrLf;
            testo += righe[i];
          }
          righe.Svuota(i);
        }
        if (k && k->Parametrica.empty()) k->Parametrica = db.Conserva(PezziDescrizioneP(testo));
        break;
      }
      case 'D': {
        // The decomposition of a concept is its first "~D" in the file.
        Concetto* k = concettoDi(chiave);
        if (k && k->IndiceD < 0) k->IndiceD = static_cast<int32_t>(db.RegD.size());
        db.RegD.push_back(RegistroD{chiave, r});
        break;
      }
      case 'Y': case 'T': case 'Q': case 'J': case 'W': case 'G': case 'E':
      case 'O': case 'X': case 'M': case 'N': case 'A': case 'B': case 'F': {
        if (Concetto* k = concettoDi(chiave)) {
          const auto j = static_cast<uint32_t>(k - db.Concetti.data());
          const auto bit = static_cast<uint16_t>(1u << kOrdineRegistri.find(tag));
          if (!(tagDi[j] & bit)) {
            tagDi[j] |= bit;
            raccolti.push_back(RegistroDi{j, static_cast<uint32_t>(i), tag});
          }
        }
        break;
      }
      default:
        break;  // "~L" texts (the terms of a work) are not part of a concept
    }
  }
  // A concept's records take as many places as it has tags, each record the
  // place of its tag among them. Where each concept's places begin is kept
  // apart too, so that placing the records reads two small tables rather
  // than the concepts.
  db.RegistriConcetti.resize(raccolti.size());
  RegistroBC3* base = db.RegistriConcetti.data();
  VettoreBC3<uint32_t> inizioDi(db.Concetti.size());
  size_t posto = 0;
  for (size_t j = 0; j < db.Concetti.size(); ++j) {
    const auto quanti = static_cast<size_t>(std::popcount(tagDi[j]));
    db.Concetti[j].Registri = std::span<const RegistroBC3>(base + posto, quanti);
    inizioDi[j] = static_cast<uint32_t>(posto);
    posto += quanti;
  }
  for (const RegistroDi& x : raccolti) {
    const auto prima = static_cast<uint16_t>((1u << kOrdineRegistri.find(x.tag)) - 1);
    base[inizioDi[x.concetto] + static_cast<size_t>(std::popcount(static_cast<uint16_t>(tagDi[x.concetto] & prima)))] =
        RegistroBC3{x.tag, righe[x.riga]};
  }
  VettoreBC3<uint32_t>().swap(inizioDi);
  VettoreBC3<RegistroDi>().swap(raccolti);
  VettoreBC3<uint16_t>().swap(tagDi);
  righe.CediMemoria(db.Memoria);

  // Sorted by parent code; a concept keeps pointing at its own record (a
  // parametric description stands in place of a decomposition).
  VettoreBC3<std::string_view> chiaviD(db.RegD.size());
  for (size_t j = 0; j < chiaviD.size(); ++j) chiaviD[j] = db.RegD[j].Chiave;
  const VettoreBC3<ChiaveOrdine> perm = OrdinaCodici(chiaviD);
  VettoreBC3<int32_t> nuovaPosizione(perm.size());
  VettoreBC3<RegistroD> ordinati;
  ordinati.reserve(perm.size());
  for (size_t j = 0; j < perm.size(); ++j) {
    if (j + kAnticipo < perm.size()) __builtin_prefetch(&db.RegD[perm[j + kAnticipo].indice]);
    nuovaPosizione[perm[j].indice] = static_cast<int32_t>(j);
    ordinati.push_back(db.RegD[perm[j].indice]);
  }
  db.RegD = std::move(ordinati);
  for (auto& k : db.Concetti) {
    if (!k.Parametrica.empty()) {
      k.IndiceD = -1;
    } else if (k.IndiceD >= 0) {
      k.IndiceD = nuovaPosizione[static_cast<size_t>(k.IndiceD)];
    }
  }
  return db;
}

void DatabaseBC3::CaricaCapitoli(const ControlloCaricamento& c) {
  CDS_Capitoli.clear();
  auto esiste = [&](std::string_view k) -> const Concetto* {
    const Concetto* x = Esatto(k);
    return x;
  };
  auto aggiungi = [&](std::string id, std::string padre, const Concetto& k) {
    std::string d = "[" + id + "] ";
    d += k.Riassunto;
    CDS_Capitoli.push_back(CapitoloBC3{std::move(id), std::move(padre), std::move(d), 0});
  };
  // Codes of chapters without their marks: a code written without "#" is a
  // chapter's only when it is among them (most "~D" records are items').
  // One walk over the concepts, whose codes lie scattered over the text:
  // each asked for ahead.
  std::vector<std::string_view> basi;
  for (size_t i = 0; i < Concetti.size(); ++i) {
    if (i + kAnticipo < Concetti.size()) {
      const std::string_view prossimo = Concetti[i + kAnticipo].Codice;  // one byte of it
      __builtin_prefetch(prossimo.data() + (prossimo.empty() ? 0 : prossimo.size() - 1));
    }
    std::string_view b = Concetti[i].Codice;
    if (b.empty() || b.back() != '#') continue;
    while (!b.empty() && b.back() == '#') b.remove_suffix(1);
    basi.push_back(b);
  }
  InsiemeCodici basiCapitoli;
  basiCapitoli.Prepara(basi.size());
  for (std::string_view b : basi) basiCapitoli.Aggiungi(b);
  std::vector<std::string_view>().swap(basi);
  Avanzamento av(c, "Carica CAPITOLI", RegD.size(), 0.01);
  for (size_t i = 0; i < RegD.size(); ++i) {
    av.Passo();
    // The records are in code order, their texts in file order.
    if (i + kAnticipo < RegD.size()) __builtin_prefetch(RegD[i + kAnticipo].Chiave.data());
    const RegistroD& d = RegD[i];
    std::string_view chiave = Trim(d.Chiave);
    if (Contiene(chiave, '%') || Contiene(chiave, '$')) continue;
    const bool senzaCancelletto = !Contiene(chiave, '#');
    if (senzaCancelletto && !basiCapitoli.Contiene(chiave)) continue;
    std::string p(chiave);
    if (senzaCancelletto && !esiste(p + "#") && !esiste(p + "##")) continue;
    const size_t cancelletti = static_cast<size_t>(std::count(p.begin(), p.end(), '#'));
    if (cancelletti == 2 && esiste(p)) {
      aggiungi(p, "-1", *esiste(p));
    } else if (senzaCancelletto && esiste(p + "##")) {
      p += "##";
      aggiungi(p, "-1", *esiste(p));
    }
    std::string_view figli = CampoBC3(d.Testo, 2);
    if (Contiene(figli, '%')) continue;
    std::string padre = Contiene(p, '#') ? p : p + "#";
    // Walk the children once, taking every third sub-field.
    size_t pos = 0, indice = 0;
    while (pos <= figli.size()) {
      size_t q = TrovaBC3(figli, '\\', pos);
      std::string_view sc = figli.substr(pos, q == std::string_view::npos ? std::string_view::npos : q - pos);
      if (indice % 3 == 0) {
        // Most children are items, whose codes are no chapter's: those are
        // told from the view, without a copy.
        const std::string_view vista = Trim(sc);
        if (!vista.empty() && !Contiene(vista, '%') && !Contiene(vista, '$') &&
            (Contiene(vista, '#') || basiCapitoli.Contiene(vista))) {
          std::string figlio(vista);
          if (Contiene(figlio, '#') || esiste(figlio + "#")) {
            const Concetto* k = esiste(figlio);
            if (!k) k = esiste(figlio + "#");
            if (k) aggiungi(Contiene(figlio, '#') ? figlio : figlio + "#", padre, *k);
          }
        }
      }
      ++indice;
      if (q == std::string_view::npos) break;
      pos = q + 1;
    }
  }
}

void DatabaseBC3::NumeraCapitoli() {
  const size_t n = CDS_Capitoli.size();
  constexpr uint32_t kNessuno = std::numeric_limits<uint32_t>::max();
  // The children of a code are the rows that name it as parent, in row
  // order; a row whose parent is not in the table stands at the root, as a
  // tree shows it. A code stands for the first row that has it; the table
  // of codes is flat, and so are the lists of children (one after another,
  // code after code), all in row order.
  const size_t capienza = std::bit_ceil(std::max<size_t>(2 * n, 16));
  std::vector<uint32_t> posti(capienza, kNessuno);
  auto posto = [&](std::string_view k) -> uint32_t& {
    size_t h = std::hash<std::string_view>{}(k) & (capienza - 1);
    while (posti[h] != kNessuno && CDS_Capitoli[posti[h]].ID != k) h = (h + 1) & (capienza - 1);
    return posti[h];
  };
  std::vector<uint32_t> codice(n);
  for (size_t i = 0; i < n; ++i) {
    CDS_Capitoli[i].IdxCap = 0;
    uint32_t& p = posto(CDS_Capitoli[i].ID);
    if (p == kNessuno) p = static_cast<uint32_t>(i);
    codice[i] = p;
  }
  std::vector<uint32_t> padre(n, kNessuno);
  std::vector<uint32_t> inizio(n + 1, 0);
  std::vector<size_t> radici;
  for (size_t i = 0; i < n; ++i) {
    const auto& r = CDS_Capitoli[i];
    if (r.ID_Parent != "-1") padre[i] = posto(r.ID_Parent);
    if (padre[i] == kNessuno) {
      radici.push_back(i);
    } else {
      ++inizio[padre[i] + 1];
    }
  }
  for (size_t k = 0; k < n; ++k) inizio[k + 1] += inizio[k];
  std::vector<uint32_t> figli(inizio[n]);
  {
    std::vector<uint32_t> prossimo(inizio.begin(), inizio.end() - 1);
    for (size_t i = 0; i < n; ++i)
      if (padre[i] != kNessuno) figli[prossimo[padre[i]]++] = static_cast<uint32_t>(i);
  }
  std::array<int, 3> contatori{0, 0, 0};
  std::vector<bool> visto(n, false);  // chapters that contain each other are walked once
  std::vector<bool> consegnati(n, false);  // by code: children handed over
  std::vector<std::pair<size_t, size_t>> pila;  // row, level
  for (size_t radice : radici) {
    pila.emplace_back(radice, 0);
    // Depth first, in tree order.
    while (!pila.empty()) {
      auto [i, livello] = pila.back();
      pila.pop_back();
      if (visto[i]) continue;
      visto[i] = true;
      if (livello < contatori.size()) CDS_Capitoli[i].IdxCap = ++contatori[livello];
      // A chapter used many times hands its children over once, at its
      // first use: every later use would find them all walked already.
      const uint32_t k = codice[i];
      if (consegnati[k]) continue;
      consegnati[k] = true;
      for (uint32_t j = inizio[k + 1]; j > inizio[k]; --j)
        if (!visto[figli[j - 1]]) pila.emplace_back(figli[j - 1], livello + 1);
    }
  }
}

std::vector<std::string_view> RigheConcettiBC3(RigheBC3& righe) {
  std::vector<std::string_view> r;
  r.reserve(righe.RecordDiTipo('C'));
  for (size_t i = 0; i < righe.Conta(); ++i) {
    std::string_view riga = righe[i];
    if (riga.size() < 2 || riga[0] != '~' || riga[1] != 'C') continue;
    // The format closes every field that holds something with a "|"; a
    // record that forgets the last one still gives that field (a price).
    const std::string_view t = Trim(riga);
    if (t.size() > 2 && t.back() != '|' && ContieneBC3(t, '|')) {
      righe.Imposta(i, std::string(t) + "|");
      riga = righe[i];
    }
    r.push_back(riga);
  }
  return r;
}

void ApplicaRecordRipetuti(DatabaseBC3& db, const std::vector<std::string_view>& righeC, size_t recordP) {
  // The code of a "~C" line, as the concepts were made: the first of its synonyms.
  auto codiceDi = [](std::string_view riga) {
    const std::string_view campo = Campo1(riga);
    return Trim(campo.substr(0, TrovaBC3(campo, '\\')));
  };
  size_t conCodice = 0;
  for (std::string_view r : righeC) {
    if (!codiceDi(r).empty()) {
      ++conCodice;
      continue;
    }
    // A record without a code makes no concept: one that holds something is named.
    const auto campi = CampiBC3<6>(r);
    if (std::any_of(campi.begin() + 2, campi.end(), [](std::string_view c) { return !Trim(c).empty(); })) {
      std::string testo(Trim(r));
      if (testo.size() > 80) testo = testo.substr(0, 80) + "...";
      db.Avvisi.push_back(TestoMessaggio(msg::es::ConcettoSenzaCodice, {testo}));
    }
  }
  db.AvvisiRecord = db.Avvisi.size();
  // Each code with a "~C" line made one concept, a "~P" without one made
  // another: with no more lines than that, no code has two.
  if (conCodice + recordP > db.Concetti.size()) {
    // The first line of a code made its concept; each later one gives what it holds.
    std::vector<uint8_t> visto(db.Concetti.size(), 0);
    for (std::string_view r : righeC) {
      const std::string_view codice = codiceDi(r);
      if (codice.empty()) continue;
      Concetto* k = const_cast<Concetto*>(db.Esatto(codice));
      if (!k) continue;
      uint8_t& v = visto[static_cast<size_t>(k - db.Concetti.data())];
      if (!v) {
        v = 1;
        continue;
      }
      const auto campi = CampiBC3<6>(r);
      auto sostituisci = [](std::string_view& campo, std::string_view nuovo) {
        if (!Trim(nuovo).empty()) campo = nuovo;
      };
      sostituisci(k->Unita, campi[2]);
      sostituisci(k->Riassunto, campi[3]);
      if (!k->IsFamiglia()) {
        sostituisci(k->Prezzo, campi[4]);
        sostituisci(k->Data, campi[5]);
        sostituisci(k->Tipo, campi[6]);
      }
    }
  }
  // The "~D" records are sorted by parent code, those of one code in file
  // order: a concept's decomposition is the last of its code.
  bool ripetuti = false;
  for (size_t j = 0; j + 1 < db.RegD.size() && !ripetuti; ++j) ripetuti = db.RegD[j].Chiave == db.RegD[j + 1].Chiave;
  if (!ripetuti) return;
  for (Concetto& k : db.Concetti) {
    if (k.IndiceD < 0) continue;
    auto j = static_cast<size_t>(k.IndiceD);
    while (j + 1 < db.RegD.size() && db.RegD[j + 1].Chiave == db.RegD[j].Chiave) ++j;
    k.IndiceD = static_cast<int32_t>(j);
  }
}

std::string_view PrezzoDellAmbito(std::string_view prezzo, int ambito) {
  prezzo = Trim(prezzo);
  size_t inizio = 0;
  std::string_view ultimo;
  for (int k = 1;; ++k) {
    const size_t fine = prezzo.find('\\', inizio);
    const std::string_view p = prezzo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    // The closing "\" of the last price opens no price of its own.
    const bool chiusura = fine == std::string_view::npos && k > 1 && p.empty();
    if (!chiusura) {
      if (k == ambito) return Trim(p);
      ultimo = p;
    }
    if (fine == std::string_view::npos) return Trim(ultimo);
    inizio = fine + 1;
  }
}

std::optional<double> NumeroPrezzoBC3(std::string_view testo) {
  std::string t(Trim(testo));
  if (t.empty()) return 0.0;
  std::replace(t.begin(), t.end(), ',', '.');
  long double v = 0;
  if (!TextToReal(t, v) || !(std::fabs(v) <= std::numeric_limits<double>::max())) return std::nullopt;
  return static_cast<double>(v);
}

void DatabaseBC3::CaricaVociEP(const ControlloCaricamento& c) {
  Cds_EP.clear();
  Avvisi.resize(std::min(AvvisiRecord, Avvisi.size()));
  Cds_EP.reserve(Concetti.size());
  Avanzamento av(c, "Carica EP", Concetti.size(), 0.03);
  for (size_t i = 0; i < Concetti.size(); ++i) {
    av.Passo();
    // The concepts are in code order, their "~C" lines in file order.
    if (i + kAnticipo < Concetti.size()) {
      __builtin_prefetch(Concetti[i + kAnticipo].Codice.data());
      __builtin_prefetch(Concetti[i + kAnticipo].Prezzo.data());
    }
    const Concetto& k = Concetti[i];
    if (k.IsCapitolo()) continue;
    if (k.Codice.empty() && k.Unita.empty() && k.Riassunto.empty()) continue;
    VoceEP& v = Cds_EP.emplace_back();
    v.Origine = &k;
    v.IsPar = k.IsPar();
    std::string_view prezzo = Trim(k.Prezzo);
    if (!k.IsFamiglia() && !prezzo.empty()) {
      // A price that is no finite number is 0, and the load says so once
      // for its concept: the rest of the database is still shown.
      bool avvisato = false;
      auto leggi = [&](int ambito) {
        const std::string_view t = PrezzoDellAmbito(prezzo, ambito);
        if (std::optional<double> p = NumeroPrezzoBC3(t)) return *p;
        if (!avvisato) Avvisi.push_back(TestoMessaggio(msg::es::PrezzoConcetto, {t, k.Codice}));
        avvisato = true;
        return 0.0;
      };
      if (!Contiene(prezzo, '\\')) {
        double p = leggi(1);
        v.Prezzo[0] = p;
        if (k.IndiceD < 0)
          for (size_t j = 1; j < v.Prezzo.size(); ++j) v.Prezzo[j] = p;
      } else {
        for (size_t j = 0; j < v.Prezzo.size(); ++j)
          if (IndiciPrezzi[j] != 0) v.Prezzo[j] = leggi(IndiciPrezzi[j]);
      }
      v.Data = DataConBarre(k.Data);
      v.Tipo = Intero(k.Tipo);
    }
  }
}

}  // namespace tarivox
