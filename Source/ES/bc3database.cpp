#include "ES/bc3database.h"

#include "ES/bc3interprete.h"
#include "ES/bc3messaggi.h"
#include "ES/bc3pulizia.h"
#include "ES/bc3testo.h"
#include <array>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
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
  // Where the code stands in the line it was read from, when it is told
  // (kNonTenuto: read it again), so that the code is had without reading
  // the line's fields again; in room the key has anyway.
  static constexpr uint16_t kNonTenuto = 0xFFFF;
  uint16_t da = 0, quanti = kNonTenuto;
  // Keys of lower-cased bytes: codes whose keys differ differ too.
  bool StessaChiave(const ChiaveOrdine& b) const { return primi == b.primi && secondi == b.secondi && terzi == b.terzi; }
};

ChiaveOrdine ChiaveDi(std::string_view codice, uint32_t indice) {
  return ChiaveOrdine{Otto(codice, 0), Otto(codice, 8), Otto(codice, 16), indice};
}

// The same, with where the code stands in `riga` when that can be held.
ChiaveOrdine ChiaveDi(std::string_view codice, uint32_t indice, std::string_view riga) {
  ChiaveOrdine k = ChiaveDi(codice, indice);
  const auto da = static_cast<size_t>(codice.data() - riga.data());
  if (da < ChiaveOrdine::kNonTenuto && codice.size() < ChiaveOrdine::kNonTenuto) {
    k.da = static_cast<uint16_t>(da);
    k.quanti = static_cast<uint16_t>(codice.size());
  }
  return k;
}

// Byte `n` (0 to 23) of the twenty-four a key holds, lower-cased.
inline unsigned ByteChiave(const ChiaveOrdine& k, size_t n) {
  const uint64_t parola = n < 8 ? k.primi : n < 16 ? k.secondi : k.terzi;
  return static_cast<unsigned>(parola >> (56 - 8 * (n % 8))) & 0xFF;
}

// Keys [a, b) whose first `n` key bytes agree put in order: a large group is
// placed by its next byte (each key moved once, straight to its place) and
// each part ordered the same way, a byte further; a small one, or one whose
// keys agree on all twenty-four bytes, is sorted by comparison. Codes of a
// large database share long beginnings (a chapter's items), so that sorting
// a large group whole by comparison would go over the same bytes again at
// every level.
template <class Prima>
void OrdinaGruppo(ChiaveOrdine* a, ChiaveOrdine* b, size_t n, const Prima& prima) {
  constexpr std::ptrdiff_t kPiccolo = 64;
  while (true) {
    if (b - a <= kPiccolo || n >= 24) {
      std::sort(a, b, prima);
      return;
    }
    // The bytes all the keys share are passed over, without moving them,
    // found in one pass over the group rather than one a byte: the codes of
    // a large group often share many (the numbered copies of a code).
    uint64_t diversi[3] = {0, 0, 0};
    for (const ChiaveOrdine* k = a; k != b; ++k) {
      diversi[0] |= k->primi ^ a->primi;
      diversi[1] |= k->secondi ^ a->secondi;
      diversi[2] |= k->terzi ^ a->terzi;
    }
    size_t primoDiverso = 24;
    for (size_t w = 0; w < 3; ++w)
      if (diversi[w] != 0) {
        primoDiverso = 8 * w + static_cast<size_t>(std::countl_zero(diversi[w])) / 8;
        break;
      }
    if (primoDiverso > n) {
      n = primoDiverso;
      continue;
    }
    std::array<uint32_t, 257> fine{};
    for (const ChiaveOrdine* k = a; k != b; ++k) ++fine[ByteChiave(*k, n) + 1];
    for (size_t g = 0; g < 256; ++g) fine[g + 1] += fine[g];
    std::array<uint32_t, 256> libero;
    std::copy(fine.begin(), fine.end() - 1, libero.begin());
    for (size_t g = 0; g < 256; ++g) {
      while (libero[g] < fine[g + 1]) {
        ChiaveOrdine& k = a[libero[g]];
        const unsigned d = ByteChiave(k, n);
        if (d == g) {
          ++libero[g];
        } else {
          std::swap(k, a[libero[d]++]);
        }
      }
    }
    for (size_t g = 0; g < 256; ++g)
      if (fine[g + 1] - fine[g] > 1) OrdinaGruppo(a + fine[g], a + fine[g + 1], n + 1, prima);
    return;
  }
}

// Keys made by ChiaveDi put in code order (letter case ignored, ties in
// byte order), equal codes in the order of their positions; `codice(k)`
// gives the code of key k. The first twenty-four bytes, held in the
// keys, settle almost every comparison: the codes of a large database often
// share their first sixteen (a chapter's items, or the numbered copies of a
// code), and a comparison that reads the codes themselves costs two cache
// misses. Codes that share all twenty-four are compared from the
// twenty-fifth byte on. The keys are made where the codes are read anyway,
// so that sorting reads no code but those of such ties.
template <class Codice>
void OrdinaChiavi(VettoreBC3<ChiaveOrdine>& chiavi, const Codice& codice) {
  auto prima = [&](const ChiaveOrdine& a, const ChiaveOrdine& b) {
    if (a.primi != b.primi) return a.primi < b.primi;
    if (a.secondi != b.secondi) return a.secondi < b.secondi;
    if (a.terzi != b.terzi) return a.terzi < b.terzi;
    if (int c = ConfrontaDa(codice(a), codice(b), 24)) return c < 0;
    return a.indice < b.indice;
  };
  if (std::is_sorted(chiavi.begin(), chiavi.end(), prima)) return;
  // Placed first by their first two bytes (in place, each key moved once
  // straight to its group), then each group put in order by OrdinaGruppo: a
  // sort of the whole would compare every key twice as many times. The counts are large
  // blocks, taken from the pages the load has given back.
  constexpr size_t kGruppi = size_t{1} << 16;
  auto gruppo = [](const ChiaveOrdine& k) { return static_cast<size_t>(k.primi >> 48); };
  VettoreBC3<uint32_t> fine(kGruppi + 1, 0);
  for (const ChiaveOrdine& k : chiavi) ++fine[gruppo(k) + 1];
  for (size_t g = 0; g < kGruppi; ++g) fine[g + 1] += fine[g];
  VettoreBC3<uint32_t> libero(fine.begin(), fine.end() - 1);  // the next place of each group not yet settled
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
  for (size_t g = 0; g < kGruppi; ++g)
    if (fine[g + 1] - fine[g] > 1) OrdinaGruppo(chiavi.data() + fine[g], chiavi.data() + fine[g + 1], 2, prima);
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

// A line of a "~P" description from its first "\\", cut into its
// statements: parameters and sections written one after another
// ("\\A\\x\\y\\\\B\\p\\q\\") at every doubled backslash, and a statement written
// after a parameter's last "\\" ("\\T1\\uno\\dos\\MAT01:%A") on a line of its own.
void PezziRigaP(std::string_view t, std::string& out) {
  auto aggiungi = [&](std::string_view pezzo) {
    if (!out.empty()) out += kCrLf;
    out += pezzo;
  };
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
    aggiungi(pezzo);
    t.remove_prefix(fine + 1);  // the next piece starts at the second backslash
  }
  if (t.empty()) return;
  // The piece up to `fine`, then the statement written after it: a row is
  // marked as one.
  auto dividi = [&](size_t fine, std::string_view dopo) {
    aggiungi(t.substr(0, fine + 1));
    if (IsRigoScomposizione(dopo)) {
      std::string riga(kRigoAnalisi);
      riga += dopo;
      aggiungi(riga);
    } else {
      aggiungi(dopo);
    }
  };
  const size_t seconda = t.size() > 1 && t.front() == '\\' ? t.find('\\', 1) : std::string_view::npos;
  // A section of one text (a summary, a text, a comment): what follows its
  // closing "\\" is a statement of its own.
  if (seconda != std::string_view::npos && SezioneDiUnTesto(t.substr(1, seconda - 1))) {
    const size_t chiusa = t.find('\\', seconda + 1);
    const std::string_view dopo =
        chiusa == std::string_view::npos ? std::string_view() : Trim(t.substr(chiusa + 1));
    if (dopo.empty())
      aggiungi(t);
    else
      dividi(chiusa, dopo);
    return;
  }
  const size_t ultima = t.rfind('\\');
  const std::string_view dopo = seconda == std::string_view::npos ? std::string_view() : Trim(t.substr(ultima + 1));
  // After an option list or a section of several pieces, a row or an
  // assignment following the last "\\" is a statement of its own; a piece
  // that reads like a ratio ("1:6") is the list's last option (a row of
  // digits was cut from the list as the file was cleaned, where it is one).
  if (seconda != ultima && EnunciatoInElencoP(dopo))
    dividi(ultima, dopo);
  else
    aggiungi(t);
}

// The "~P" description cut into its statements: its first line from its
// first "\\", then the record's other lines, each parameter or section line
// cut as PezziRigaP does.
std::string PezziDescrizioneP(std::string_view registro) {
  size_t fineRiga = registro.find(kCrLf);
  std::string_view prima = registro.substr(0, fineRiga);
  std::string_view resto = registro.substr(std::min(registro.size(), prima.size() + (fineRiga == std::string_view::npos ? 0 : 2)));
  size_t b = prima.find('\\');
  std::string out;
  // The description starts right after the code's "|": a statement written
  // there, before any "\\", is the first one (a row, a price, an assignment).
  const size_t campo = TrovaBC3(prima, '|', TrovaBC3(prima, '|') + 1);
  const std::string_view inizio =
      campo == std::string_view::npos ? std::string_view() : Trim(prima.substr(campo + 1, b == std::string_view::npos ? b : b - campo - 1));
  if (!inizio.empty() && inizio != "|") {
    if (IsRigoScomposizione(inizio)) out += kRigoAnalisi;
    out += inizio;
    if (b != std::string_view::npos) PezziRigaP(prima.substr(b), out);
  } else {
    PezziRigaP(b == std::string_view::npos ? prima : prima.substr(b), out);
  }
  while (!resto.empty()) {
    const size_t f = resto.find(kCrLf);
    const std::string_view riga = resto.substr(0, f);
    resto.remove_prefix(f == std::string_view::npos ? resto.size() : f + 2);
    if (!riga.empty() && riga.front() == '\\') {
      PezziRigaP(riga, out);
    } else {
      if (!out.empty()) out += kCrLf;
      out += riga;
    }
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
  // The standard has no escape for "|": one inside the text (a field after
  // the text that holds anything) is the text's own, which runs to the
  // record's last separator.
  if (c != std::string_view::npos) {
    const size_t ultimo = s.rfind('|');
    if (ultimo > c && !Trim(s.substr(c + 1, ultimo - c - 1)).empty()) c = ultimo;
  }
  std::string_view campo = s.substr(b + 1, c == std::string_view::npos ? std::string_view::npos : c - b - 1);
  // Blanks, TABs and line ends before a separator are no part of the field.
  while (!campo.empty() && static_cast<unsigned char>(campo.back()) <= ' ') campo.remove_suffix(1);
  // "NUL" is an emptied text.
  if (Trim(campo) == "NUL") return {};
  return campo;
}

namespace {

// How many elements ahead a walk in random order asks for the memory it
// will read.
constexpr size_t kAnticipo = 16;
// The same for a walk of the lines in file order: their starts follow each
// other in the text, but too far apart (a line is a few cache lines long)
// for the processor to see the pattern.
constexpr size_t kAnticipoRighe = 8;

// "A" to "Z" lower-cased in eight bytes at once, as Minuscola does one.
inline uint64_t OttoMinuscoli(uint64_t x) {
  constexpr uint64_t uno = 0x0101010101010101ull, alto = uno * 0x80;
  const uint64_t sette = x & ~alto;
  const uint64_t daA = sette + uno * (0x80 - 'A'), oltreZ = sette + uno * (0x80 - 'Z' - 1);
  return x | (((daA ^ oltreZ) & ~x & alto) >> 2);
}

template <bool maiuscole>
uint64_t HashCodice(std::string_view s) {
  // Eight bytes at a time: every load looks codes up, most of them more
  // than once (a record, a chapter's child), and a byte at a time the
  // multiplications wait on each other. Letter case aside, each eight bytes
  // are lower-cased first.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (maiuscole) w = OttoMinuscoli(w);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  if (n > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    if constexpr (maiuscole) w = OttoMinuscoli(w);
    h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 32);
}

// A parameter's option after its first named like a section of several
// words ("\\TIPO\\uno\\dos\\RESUMEN\\R $A\\") with more after it: the
// section may have been meant, with its "\\" missing, or an option may be
// so named. The options are read as written, and a load warning names it.
void AvvisaOpzioniComeSezioni(DatabaseBC3& db, const Concetto& k) {
  for (std::string_view resto = k.Parametrica; !resto.empty();) {
    const size_t f = resto.find(kCrLf);
    const std::string_view riga = resto.substr(0, f);
    resto.remove_prefix(f == std::string_view::npos ? resto.size() : f + 2);
    if (riga.size() < 3 || riga.front() != '\\') continue;
    const std::vector<std::string_view> pezzi = PezziDopoBarra(riga);
    if (pezzi.empty() || SezioneDescrizione(pezzi.front())) continue;
    for (size_t j = 2; j + 1 < pezzi.size(); ++j) {
      if (SezioneConNomeIntero(pezzi[j]) && !pezzi[j + 1].empty()) {
        db.Avvisi.push_back(TestoMessaggio(msg::es::OpzioneComeSezione, {std::string(pezzi.front()), std::string(k.Codice),
                                                                           std::string(pezzi[j])}));
        break;
      }
    }
  }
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
void Inserisci(Indice& ix, const VettoreBC3<Concetto>& concetti, size_t i, uint64_t h) {
  std::string_view k = concetti[i].Codice;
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
void Inserisci(Indice& ix, const VettoreBC3<Concetto>& concetti, size_t i) {
  Inserisci<maiuscole>(ix, concetti, i, HashCodice<maiuscole>(concetti[i].Codice));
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

// A set of codes held as views, letter case aside: open addressing, no node per code. The
// places are probed by part of each code's hash alone, held in a table of
// its own four bytes a place: most codes looked for are items', not in the
// set, and are told so from that small table, which stays in the cache;
// the views (and the codes, scattered over the text) are read only for a
// code that hashes alike.
class InsiemeCodici {
 public:
  void Prepara(size_t elementi) {
    size_t n = 16;
    while (n < elementi * 2) n <<= 1;
    firme_.assign(n, 0);
    codici_.assign(n, std::string_view{});
    maschera_ = n - 1;
  }
  void Aggiungi(std::string_view k) {
    lunghezze_ |= Bit(k.size());
    const uint64_t h = HashCodice<true>(k);
    const uint32_t firma = Firma(h);
    for (size_t p = h & maschera_;; p = (p + 1) & maschera_) {
      if (firme_[p] == 0) {
        firme_[p] = firma;
        codici_[p] = k;
        return;
      }
      if (firme_[p] == firma && UgualeIgnorandoMaiuscole(codici_[p], k)) return;
    }
  }
  bool Contiene(std::string_view k) const {
    // Most codes looked for are items', of lengths no chapter has.
    if (!(lunghezze_ & Bit(k.size()))) return false;
    const uint64_t h = HashCodice<true>(k);
    const uint32_t firma = Firma(h);
    for (size_t p = h & maschera_;; p = (p + 1) & maschera_) {
      if (firme_[p] == 0) return false;
      if (firme_[p] == firma && UgualeIgnorandoMaiuscole(codici_[p], k)) return true;
    }
  }

 private:
  // The upper half of the code's hash, never 0 (an empty place).
  static uint32_t Firma(uint64_t h) { return static_cast<uint32_t>(h >> 32) | 1u; }
  static uint64_t Bit(size_t lunghezza) { return uint64_t{1} << (lunghezza < 63 ? lunghezza : 63); }
  std::vector<uint32_t> firme_;
  std::vector<std::string_view> codici_;
  size_t maschera_ = 0;
  uint64_t lunghezze_ = 0;  // bit n: a code of n bytes (63: of 63 or more)
};

// The other spellings of a code's chapter marks: the code without them, with
// one "#" and with two, the code as written left out (none for a code of
// marks alone).
struct AltreMarche {
  explicit AltreMarche(std::string_view codice) {
    std::string_view base = codice;
    while (!base.empty() && base.back() == '#') base.remove_suffix(1);
    if (base.empty()) return;
    const std::string uno = std::string(base) + '#';
    for (std::string k : {std::string(base), uno, uno + '#'})
      if (k != codice) grafie[n++] = std::move(k);
  }
  std::span<const std::string> Grafie() const { return {grafie, n}; }
  std::string grafie[3];
  size_t n = 0;
};

// The set of chapter codes and of their synonyms without their "#" marks.
void BasiCapitoli(const std::vector<std::string_view>& capitoli, const DatabaseBC3& db, InsiemeCodici& basi) {
  std::vector<std::string_view> tutti = capitoli;
  for (const auto& [sinonimo, codice] : db.Sinonimi)
    if (!codice.empty() && codice.back() == '#') tutti.push_back(sinonimo);
  basi.Prepara(tutti.size());
  for (std::string_view b : tutti) {
    while (!b.empty() && b.back() == '#') b.remove_suffix(1);
    basi.Aggiungi(b);
  }
}

}  // namespace

void DatabaseBC3::Indicizza(const std::vector<uint64_t>* hash) {
  Prepara(indice_, Concetti.size());
  const size_t n = Concetti.size();
  std::vector<uint64_t> propri;
  if (!hash || hash->size() != n) {
    // Codes lie all over the text: each is asked for a few concepts ahead.
    propri.resize(n);
    for (size_t i = 0; i < n; ++i) {
      if (i + kAnticipo < n) __builtin_prefetch(Concetti[i + kAnticipo].Codice.data());
      propri[i] = HashCodice<false>(Concetti[i].Codice);
    }
    hash = &propri;
  }
  // Each place asked for a few concepts ahead; a code is read only where a
  // place holds the same upper half of its hash.
  const uint64_t* h = hash->data();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAnticipo < n) __builtin_prefetch(&indice_.posti[h[i + kAnticipo] & indice_.maschera]);
    Inserisci<false>(indice_, Concetti, i, h[i]);
  }
  indiceMaiuscole_ = Indice();
  maiuscolePronto_ = std::make_unique<std::once_flag>();
}

const Concetto* DatabaseBC3::Esatto(std::string_view codice) const {
  const Concetto* c = Trova<false>(indice_, Concetti, codice);
  if (c || Sinonimi.empty()) return c;
  const std::string* k = CodiceDelSinonimo(codice);
  return k ? Trova<false>(indice_, Concetti, *k) : nullptr;
}

const Concetto* DatabaseBC3::CodiceIgnorandoMaiuscole(std::string_view codice) const {
  if (!maiuscolePronto_) return nullptr;  // a database moved away holds nothing
  std::call_once(*maiuscolePronto_, [this] {
    Prepara(indiceMaiuscole_, Concetti.size());
    for (size_t i = 0; i < Concetti.size(); ++i) Inserisci<true>(indiceMaiuscole_, Concetti, i);
  });
  return Trova<true>(indiceMaiuscole_, Concetti, codice);
}

const Concetto* DatabaseBC3::IgnorandoMaiuscole(std::string_view codice) const {
  if (const Concetto* c = CodiceIgnorandoMaiuscole(codice)) return c;
  return SinonimoIgnorandoMaiuscole(codice);
}

const Concetto* DatabaseBC3::SinonimoIgnorandoMaiuscole(std::string_view sinonimo) const {
  auto it = std::lower_bound(sinonimiMaiuscole_.begin(), sinonimiMaiuscole_.end(), sinonimo, [&](uint32_t a, std::string_view k) {
    return ConfrontaCodici(Sinonimi[a].first, k) < 0 && !UgualeIgnorandoMaiuscole(Sinonimi[a].first, k);
  });
  if (it == sinonimiMaiuscole_.end() || !UgualeIgnorandoMaiuscole(Sinonimi[*it].first, sinonimo)) return nullptr;
  return StessoCodice(Sinonimi[*it].second);
}

const Concetto* DatabaseBC3::Riferimento(std::string_view codice) const {
  codice = Trim(codice);
  if (codice.empty()) return nullptr;
  if (const Concetto* c = Esatto(codice)) return c;
  const AltreMarche altre(codice);
  if (altre.n == 0) return nullptr;  // marks alone
  // The code as written first, each other spelling after; the marks as
  // written count before the letter case ("C1#" is a chapter "c1#" before
  // an item "C1").
  if (const Concetto* c = CodiceIgnorandoMaiuscole(codice)) return c;
  if (const Concetto* c = SinonimoIgnorandoMaiuscole(codice)) return c;
  for (std::string_view k : altre.Grafie())
    if (const Concetto* c = Esatto(k)) return c;
  for (std::string_view k : altre.Grafie())
    if (const Concetto* c = CodiceIgnorandoMaiuscole(k)) return c;
  for (std::string_view k : altre.Grafie())
    if (const Concetto* c = SinonimoIgnorandoMaiuscole(k)) return c;
  return nullptr;
}

void DatabaseBC3::ImpostaSinonimi(std::vector<std::pair<std::string, std::string>> sinonimi) {
  // The first pair of a synonym holds.
  std::stable_sort(sinonimi.begin(), sinonimi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  sinonimi.erase(std::unique(sinonimi.begin(), sinonimi.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                 sinonimi.end());
  Sinonimi = std::move(sinonimi);
  sinonimiPerCodice_.resize(Sinonimi.size());
  for (size_t i = 0; i < Sinonimi.size(); ++i) sinonimiPerCodice_[i] = static_cast<uint32_t>(i);
  std::stable_sort(sinonimiPerCodice_.begin(), sinonimiPerCodice_.end(),
                   [&](uint32_t a, uint32_t b) { return Sinonimi[a].second < Sinonimi[b].second; });
  // Letter case aside, spellings of one synonym stand together, in byte order.
  sinonimiMaiuscole_ = sinonimiPerCodice_;
  std::sort(sinonimiMaiuscole_.begin(), sinonimiMaiuscole_.end(),
            [&](uint32_t a, uint32_t b) { return PrimaDi(Sinonimi[a].first, Sinonimi[b].first); });
}

const std::string* DatabaseBC3::CodiceDelSinonimo(std::string_view sinonimo) const {
  auto it = std::lower_bound(Sinonimi.begin(), Sinonimi.end(), sinonimo,
                             [](const auto& a, std::string_view k) { return std::string_view(a.first) < k; });
  return it != Sinonimi.end() && it->first == sinonimo ? &it->second : nullptr;
}

std::vector<std::string_view> DatabaseBC3::SinonimiDi(std::string_view codice) const {
  std::vector<std::string_view> r;
  auto it = std::lower_bound(sinonimiPerCodice_.begin(), sinonimiPerCodice_.end(), codice,
                             [&](uint32_t a, std::string_view k) { return std::string_view(Sinonimi[a].second) < k; });
  for (; it != sinonimiPerCodice_.end() && Sinonimi[*it].second == codice; ++it) r.push_back(Sinonimi[*it].first);
  return r;
}

const Concetto* DatabaseBC3::CercaCodice(std::string_view codice) const {
  codice = Trim(codice);
  if (const Concetto* c = Esatto(codice)) return c;
  return IgnorandoMaiuscole(codice);
}

const Concetto* DatabaseBC3::StessoCodice(std::string_view codice) const {
  codice = Trim(codice);
  if (const Concetto* c = Esatto(codice); c && c->Codice == codice) return c;
  return CodiceIgnorandoMaiuscole(codice);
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
  // An instance: the family its characters name (its option letters are
  // told by their case: no other spelling of its code is looked for).
  if (const Concetto* c = FamigliaDellIstanza(*this, codice)) return c;
  // Another spelling of a concept's code, as a row's code names it.
  if (const Concetto* c = Riferimento(codice)) return c;
  // Where no family names it so: the family of its first six characters and
  // "$" (a concept of that code without a parametric description has no
  // instances).
  std::string famiglia(codice.substr(0, 6));
  famiglia += '$';
  // That family, found by `cerca`; else a family whose "$" stands elsewhere
  // ("MURO$" for "MUROb"): its code before "$" followed by one character a
  // parameter, the longest first.
  auto unaFamiglia = [&](auto cerca) -> const Concetto* {
    if (const Concetto* c = cerca(famiglia); c && c->IsPar()) return c;
    for (size_t n = codice.size() - 1; n >= 1 && codice.size() - n <= 10; --n) {
      if (n == 6) continue;
      std::string altra(codice.substr(0, n));
      altra += '$';
      if (const Concetto* c = cerca(altra); c && c->IsPar()) return c;
    }
    return nullptr;
  };
  if (const Concetto* c = unaFamiglia([&](std::string_view k) { return Esatto(k); })) return c;
  if (const Concetto* c = IgnorandoMaiuscole(codice)) return c;
  // Likewise letter case aside.
  return unaFamiglia([&](std::string_view k) { return IgnorandoMaiuscole(k); });
}

const Concetto* DatabaseBC3::AltraLettura(std::string_view codice, const Concetto* preso) const {
  codice = Trim(codice);
  if (!preso || Esatto(codice)) return nullptr;
  const AltreMarche altre(codice);
  const std::span<const std::string> grafie = altre.Grafie();
  // Reached with letter case aside (no spelling of the code is its code as
  // written): a code differing from it in letter case alone answers as well.
  // Such codes stand side by side in code order.
  if (std::none_of(grafie.begin(), grafie.end(), [&](const std::string& k) { return Esatto(k) == preso; })) {
    const size_t i = static_cast<size_t>(preso - Concetti.data());
    for (size_t j : {i - 1, i + 1})
      if (j < Concetti.size() && UgualeIgnorandoMaiuscole(Concetti[j].Codice, preso->Codice)) return &Concetti[j];
  }
  for (const std::string& altra : grafie)
    if (const Concetto* k = Riferimento(altra); k && k != preso) return k;
  // A synonym in another letter case, or a code, where the other answered.
  if (const Concetto* k = SinonimoIgnorandoMaiuscole(codice); k && k != preso) return k;
  if (const Concetto* k = CodiceIgnorandoMaiuscole(codice); k && k != preso) return k;
  return nullptr;
}

const Concetto* DatabaseBC3::RiferimentoCapitolo(std::string_view codice) const {
  codice = Trim(codice);
  const Concetto* k = Riferimento(codice);
  if ((!k || !k->IsCapitolo()) && !codice.empty() && !ContieneBC3(codice, '#')) k = Riferimento(std::string(codice) + '#');
  return k && k->IsCapitolo() ? k : nullptr;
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
  bool primo = true;
  PartiConcetto(c, [&](std::string_view parte, bool) {
    if (!primo) t += kCrLf;
    primo = false;
    t += parte;
  });
  return t;
}

namespace {

// A field of the "~K" record cut into its currency groups: each group runs
// up to its currency, its counts trimmed; empty places at the end of each
// group dropped. A group holds at most `conteggi` counts before its
// currency. A text that is no integer is a count written wrong where it
// stands, not the currency: when it is a number ("2.5"), when it comes
// first in its group, or when a text that is no number follows it before
// the group's counts run out (the currency still to come:
// "2\X\2\2\1\1\1\2\EUR").
std::vector<std::vector<std::string_view>> GruppiValuta(std::string_view campo, size_t conteggi) {
  std::vector<std::string_view> testi;
  for (size_t inizio = 0; inizio <= campo.size();) {
    const size_t fine = TrovaBC3(campo, '\\', inizio);
    testi.push_back(Trim(campo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio)));
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  auto parola = [](std::string_view t) { return !t.empty() && !Intero(t) && !bc3::IsNumeroBC3(t); };
  std::vector<std::vector<std::string_view>> gruppi(1);
  for (size_t i = 0; i < testi.size(); ++i) {
    const std::string_view t = testi[i];
    // No group is a currency alone: a word first in its group is a count.
    bool valuta = parola(t) && !gruppi.back().empty();
    if (valuta)
      for (size_t j = i + 1, posto = gruppi.back().size() + 1; j < testi.size() && posto <= conteggi; ++j, ++posto)
        if (parola(testi[j])) {
          valuta = false;
          break;
        }
    if (valuta) {
      gruppi.emplace_back();  // the currency closes its group
    } else {
      gruppi.back().push_back(t);
    }
  }
  for (auto& g : gruppi)
    while (!g.empty() && g.back().empty()) g.pop_back();
  while (gruppi.size() > 1 && gruppi.back().empty()) gruppi.pop_back();
  return gruppi;
}

// The names of the counts of each field of the "~K" record, in their
// places; field 3 in its layout with the two empty places and without them.
constexpr std::string_view kNomiCampo1[] = {"DN", "DD", "DS", "DR", "DI", "DP", "DC", "DM"};
constexpr std::string_view kNomiCampo3[] = {"DRC", "DC", "", "DFS", "DRS", "", "DUO",
                                            "DI",  "DES", "DN", "DD", "DS", "DSP", "DEC"};
constexpr std::string_view kNomiCampo3Compatto[] = {"DRC", "DC", "DFS", "DRS", "DUO", "DI",
                                                    "DES", "DN", "DD",  "DS",  "DSP", "DEC"};

}  // namespace

void DatabaseBC3::LeggiDecimali(std::vector<std::string>* avvisi) {
  GruppiDecimali.clear();
  // A group of field 3 written with its two empty places: one longer than
  // the layout without them, or one whose third place is empty (and its
  // sixth, where the group goes that far). A group that stops after DRS
  // (DRC\DC\\DFS\DRS) shows its layout by the third place alone.
  auto conVuoti = [](const std::vector<std::string_view>& gruppo) {
    return gruppo.size() > 12 || (gruppo.size() > 2 && gruppo[2].empty() && (gruppo.size() <= 5 || gruppo[5].empty()));
  };
  for (const auto& k : RegK) {
    // A negative count is the most decimals a number may have: taken as that number.
    auto conta = [](std::string_view t) -> std::optional<int> {
      const std::optional<int> d = Intero(t);
      if (!d) return std::nullopt;
      return *d < 0 ? -*d : *d;
    };
    // Field 1: DN DD DS DR DI DP DC DM and the currency, a group per currency.
    const auto gruppi1 = GruppiValuta(CampoBC3(k, 1), std::size(kNomiCampo1));
    // Field 3, the fuller one, where it is given; each count it lacks is
    // field 1's. It is written in two layouts: DRC DC - DFS DRS - DUO DI DES
    // DN DD DS DSP DEC (two places left empty; older files end after DS) and
    // the same without the empty places.
    const auto gruppi3 = GruppiValuta(CampoBC3(k, 3), std::size(kNomiCampo3));
    // A count that is no integer keeps its default, and the load names it.
    if (avvisi) {
      std::string record(Trim(k));
      if (record.size() > 80) record = record.substr(0, 80) + "...";
      auto nomina = [&](const std::vector<std::string_view>& gruppo, std::span<const std::string_view> nomi) {
        for (size_t i = 0; i < gruppo.size(); ++i)
          if (!gruppo[i].empty() && !Intero(gruppo[i]))
            avvisi->push_back(TestoMessaggio(msg::es::DecimaliK, {std::string(gruppo[i]),
                                                                  std::string(i < nomi.size() ? nomi[i] : ""), record}));
      };
      for (const auto& g : gruppi1) nomina(g, kNomiCampo1);
      for (const auto& g : gruppi3)
        nomina(g, conVuoti(g) ? std::span<const std::string_view>(kNomiCampo3) : std::span<const std::string_view>(kNomiCampo3Compatto));
    }
    // A currency that one field lists and the other does not takes the
    // other's last group.
    const size_t n = std::max(gruppi1.size(), gruppi3.size());
    std::vector<DecimaliBC3> nuovi(n);
    for (size_t g = 0; g < n; ++g) {
      const auto& campo1 = gruppi1[std::min(g, gruppi1.size() - 1)];
      const auto& gruppo = gruppi3[std::min(g, gruppi3.size() - 1)];
      auto leggi1 = [&](size_t i, int predefinito) {
        return i < campo1.size() ? conta(campo1[i]).value_or(predefinito) : predefinito;
      };
      const int dr = leggi1(3, kDecimaliRendimentoPredefiniti);
      const int di = leggi1(4, kDecimaliPredefiniti);
      const int dp = leggi1(5, kDecimaliPredefiniti);
      const int dc = leggi1(6, kDecimaliPredefiniti);
      const bool vuoti = conVuoti(gruppo);
      auto leggi3 = [&](size_t conVuoto, size_t senza, int altrimenti) {
        const size_t i = vuoti ? conVuoto : senza;
        return i < gruppo.size() ? conta(gruppo[i]).value_or(altrimenti) : altrimenti;
      };
      DecimaliBC3& d = nuovi[g];
      d.Fattore = leggi3(3, 2, dr);
      d.Rendimento = leggi3(4, 3, dr);
      d.Prezzo = leggi3(6, 4, dc);
      d.Importo = leggi3(7, 5, di);
      // Field 3's DI is also the count of the sum of the direct costs.
      d.Diretti = leggi3(7, 5, dp);
      d.Semplici = leggi3(8, 6, dc);
      d.Composti = leggi3(13, 11, dc);
    }
    GruppiDecimali = std::move(nuovi);
  }
  ApplicaDecimali();
}

DecimaliBC3 DatabaseBC3::DecimaliAmbito(int ambito) const {
  if (GruppiDecimali.empty()) return DecimaliBC3{};
  const size_t g = ambito > 1 ? static_cast<size_t>(ambito - 1) : 0;
  return GruppiDecimali[std::min(g, GruppiDecimali.size() - 1)];
}

void DatabaseBC3::ApplicaDecimali() {
  const DecimaliBC3 d = DecimaliAmbito(IndiciPrezzi[0]);
  DecimaliPrezzo = d.Prezzo;
  DecimaliRendimento = d.Rendimento;
  DecimaliImporto = d.Importo;
  DecimaliFattore = d.Fattore;
  DecimaliSemplici = d.Semplici;
  DecimaliComposti = d.Composti;
  DecimaliDiretti = d.Diretti;
}

int DatabaseBC3::DecimaliPrezzoDi(const Concetto& c) const {
  return !Scomposto(*this, c) && c.Parametrica.empty() && !c.IsPar() ? DecimaliSemplici : DecimaliPrezzo;
}

void DatabaseBC3::LeggiAmbiti() {
  EtichetteAmbiti.clear();
  AmbitiPrezzo.clear();
  std::string_view f = CampoBC3(RegV, 4);
  auto aggiungi = [&](std::string_view etichetta) {
    std::string nome(etichetta);
    for (auto& ch : nome)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    AmbitiPrezzo.push_back(AmbitoPrezzo{std::move(nome), static_cast<int>(AmbitiPrezzo.size() + 1)});
    EtichetteAmbiti.emplace_back(etichetta);
  };
  // One walk along the field: label k follows the k-th "\".
  for (size_t inizio = f.find('\\'); inizio != std::string_view::npos;) {
    ++inizio;
    const size_t fine = f.find('\\', inizio);
    const std::string_view etichetta =
        f.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    if (Trim(etichetta).empty()) break;
    aggiungi(etichetta);
    inizio = fine;
  }
  if (AmbitiPrezzo.empty() && PrezziPerConcetto > 1)
    for (int k = 1; k <= PrezziPerConcetto; ++k) aggiungi(std::to_string(k));
}

void DatabaseBC3::ImpostaIndiciPrezzi(const std::vector<int>& scelti) {
  IndiciPrezzi.fill(0);
  size_t k = 0;
  for (int n : scelti) {
    if (k == IndiciPrezzi.size()) break;
    if (n >= 1 && n <= static_cast<int>(AmbitiPrezzo.size())) IndiciPrezzi[k++] = n;
  }
  if (k == 0) IndiciPrezzi[0] = 1;
  ApplicaDecimali();
}

std::vector<int> DatabaseBC3::SceltaCorrente() const {
  std::vector<int> r;
  for (int n : IndiciPrezzi)
    if (n != 0) r.push_back(n);
  return r;
}

namespace {

// Every record keyed by a synonym keyed by its code instead. The key of a
// "~C" line is its first code; a "~M" record's key (parent and child) and a
// "~L" record's name no concept by one code.
void ChiaviDeiSinonimi(RigheBC3& righe, const std::vector<std::pair<std::string, std::string>>& sinonimi) {
  std::unordered_map<std::string_view, std::string_view> codice;
  for (const auto& [sinonimo, k] : sinonimi) codice.emplace(sinonimo, k);
  for (size_t i = 0; i < righe.Conta(); ++i) {
    const std::string_view riga = righe[i];
    if (riga.size() < 2 || riga[0] != '~' || riga[1] == 'M' || riga[1] == 'L') continue;
    const size_t a = TrovaBC3(riga, '|');
    if (a == std::string_view::npos) continue;
    const size_t b = std::min(TrovaBC3(riga, '|', a + 1), riga.size());
    size_t fine = riga[1] == 'C' ? std::min(TrovaBC3(riga, '\\', a + 1), b) : b;
    const std::string_view chiave = Trim(riga.substr(a + 1, fine - a - 1));
    const auto it = codice.find(chiave);
    if (it == codice.end()) continue;
    std::string nuova(riga.substr(0, a + 1));
    nuova += it->second;
    nuova += riga.substr(fine);
    righe.Imposta(i, nuova);
  }
}

// Synonym and code pairs, as the "~C" lines list them.
using CoppieSinonimi = std::vector<std::pair<std::string, std::string>>;

// A "~C" line made ready to be read, returned as it now stands: the format
// closes every field that holds something with a "|", and a line that forgets
// the last one gets it, so that the field (a price) is still read. When
// `sinonimi` is given, it receives the codes listed after the first in the
// code field, as (synonym, code).
std::string_view PreparaRigaC(RigheBC3& righe, size_t i, CoppieSinonimi* sinonimi) {
  std::string_view riga = righe[i];
  const std::string_view t = Trim(riga);
  const size_t p1 = t.size() > 2 && t[2] == '|' ? 2 : TrovaBC3(t, '|');
  if (t.size() > 2 && t.back() != '|' && p1 != std::string_view::npos) {
    righe.Imposta(i, std::string(t) + "|");
    riga = righe[i];
  }
  // The code field is short: walked here up to its end or its first "\".
  size_t p2 = p1 == std::string_view::npos ? t.size() : p1 + 1;
  while (p2 < t.size() && t[p2] != '|' && t[p2] != '\\') ++p2;
  if (sinonimi && p2 < t.size() && t[p2] == '\\') {
    p2 = TrovaBC3(t, '|', p2);
    const std::string_view codici = t.substr(p1 + 1, p2 == std::string_view::npos ? p2 : p2 - p1 - 1);
    std::string_view codice;
    for (size_t inizio = 0, k = 0;; ++k) {
      const size_t fine = codici.find('\\', inizio);
      const std::string_view c = Trim(codici.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
      if (k == 0) {
        codice = c;
      } else if (!codice.empty() && !c.empty() && c != codice) {
        sinonimi->emplace_back(std::string(c), std::string(codice));
      }
      if (fine == std::string_view::npos) break;
      inizio = fine + 1;
    }
  }
  return riga;
}

// The "~T" and "~Y" lines read again once the concepts stand: the texts only
// when some concept has more than one (or one names no concept), the rows
// always; each kind in file order.
struct AltriRecordBC3 {
  std::vector<std::string_view> testi, aggiunte;
  // For each "~Y" line, how many "~D" lines came before it; and each "~D"
  // line read after the first "~Y": its concept and its place among the
  // "~D" lines. A "~D" replaces the whole decomposition, the rows of the
  // "~Y" lines before it too.
  std::vector<uint32_t> decomposizioniPrima;
  std::vector<std::pair<uint32_t, uint32_t>> decomposizioniDopo;
};

// Field 2 of a record, also when its closing "|" is missing.
std::string_view Campo2(std::string_view r) {
  const size_t a = TrovaBC3(r, '|');
  const size_t b = a == std::string_view::npos ? a : TrovaBC3(r, '|', a + 1);
  if (b == std::string_view::npos) return {};
  const size_t c = TrovaBC3(r, '|', b + 1);
  return r.substr(b + 1, c == std::string_view::npos ? c : c - b - 1);
}

// A later "~T" of a concept replaces its text (one with an empty text gives
// nothing); the rows of its "~Y" records read after its last "~D", in file
// order, follow the rows of its decomposition, or make one.
// The rows of a "~D" or "~Y" record (its field 3, else its field 2) added
// to `righe` in the four places of field 3, each closed with its "\\".
void AggiungiRigheInQuattro(std::string_view record, std::string& righe) {
  size_t passo = 3;
  const std::string_view figli = FigliScomposizione(record, passo);
  std::vector<std::string_view> pezzi;
  for (size_t a = 0;;) {
    const size_t b = TrovaBC3(figli, '\\', a);
    pezzi.push_back(figli.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
    if (b == std::string_view::npos) break;
    a = b + 1;
  }
  // The closing "\\" of the last row opens no place of its own.
  if (pezzi.size() > 1 && Trim(pezzi.back()).empty()) pezzi.pop_back();
  for (size_t i = 0; i < pezzi.size(); i += passo) {
    if (Trim(pezzi[i]).empty() && (i + 1 >= pezzi.size() || Trim(pezzi[i + 1]).empty())) continue;
    for (size_t k = 0; k < 4; ++k) {
      if (k < passo && i + k < pezzi.size()) righe += pezzi[i + k];
      righe += '\\';
    }
  }
}

// A decomposition of its own for a concept that had none, in its place
// among those sorted by code.
void InserisciDecomposizione(DatabaseBC3& db, Concetto& k, std::string_view testo) {
  const auto posto = std::upper_bound(db.RegD.begin(), db.RegD.end(), k.Codice,
                                      [](std::string_view c, const RegistroD& d) { return PrimaDi(c, d.Chiave); });
  const auto p = static_cast<int32_t>(posto - db.RegD.begin());
  db.RegD.insert(posto, RegistroD{k.Codice, testo});
  for (Concetto& x : db.Concetti)
    if (x.IndiceD >= p) ++x.IndiceD;
  k.IndiceD = p;
  // The places the load noted for the chapter walk have moved, and the
  // new record may be a chapter's: the walk reads every record.
  db.PerCapitoli.reset();
}

// The concept a record's key names, as a row's code names it. No code holds
// a "\" (it separates the synonyms of a "~C" line): the key of a "~M" record
// (parent and child) names no concept.
const Concetto* ConcettoDellaChiave(const DatabaseBC3& db, std::string_view chiave) {
  if (ContieneBC3(chiave, '\\')) return nullptr;
  return db.Riferimento(chiave);
}

void TestiEAggiunte(DatabaseBC3& db, const AltriRecordBC3& altri) {
  auto cerca = [&](std::string_view chiave) { return ConcettoDellaChiave(db, chiave); };
  // With as many texts in the concepts as "~T" lines, no concept has two.
  size_t conT = 0;
  if (!altri.testi.empty())
    for (const RegistroBC3& r : db.RegistriConcetti) conT += r.Tag == 'T';
  if (conT != altri.testi.size())
    for (std::string_view r : altri.testi) {
      const Concetto* k = cerca(Trim(Campo1(r)));
      if (!k || Trim(Campo2(r)).empty()) continue;
      for (const RegistroBC3& t : k->Registri)
        if (t.Tag == 'T') db.RegistriConcetti[static_cast<size_t>(&t - db.RegistriConcetti.data())].Testo = r;
    }
  // The last "~D" of each concept read after some "~Y".
  std::unordered_map<uint32_t, uint32_t> ultimaD;
  for (const auto& [concetto, d] : altri.decomposizioniDopo) ultimaD[concetto] = d;
  std::vector<std::pair<size_t, std::string_view>> aggiunte;  // concept, "~Y" record
  std::unordered_set<uint32_t> sostituite;
  for (size_t i = 0; i < altri.aggiunte.size(); ++i) {
    const std::string_view r = altri.aggiunte[i];
    const Concetto* k = cerca(Trim(Campo1(r)));
    size_t passo = 3;
    if (!k || !k->Parametrica.empty() || Trim(FigliScomposizione(r, passo)).empty()) continue;
    const auto j = static_cast<uint32_t>(k - db.Concetti.data());
    // Rows that a later "~D" of the concept replaced are no longer its rows.
    if (const auto d = ultimaD.find(j); d != ultimaD.end() && d->second >= altri.decomposizioniPrima[i]) {
      if (sostituite.insert(j).second)
        db.Avvisi.push_back(TestoMessaggio(msg::es::AggiunteSostituite, {std::string(k->Codice)}));
      continue;
    }
    aggiunte.emplace_back(j, r);
  }
  std::stable_sort(aggiunte.begin(), aggiunte.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < aggiunte.size();) {
    Concetto& k = db.Concetti[aggiunte[i].first];
    std::string_view prima, dopo = "|";
    if (k.IndiceD >= 0) {
      const std::string_view d = db.RegD[static_cast<size_t>(k.IndiceD)].Testo;
      const std::string_view campo = Campo2(d);
      prima = d.substr(0, static_cast<size_t>(campo.data() + campo.size() - d.data()));
      dopo = d.substr(prima.size());
      if (dopo.empty()) dopo = "|";
    }
    // Each record's rows are those of its field 3 where it has them, else
    // of its field 2, in both "~D" and "~Y". Where any of them uses field 3
    // all the rows go there, four places each (code, factor, yield and
    // percentage codes, the last empty for rows of field 2).
    size_t fine = i;
    bool terzo = false;
    for (; fine < aggiunte.size() && &db.Concetti[aggiunte[fine].first] == &k; ++fine) {
      size_t passo = 3;
      FigliScomposizione(aggiunte[fine].second, passo);
      terzo = terzo || passo == 4;
    }
    if (k.IndiceD >= 0) {
      size_t passo = 3;
      FigliScomposizione(db.RegD[static_cast<size_t>(k.IndiceD)].Testo, passo);
      terzo = terzo || passo == 4;
    }
    if (terzo) {
      std::string righe4;
      if (k.IndiceD >= 0) AggiungiRigheInQuattro(db.RegD[static_cast<size_t>(k.IndiceD)].Testo, righe4);
      for (; i < fine; ++i) AggiungiRigheInQuattro(aggiunte[i].second, righe4);
      std::string t = "~D|" + std::string(k.Codice) + "|";
      if (k.IndiceD >= 0) t += Campo2(db.RegD[static_cast<size_t>(k.IndiceD)].Testo);
      t += "|" + righe4 + "|";
      const std::string_view testo = db.Conserva(std::move(t));
      if (k.IndiceD >= 0) {
        db.RegD[static_cast<size_t>(k.IndiceD)].Testo = testo;
      } else {
        InserisciDecomposizione(db, k, testo);
      }
      continue;
    }
    std::string t = prima.empty() ? "~D|" + std::string(k.Codice) + "|" : std::string(prima);
    const size_t righe = prima.empty() ? t.size() : static_cast<size_t>(Campo2(prima).data() - prima.data());
    for (; i < aggiunte.size() && &db.Concetti[aggiunte[i].first] == &k; ++i) {
      const std::string_view campo = Trim(Campo2(aggiunte[i].second));
      // A last row written short (its factor or yield left out, "MAT1" or
      // "MAT1\\2") is closed with its empty places first, so that the rows
      // added after it keep theirs.
      if (t.size() > righe) {
        const auto separatori = static_cast<size_t>(std::count(t.begin() + static_cast<std::ptrdiff_t>(righe), t.end(), '\\'));
        t.append(t.back() == '\\' ? (3 - separatori % 3) % 3 : 3 - separatori % 3, '\\');
      }
      t += campo;
    }
    t += dopo;
    const std::string_view testo = db.Conserva(std::move(t));
    if (k.IndiceD >= 0) {
      db.RegD[static_cast<size_t>(k.IndiceD)].Testo = testo;
      continue;
    }
    InserisciDecomposizione(db, k, testo);
  }
}

// The code of a "~C" line's code field: the first of the synonyms it may
// list after a "\".
std::string_view CodiceDelCampo(std::string_view campo) { return Trim(campo.substr(0, TrovaBC3(campo, '\\'))); }

// What the first walk over the lines gathers.
struct RigheConcetti {
  // Each "~C" line with a code, in file order: the key of its code (its
  // position among them as index) and the line.
  VettoreBC3<ChiaveOrdine> chiavi;
  VettoreBC3<std::string_view> righe;
  // The index's hash of each line's code, made while the line is read.
  VettoreBC3<uint64_t> hash;
  std::vector<std::string_view> codiciP;  // the codes of the "~P" records
  size_t recordD = 0;
  // A "~C" line without a code makes no concept: one that holds something
  // is named, in file order.
  std::vector<std::string> avvisi;
  // The lines made for families without a "~C" line follow those of the
  // file, with their codes as the "~P" records write them.
  size_t righeDelFile = 0;
  std::vector<std::string_view> codiciAggiunti;
  // A line with its code: its key, the line and the code's hash, in step.
  void Aggiungi(std::string_view codice, std::string_view riga) {
    chiavi.push_back(ChiaveDi(codice, static_cast<uint32_t>(righe.size()), riga));
    righe.push_back(riga);
    hash.push_back(HashCodice<false>(codice));
  }
  std::string_view Codice(const ChiaveOrdine& k) const {
    const uint32_t i = k.indice;
    if (k.quanti != ChiaveOrdine::kNonTenuto) return righe[i].substr(k.da, k.quanti);
    return i < righeDelFile ? CodiceDelCampo(Campo1(righe[i])) : codiciAggiunti[i - righeDelFile];
  }
};

// Whether the "~P" record on line i describes nothing the program reads:
// its description field empty or blank, on its line and on the lines after
// it, or holding the name of a library alone ("~P|ABCD12$| |",
// "~P|ABCD12$||BASE.DLL|"). The concept it names is then no family.
bool DescrizionePVuota(const RigheBC3& righe, size_t i) {
  const std::string_view r = righe[i];
  const size_t codice = TrovaBC3(r, '|');
  const size_t campo = codice == std::string_view::npos ? codice : TrovaBC3(r, '|', codice + 1);
  if (campo != std::string_view::npos) {
    const std::string_view d = Trim(r.substr(campo + 1));
    if (!d.empty()) return d.front() == '|';
  }
  for (size_t j = i + 1; j < righe.Conta() && righe[j].find('~') == std::string_view::npos; ++j)
    if (!Trim(righe[j]).empty()) return false;
  return true;
}

// The first walk: the "~C" lines (made ready, their synonyms given to
// `sinonimi` when asked for), the codes of the parametric records, how many
// "~D" records there are, the "~V" and "~K" records.
RigheConcetti RaccogliRighe(RigheBC3& righe, DatabaseBC3& db, CoppieSinonimi* sinonimi, Avanzamento& av) {
  RigheConcetti rc;
  // Sized from the records the text was split into: grown by doubling the
  // tables would copy and touch twice the memory they end with.
  const size_t nc = righe.RecordDiTipo('C');
  rc.chiavi.reserve(nc);
  rc.righe.reserve(nc);
  rc.hash.reserve(nc);
  const size_t n = righe.Conta();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAnticipoRighe < n) __builtin_prefetch(righe[i + kAnticipoRighe].data());
    av.Passo();
    std::string_view r = righe[i];
    if (r.size() < 2 || r[0] != '~') continue;  // continuation lines of a parametric record, or nothing
    switch (r[1]) {
      case 'D':
        ++rc.recordD;
        break;
      case 'V':
        if (db.RegV.empty()) db.RegV = r;
        break;
      case 'K':
        db.RegK.emplace_back(r);
        break;
      case 'P': {
        std::string_view codice = Trim(Campo1(r));
        if (!codice.empty() && !DescrizionePVuota(righe, i)) rc.codiciP.push_back(codice);
        break;
      }
      case 'C': {
        r = PreparaRigaC(righe, i, sinonimi);
        const std::string_view codice = CodiceDelCampo(Campo1(r));
        if (!codice.empty()) {  // no code, no concept
          rc.Aggiungi(codice, r);
        } else {
          const auto campi = CampiBC3<6>(r);
          if (std::any_of(campi.begin() + 2, campi.end(), [](std::string_view c) { return !Trim(c).empty(); })) {
            std::string testo(Trim(r));
            if (testo.size() > 80) testo = testo.substr(0, 80) + "...";
            rc.avvisi.push_back(TestoMessaggio(msg::es::ConcettoSenzaCodice, {testo}));
          }
        }
        break;
      }
      default: {
        // A record whose tag is a letter but no type the format has, and
        // that names a code, is said, not passed over in silence.
        constexpr std::string_view kTipi = "ABCDEFGIJKLMNOPQRTVWXY";
        const char tag = r[1];
        const bool lettera = (tag >= 'A' && tag <= 'Z') || (tag >= 'a' && tag <= 'z');
        if (lettera && kTipi.find(tag) == std::string_view::npos && !Trim(Campo1(r)).empty()) {
          std::string testo(Trim(r));
          if (testo.size() > 80) testo = testo.substr(0, 80) + "...";
          rc.avvisi.push_back(TestoMessaggio(msg::es::RecordIgnoto, {testo, std::string(1, tag)}));
        }
        break;
      }
    }
  }
  rc.righeDelFile = rc.righe.size();
  return rc;
}

// A code letter case aside, as the index folds it.
std::string Minuscolo(std::string_view k) {
  std::string m(k);
  for (char& c : m) c = static_cast<char>(Minuscola(static_cast<unsigned char>(c)));
  return m;
}

// A parametric record whose family has no "~C" line still makes its
// family: a concept of its code alone, as if the line were "~C|code||".
void AggiungiFamiglieSenzaConcetto(RigheConcetti& rc, DatabaseBC3& db) {
  if (rc.codiciP.empty()) return;
  std::unordered_set<std::string_view> conC;
  for (const ChiaveOrdine& k : rc.chiavi) conC.insert(rc.Codice(k));
  // A "~P" keyed in another letter case than its family's "~C" is that
  // family's, as any record is: the codes letter case aside, gathered at the
  // first "~P" whose code no "~C" gives as written.
  std::optional<std::unordered_set<std::string>> minuscoli;
  for (std::string_view codice : rc.codiciP) {
    if (conC.count(codice)) continue;
    if (!minuscoli) {
      minuscoli.emplace();
      for (const ChiaveOrdine& k : rc.chiavi) minuscoli->insert(Minuscolo(rc.Codice(k)));
    }
    if (minuscoli->count(Minuscolo(codice))) continue;
    const std::string_view riga = db.Conserva("~C|" + std::string(codice) + "||");
    const std::string_view suo = Trim(Campo1(riga));
    conC.insert(codice);
    minuscoli->insert(Minuscolo(codice));
    rc.Aggiungi(suo, riga);
    rc.codiciAggiunti.push_back(suo);
  }
}

// How many prices a price field gives, one per scope: "\"-separated, the
// last one's closing "\" optional. Most fields hold one, told at a glance.
int PrezziDelCampo(std::string_view campo) {
  if (!ContieneBC3(campo, '\\')) return 1;
  campo = Trim(campo);
  int n = 1 + static_cast<int>(std::count(campo.begin(), campo.end(), '\\'));
  if (!campo.empty() && campo.back() == '\\') --n;
  return n;
}

// The concepts, made once, in place, in code order (letter case ignored);
// the first line of a code in the file makes its concept, and each later
// one, in file order, gives what it holds (an empty field gives nothing,
// "NUL" empties it). Gives the concept of each "~C" line, in file order, and
// puts the codes of chapters in `capitoli` and the index's hash of each
// concept's code in `hashCodici`; `gemelli` tells whether two codes differ
// in letter case alone. The lines and their keys are given back.
VettoreBC3<uint32_t> CreaConcetti(RigheConcetti& rc, DatabaseBC3& db, std::vector<std::string_view>& capitoli,
                                  bool& gemelli, std::vector<uint64_t>& hashCodici, Avanzamento& av) {
  const size_t nc = rc.chiavi.size();
  OrdinaChiavi(rc.chiavi, [&](const ChiaveOrdine& k) { return rc.Codice(k); });
  const VettoreBC3<ChiaveOrdine>& ordine = rc.chiavi;
  av.Salta(nc);
  db.Concetti.reserve(nc);
  hashCodici.clear();
  hashCodici.reserve(nc);
  VettoreBC3<uint32_t> concettoDiC(nc);
  // A family's own prices are shown by nothing and offer no scope: the
  // codes "~P" records describe, letter case aside, gathered the first time
  // a code holding "$" would add scopes.
  std::optional<std::unordered_set<std::string>> descritti;
  int prezzi = 1;  // the most prices a line gives
  auto contaPrezzi = [&](std::string_view codice, std::string_view campo) {
    const int n = PrezziDelCampo(campo);
    if (n <= prezzi) return;
    if (ContieneBC3(codice, '$')) {
      if (!descritti) {
        descritti.emplace();
        for (std::string_view p : rc.codiciP) descritti->insert(Minuscolo(p));
      }
      if (descritti->count(Minuscolo(codice))) return;
    }
    prezzi = n;
  };
  // The lines come in code order, scattered over the text: each is asked
  // for a few concepts ahead, and its place in the table of lines before that.
  for (size_t j = 0; j < nc && j < kAnticipo; ++j) __builtin_prefetch(rc.righe[ordine[j].indice].data());
  std::string_view precedente;
  std::vector<uint32_t> ripetute;  // the later lines of a code
  for (size_t j = 0; j < nc; ++j) {
    av.Passo();
    if (j + 2 * kAnticipo < nc) __builtin_prefetch(&rc.righe[ordine[j + 2 * kAnticipo].indice]);
    if (j + kAnticipo < nc) {
      // Its fields up to the type may run over two or three cache lines.
      const std::string_view riga = rc.righe[ordine[j + kAnticipo].indice];
      for (size_t b = 0; b < riga.size() && b < 192; b += 64) __builtin_prefetch(riga.data() + b);
    }
    const auto campi = CampiBC3<6>(rc.righe[ordine[j].indice]);
    const std::string_view codice = rc.Codice(ordine[j]);
    if (j > 0 && ordine[j].StessaChiave(ordine[j - 1])) {
      if (codice == precedente) {
        concettoDiC[ordine[j].indice] = static_cast<uint32_t>(db.Concetti.size() - 1);
        ripetute.push_back(ordine[j].indice);
        continue;
      }
      gemelli = gemelli || UgualeIgnorandoMaiuscole(codice, precedente);
    }
    precedente = codice;
    if (codice.back() == '#') capitoli.push_back(codice);
    concettoDiC[ordine[j].indice] = static_cast<uint32_t>(db.Concetti.size());
    Concetto& k = db.Concetti.emplace_back();
    k.Codice = codice;
    hashCodici.push_back(rc.hash[ordine[j].indice]);
    k.Unita = campi[2];
    k.Riassunto = campi[3];
    // Kept for every concept: whether a code holding "$" is a family is
    // known once its "~P" is read; a family's are not used.
    k.Prezzo = campi[4];
    k.Data = campi[5];
    k.Tipo = campi[6];
    contaPrezzi(codice, k.Prezzo);
  }
  std::sort(ripetute.begin(), ripetute.end());
  std::unordered_set<const Concetto*> cambiati;
  for (uint32_t i : ripetute) {
    Concetto& k = db.Concetti[concettoDiC[i]];
    const auto campi = CampiBC3<6>(rc.righe[i]);
    // A later line gives the fields it holds; one that changes what an
    // earlier line gave is said, once for the concept.
    auto sostituisci = [&](std::string_view& campo, std::string_view nuovo) {
      if (Trim(nuovo) == "NUL") {
        campo = {};
      } else if (!Trim(nuovo).empty()) {
        if (!Trim(campo).empty() && Trim(campo) != Trim(nuovo) && cambiati.insert(&k).second)
          db.Avvisi.push_back(TestoMessaggio(msg::es::ConcettoRipetuto, {std::string(k.Codice)}));
        campo = nuovo;
      }
    };
    sostituisci(k.Unita, campi[2]);
    sostituisci(k.Riassunto, campi[3]);
    sostituisci(k.Prezzo, campi[4]);
    sostituisci(k.Data, campi[5]);
    sostituisci(k.Tipo, campi[6]);
    contaPrezzi(k.Codice, campi[4]);
  }
  db.PrezziPerConcetto = prezzi;
  rc = RigheConcetti{};
  return concettoDiC;
}

// The decimal counts and the price scopes: asks for the scopes when the
// "~V" record names several (none asked: the first five in their order).
void ScegliAmbiti(DatabaseBC3& db, const SceltaAmbiti& scelta) {
  db.LeggiDecimali(&db.Avvisi);
  db.LeggiAmbiti();
  // Prices past the last scope the labels name are taken by none: the
  // first concept that gives them is named.
  const int ambiti = db.NumeroAmbiti();
  if (db.PrezziPerConcetto > ambiti)
    for (const Concetto& k : db.Concetti) {
      if (PrezziDelCampo(k.Prezzo) <= ambiti) continue;
      // The prices after the last scope's, as written.
      std::string_view oltre = Trim(k.Prezzo);
      for (int a = 0; a < ambiti && !oltre.empty(); ++a) {
        const size_t d = TrovaBC3(oltre, '\\');
        oltre = d == std::string_view::npos ? std::string_view() : oltre.substr(d + 1);
      }
      while (!oltre.empty() && (oltre.back() == '\\' || static_cast<unsigned char>(oltre.back()) <= ' ')) oltre.remove_suffix(1);
      if (Trim(oltre).empty()) continue;
      db.Avvisi.push_back(TestoMessaggio(msg::es::PrezziOltreAmbiti,
                                         {std::string(k.Codice), std::string(Trim(oltre)), std::to_string(ambiti)}));
    }
  // One scope leaves nothing to choose.
  if (db.NumeroAmbiti() < 2) return;
  if (scelta) {
    std::optional<std::vector<int>> r = scelta(db.EtichetteAmbiti, {});
    if (!r) throw OperazioneAnnullata();
    db.ImpostaIndiciPrezzi(*r);
  } else {
    std::vector<int> predefinita;
    for (size_t k = 0; k < db.AmbitiPrezzo.size() && k < 5; ++k) predefinita.push_back(static_cast<int>(k + 1));
    db.ImpostaIndiciPrezzi(predefinita);
  }
}

// Finds the concept a record names: by its code as written or, when written
// without the chapter marks, by the code with "#" or "##". Most records
// follow the "~C" line of their concept, which answers without a lookup;
// the records of one concept mostly follow each other, so the last answer
// is kept too.
class ConcettoDelRecord {
 public:
  explicit ConcettoDelRecord(DatabaseBC3& db) : db_(db) {}
  Concetto* corrente = nullptr;  // the concept of the last "~C" line

  // The concept of a record of this tag and key.
  Concetto* operator()(std::string_view chiave, char tag) {
    if (corrente && chiave == corrente->Codice) return corrente;
    if (!conUltimo_ || chiave != ultimaChiave_) {
      ultimo_ = Cerca(chiave);
      ultimaChiave_ = chiave;
      conUltimo_ = true;
    }
    if (ultimo_ && ultimo_->Codice != Trim(chiave)) AvvisaSeAmbigua(chiave, tag);
    return ultimo_;
  }

 private:
  Concetto* Cerca(std::string_view chiave) const { return const_cast<Concetto*>(ConcettoDellaChiave(db_, chiave)); }
  // A key that names its concept by another spelling than its code, where
  // another concept answers to it too: the reading taken is said, once a key
  // and kind of record.
  void AvvisaSeAmbigua(std::string_view chiave, char tag) {
    chiave = Trim(chiave);
    // The records of one key mostly follow each other.
    if (chiave == ultimaVista_ && tag == ultimoTag_) return;
    ultimaVista_ = chiave;
    ultimoTag_ = tag;
    if (!viste_.insert(std::string(chiave) + '|' + tag).second) return;
    const Concetto* altro = db_.AltraLettura(chiave, ultimo_);
    if (!altro) return;
    db_.Avvisi.push_back(TestoMessaggio(msg::es::CodiceAmbiguo, {std::string(chiave), std::string(1, tag),
                                                                  std::string(ultimo_->Codice), std::string(altro->Codice)}));
  }
  DatabaseBC3& db_;
  std::string_view ultimaChiave_;
  Concetto* ultimo_ = nullptr;
  bool conUltimo_ = false;
  std::unordered_set<std::string> viste_;  // the keys and kinds of record looked at
  std::string_view ultimaVista_;
  char ultimoTag_ = 0;
};

// A record of a concept other than "~C", "~D" and "~P", found by the
// second walk: its concept, its line and its tag.
struct RegistroDi {
  uint32_t concetto;
  uint32_t riga;
  char tag;  // kept here, so that laying out does not read the text again
};

// The standard has no escape for "|": a text is read to its record's last
// separator, and what follows that one is no part of the record. A "~T" or
// "~P" whose fields are closed and that goes on after its last separator is
// named, with what is left out. Most records end with their "|", told at a
// glance.
// A part of a record left out, as a warning quotes it: as written, without
// the marks the cleaning gave a parametric record's rows, on one line, cut
// at 60 characters.
std::string ComeScritto(std::string_view parte) {
  std::string scritto(Trim(parte)), resto;
  for (size_t m; (m = scritto.find(kRigoAnalisi)) != std::string::npos;) scritto.erase(m, kRigoAnalisi.size());
  for (char c : scritto) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (c == ' ' && !resto.empty() && resto.back() == ' ') continue;
    resto += c;
  }
  if (resto.size() > 60) resto = resto.substr(0, 57) + "...";
  return resto;
}

void AvvisaTestoOltre(DatabaseBC3& db, std::string_view r, std::string_view chiave) {
  while (!r.empty() && static_cast<unsigned char>(r.back()) <= ' ') r.remove_suffix(1);
  if (r.empty() || r.back() == '|') return;
  const size_t ultimo = r.rfind('|');
  if (ultimo == std::string_view::npos || std::count(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(ultimo), '|') < 2)
    return;  // the text itself is not closed: it is read to the end
  db.Avvisi.push_back(TestoMessaggio(msg::es::TestoOltreSeparatore, {std::string(Trim(chiave)), ComeScritto(r.substr(ultimo + 1))}));
}

// A family's description ends at its closing "|": a field after it (the
// name of a library, "…|BASE.DLL|", or anything else), of one line (line
// ends around it aside) and without "\", is no part of it, as only the
// description counts; nor is any text after the record's last "|", which
// the load names. A text section may hold a "|": a field of several lines,
// or holding "\", stays. A field so left out that reads as a statement
// (it holds ":" or "=", which a library's name does not) is named.
void TogliCampiDopoDescrizione(DatabaseBC3& db, std::string& testo, std::string_view chiave) {
  AvvisaTestoOltre(db, testo, chiave);
  const size_t codice = TrovaBC3(testo, '|', TrovaBC3(testo, '|') + 1);
  if (codice == std::string::npos) return;
  const size_t ultimo = testo.rfind('|');
  if (ultimo > codice) testo.erase(ultimo + 1);
  for (;;) {
    const size_t fine = testo.size() - 1;
    if (fine <= codice || testo[fine] != '|') return;
    const size_t prima = testo.rfind('|', fine - 1);
    if (prima == std::string::npos || prima <= codice) return;
    // The field without the blanks and line ends around it.
    const size_t da = testo.find_first_not_of(" \t\r\n", prima + 1), a = testo.find_last_not_of(" \t\r\n", fine - 1);
    if (da < fine && testo.find_first_of("\r\n\\", da) <= a) return;
    if (da < fine) {
      const std::string_view campo = std::string_view(testo).substr(da, a + 1 - da);
      if (campo.find_first_of(":=") != std::string_view::npos)
        db.Avvisi.push_back(TestoMessaggio(msg::es::CampoDopoDescrizione, {std::string(Trim(chiave)), ComeScritto(campo)}));
    }
    testo.erase(prima + 1);
    // A field read as a row ("|MAT1:2|") leaves the row's mark behind.
    const size_t marca = testo.size() - 1 - kRigoAnalisi.size();
    if (testo.size() > kRigoAnalisi.size() + 1 && std::string_view(testo).substr(marca, kRigoAnalisi.size()) == kRigoAnalisi)
      testo.erase(marca, kRigoAnalisi.size());
  }
}

// What the second walk gives to be laid out: the tags each concept has (a
// bit each, in kOrdineRegistri order, at most one record of each) and the
// records that gave them, in file order; the keys of the "~D" records, in
// file order too, to sort them.
struct RegistriRaccolti {
  VettoreBC3<uint16_t> tagDi;
  VettoreBC3<RegistroDi> registri;
  VettoreBC3<ChiaveOrdine> chiaviD;
  // Every "~Y" line, in file order, and whether some "~T" line did not give
  // its concept's text (a second text of a concept, or one of no concept).
  std::vector<std::string_view> aggiunte;
  // What AltriRecordBC3 keeps of the order of "~Y" and "~D" lines.
  std::vector<uint32_t> decomposizioniPrima;
  std::vector<std::pair<uint32_t, uint32_t>> decomposizioniDopo;
  bool testiDaRileggere = false;
};

// The second walk: each record to its concept. A parametric description
// joins its lines and stands in its concept; every "~D" record is kept
// (a concept's decomposition is its first); of the other tags, the first
// record of each for its concept. The "~D" records whose parent may be a
// chapter (its code holds a "#", or is a chapter's without its marks; no
// "%") are noted in `decomposizioniCapitoli`, by their place in file
// order: the chapter walk reads only those.
RegistriRaccolti AssegnaRegistri(RigheBC3& righe, DatabaseBC3& db, const VettoreBC3<uint32_t>& concettoDiC,
                                 size_t recordD, const InsiemeCodici& basiCapitoli,
                                 std::vector<uint32_t>& decomposizioniCapitoli, Avanzamento& av) {
  RegistriRaccolti rr;
  rr.tagDi.resize(db.Concetti.size());
  size_t nr = 0;
  for (char tag : kOrdineRegistri) nr += righe.RecordDiTipo(tag);
  rr.registri.reserve(nr);
  rr.chiaviD.reserve(recordD);
  db.RegD.reserve(recordD);
  ConcettoDelRecord concettoDi(db);
  size_t righeCViste = 0, righeT = 0, testiPosti = 0;
  // The concepts whose decomposition, text or parametric description is given again, said once each.
  std::unordered_set<const Concetto*> ripetuti, testiRipetuti, ripetute;
  // A record of a code that no "~C" line gives has no concept to stand in.
  // The key of a measurement (parent and child, "\\"-joined) names none.
  auto nessuno = [&](char tag, std::string_view chiave) {
    // Entities, paragraphs of the specifications and places have codes of
    // their own, no concept's.
    if (chiave.empty() || ContieneBC3(chiave, '\\') || tag == 'E' || tag == 'J' || tag == 'W') return;
    db.Avvisi.push_back(TestoMessaggio(msg::es::RecordSenzaConcetto, {std::string(1, tag), std::string(chiave)}));
  };
  const size_t n = righe.Conta();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAnticipoRighe < n) __builtin_prefetch(righe[i + kAnticipoRighe].data());
    av.Passo();
    std::string_view r = righe[i];
    if (r.size() < 2 || r[0] != '~') continue;  // lines outside records are dropped
    const char tag = r[1];
    const std::string_view chiave = Trim(Campo1(r));
    if (tag == 'C') {
      // The same rule as when the concepts were made: a "~C" line without a code makes none.
      if (!CodiceDelCampo(chiave).empty()) {
        // The concepts of the "~C" lines to come, asked for ahead: the
        // records that follow them read and write them.
        if (righeCViste + kAnticipo < concettoDiC.size()) {
          const Concetto* prossimo = &db.Concetti[concettoDiC[righeCViste + kAnticipo]];
          __builtin_prefetch(prossimo);
          __builtin_prefetch(&prossimo->IndiceD);
        }
        concettoDi.corrente = &db.Concetti[concettoDiC[righeCViste++]];
      }
      continue;
    }
    switch (tag) {
      case 'P': {
        // A record that describes nothing makes no family; when no "~C"
        // gives its code either, it is named, as any record of no concept.
        const bool vuota = DescrizionePVuota(righe, i);
        Concetto* k = vuota ? nullptr : concettoDi(chiave, tag);
        if (vuota && !ConcettoDellaChiave(db, chiave)) nessuno(tag, chiave);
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
        // The description of a family is its last "~P" in the file: one
        // given again says so, once.
        if (k && !k->Parametrica.empty() && ripetute.insert(k).second)
          db.Avvisi.push_back(TestoMessaggio(msg::es::ParametricaRipetuta, {std::string(k->Codice)}));
        TogliCampiDopoDescrizione(db, testo, chiave);
        if (k) {
          k->Parametrica = db.Conserva(PezziDescrizioneP(testo));
          AvvisaOpzioniComeSezioni(db, *k);
        }
        break;
      }
      case 'D': {
        // The decomposition of a concept is its last "~D" in the file: one
        // given again says so, once.
        Concetto* k = concettoDi(chiave, tag);
        if (!k) nessuno(tag, chiave);
        if (k && k->IndiceD >= 0 && ripetuti.insert(k).second)
          db.Avvisi.push_back(TestoMessaggio(msg::es::DecomposizioneRipetuta, {std::string(k->Codice)}));
        // The last one in the file, whatever the letter case of its key.
        if (k) k->IndiceD = static_cast<int32_t>(db.RegD.size());
        if (k && !rr.aggiunte.empty())
          rr.decomposizioniDopo.emplace_back(static_cast<uint32_t>(k - db.Concetti.data()), static_cast<uint32_t>(db.RegD.size()));
        // Most keys are items': neither test holds, and the set tells most of them by their length.
        if ((Contiene(chiave, '#') || basiCapitoli.Contiene(chiave)) && !Contiene(chiave, '%'))
          decomposizioniCapitoli.push_back(static_cast<uint32_t>(db.RegD.size()));
        rr.chiaviD.push_back(ChiaveDi(chiave, static_cast<uint32_t>(db.RegD.size())));
        db.RegD.push_back(RegistroD{chiave, r});
        break;
      }
      case 'Y': case 'T': case 'Q': case 'J': case 'W': case 'G': case 'E':
      case 'O': case 'X': case 'M': case 'N': case 'A': case 'B': case 'F': {
        if (tag == 'Y') {
          rr.aggiunte.push_back(r);
          rr.decomposizioniPrima.push_back(static_cast<uint32_t>(db.RegD.size()));
        }
        righeT += tag == 'T';
        if (tag == 'T') AvvisaTestoOltre(db, r, chiave);
        if (Concetto* k = concettoDi(chiave, tag)) {
          const auto j = static_cast<uint32_t>(k - db.Concetti.data());
          const auto bit = static_cast<uint16_t>(1u << kOrdineRegistri.find(tag));
          if (!(rr.tagDi[j] & bit)) {
            rr.tagDi[j] |= bit;
            rr.registri.push_back(RegistroDi{j, static_cast<uint32_t>(i), tag});
            testiPosti += tag == 'T';
          } else if (tag == 'T' && testiRipetuti.insert(k).second) {
            // The later text stands in place of the earlier one.
            db.Avvisi.push_back(TestoMessaggio(msg::es::TestoRipetuto, {std::string(k->Codice)}));
          }
        } else {
          nessuno(tag, chiave);
        }
        break;
      }
      default:
        break;  // "~L" texts (the terms of a work) are not part of a concept
    }
  }
  rr.testiDaRileggere = testiPosti != righeT;
  return rr;
}

// The records of the concepts laid out concept after concept: a concept's
// records take as many places as it has tags, each record the place of its
// tag among them. Where each concept's places begin is kept apart too, in
// `inizioDi` (a table no longer needed, written over), so that placing the
// records reads two small tables rather than the concepts.
void DisponiRegistri(DatabaseBC3& db, const RigheBC3& righe, RegistriRaccolti& rr, VettoreBC3<uint32_t> inizioDi) {
  db.RegistriConcetti.resize(rr.registri.size());
  RegistroBC3* base = db.RegistriConcetti.data();
  inizioDi.resize(db.Concetti.size());
  size_t posto = 0;
  for (size_t j = 0; j < db.Concetti.size(); ++j) {
    const auto quanti = static_cast<size_t>(std::popcount(rr.tagDi[j]));
    db.Concetti[j].Registri = std::span<const RegistroBC3>(base + posto, quanti);
    inizioDi[j] = static_cast<uint32_t>(posto);
    posto += quanti;
  }
  for (const RegistroDi& x : rr.registri) {
    const auto prima = static_cast<uint16_t>((1u << kOrdineRegistri.find(x.tag)) - 1);
    base[inizioDi[x.concetto] + static_cast<size_t>(std::popcount(static_cast<uint16_t>(rr.tagDi[x.concetto] & prima)))] =
        RegistroBC3{x.tag, righe[x.riga]};
  }
  VettoreBC3<RegistroDi>().swap(rr.registri);
  VettoreBC3<uint16_t>().swap(rr.tagDi);
}

// The "~D" records sorted by parent code, those of one code in file order;
// a concept points at the last record of its code, which replaced the
// earlier ones (a parametric description stands in place of a
// decomposition), and `inFileOrder`, places of records in file order, become
// their places in code order, sorted.
void OrdinaDecomposizioni(DatabaseBC3& db, VettoreBC3<ChiaveOrdine> chiavi, std::vector<uint32_t>& inFileOrder) {
  OrdinaChiavi(chiavi, [&](const ChiaveOrdine& k) { return db.RegD[k.indice].Chiave; });
  VettoreBC3<int32_t> nuovaPosizione(chiavi.size());
  VettoreBC3<RegistroD> ordinati;
  ordinati.reserve(chiavi.size());
  bool ripetuti = false;
  for (size_t j = 0; j < chiavi.size(); ++j) {
    if (j + kAnticipo < chiavi.size()) __builtin_prefetch(&db.RegD[chiavi[j + kAnticipo].indice]);
    nuovaPosizione[chiavi[j].indice] = static_cast<int32_t>(j);
    ordinati.push_back(db.RegD[chiavi[j].indice]);
    // Codes whose keys differ differ too: most neighbours are told apart without their text.
    if (j > 0 && !ripetuti && chiavi[j].StessaChiave(chiavi[j - 1])) ripetuti = ordinati[j].Chiave == ordinati[j - 1].Chiave;
  }
  VettoreBC3<ChiaveOrdine>().swap(chiavi);
  db.RegD = std::move(ordinati);
  for (auto& k : db.Concetti) {
    if (!k.Parametrica.empty()) {
      k.IndiceD = -1;
    } else if (k.IndiceD >= 0) {
      k.IndiceD = nuovaPosizione[static_cast<size_t>(k.IndiceD)];
    }
  }
  if (ripetuti) {
    for (Concetto& k : db.Concetti) {
      if (k.IndiceD < 0) continue;
      auto j = static_cast<size_t>(k.IndiceD);
      while (j + 1 < db.RegD.size() && db.RegD[j + 1].Chiave == db.RegD[j].Chiave) ++j;
      k.IndiceD = static_cast<int32_t>(j);
    }
  }
  for (uint32_t& p : inFileOrder) p = static_cast<uint32_t>(nuovaPosizione[p]);
  std::sort(inFileOrder.begin(), inFileOrder.end());
}

}  // namespace

namespace {

// Every record ends with "|": a file whose last line does not (blanks, an
// end-of-file mark and NULs aside) ends inside its last record, which may
// have been cut. It is read as it stands, and the load names it: the text
// of the warning, empty where the file ends with its last "|".
std::string RecordNonChiuso(const RigheBC3& righe) {
  auto senzaCoda = [](std::string_view v) {
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
    return v;
  };
  size_t n = righe.Conta();
  while (n > 0 && senzaCoda(righe[n - 1]).empty()) --n;
  if (n == 0 || senzaCoda(righe[n - 1]).back() == '|') return {};
  size_t r = n - 1;
  while (r > 0 && !ApreRecordBC3(righe[r])) --r;
  std::string_view record = righe[r];
  if (!ApreRecordBC3(record)) return {};
  // A record whose every field is closed is whole: what follows its last
  // separator is no part of it, as the format says ("~T|A|Texto|basura").
  constexpr std::pair<char, size_t> kCampi[] = {{'V', 10}, {'K', 4}, {'C', 6}, {'D', 3}, {'Y', 3}, {'T', 2}, {'P', 2}};
  for (const auto& [tag, campi] : kCampi)
    if (record.size() > 1 && record[1] == tag) {
      size_t separatori = 0;
      for (size_t i = r; i < n; ++i) separatori += static_cast<size_t>(std::count(righe[i].begin(), righe[i].end(), '|'));
      if (separatori > campi) return {};
    }
  return TestoMessaggio(msg::es::RecordNonChiuso, {std::string(Trim(TagECodiceBC3(record)))});
}

// Each sub-field of a decomposition's rows, in order, with its place among
// them (a row's code at 0, 3 or 4 sub-fields apart): f(indice, testo).
template <class F>
void OgniSottocampo(std::string_view figli, const F& f) {
  for (size_t pos = 0, indice = 0;; ++indice) {
    const size_t q = TrovaBC3(figli, '\\', pos);
    f(indice, figli.substr(pos, q == std::string_view::npos ? std::string_view::npos : q - pos));
    if (q == std::string_view::npos) return;
    pos = q + 1;
  }
}

// Rows are read when an item is shown, after the load: a row of a standing
// decomposition whose code reaches its concept by another spelling, where
// another concept answers to it too, is named here with the concept taken.
// Only a database holding such codes is walked: two differing in letter case
// alone (`gemelli`), a synonym that another concept's code answers in another
// letter case, or a chapter's code whose other spelling of its marks another
// concept answers.
void AvvisaRigheAmbigue(DatabaseBC3& db, bool gemelli, const std::vector<std::string_view>& capitoli) {
  // Whether a concept other than `proprio` has the code `base`, with or
  // without chapter marks, letter case aside. The concepts are in code order
  // letter case aside, so such codes stand together from where `base` would
  // (the index of codes letter case aside is not made for this).
  auto altroConcetto = [&](std::string_view base, std::string_view proprio) {
    while (!base.empty() && base.back() == '#') base.remove_suffix(1);
    if (base.empty()) return false;
    auto it = std::lower_bound(db.Concetti.begin(), db.Concetti.end(), base,
                               [](const Concetto& c, std::string_view k) { return PrimaDi(c.Codice, k); });
    for (; it != db.Concetti.end(); ++it) {
      const std::string_view c = it->Codice;
      if (c.size() < base.size() || !UgualeIgnorandoMaiuscole(c.substr(0, base.size()), base)) break;
      const std::string_view segni = c.substr(base.size());
      if (!segni.empty() && segni.front() > '#') break;
      if (segni.find_first_not_of('#') == std::string_view::npos && segni.size() <= 2 && c != proprio) return true;
    }
    return false;
  };
  bool marche = false;
  // A synonym that a concept's code answers to in another letter case.
  for (size_t i = 0; i < db.Sinonimi.size() && !gemelli && !marche; ++i)
    marche = altroConcetto(db.Sinonimi[i].first, db.Sinonimi[i].second);
  for (size_t i = 0; i < capitoli.size() && !gemelli && !marche; ++i) marche = altroConcetto(capitoli[i], capitoli[i]);
  if (!gemelli && !marche) return;
  std::unordered_set<std::string> detti;
  for (const Concetto& padre : db.Concetti) {
    const RegistroD* d = db.Decomposizione(padre);
    if (!d || !padre.Parametrica.empty()) continue;
    size_t passo = 3;
    OgniSottocampo(FigliScomposizione(d->Testo, passo), [&](size_t indice, std::string_view sc) {
      const std::string_view codice = Trim(sc);
      if (indice % passo != 0 || codice.empty() || codice.front() == '%' || codice.front() == '&') return;
      const Concetto* preso = padre.IsCapitolo() ? db.RiferimentoCapitolo(codice) : nullptr;
      const Concetto* esatto = db.Esatto(codice);
      // A chapter's row takes the chapter of its code before an item of its
      // exact code ("C1" beside "C1" and "C1#").
      if (esatto && (!preso || preso == esatto)) return;
      if (!preso) preso = db.CercaConcetto(codice);
      const Concetto* altro = esatto ? esatto : db.AltraLettura(codice, preso);
      if (!altro || !detti.insert(std::string(padre.Codice) + '|' + std::string(codice)).second) return;
      db.Avvisi.push_back(TestoMessaggio(msg::es::RigaAmbigua, {std::string(codice), std::string(padre.Codice),
                                                                 std::string(preso->Codice), std::string(altro->Codice)}));
    });
  }
}

}  // namespace

DatabaseBC3 RiorganizzaDati(RigheBC3& righe, const SceltaAmbiti& scelta, const ControlloCaricamento& c) {
  DatabaseBC3 db;
  // The step walks the lines twice, once for the concepts and once for their
  // records; between the two the concepts are sorted, made and indexed,
  // counted as a walk of their own.
  const size_t nc = righe.RecordDiTipo('C');
  Avanzamento av(c, "Riorganizza Dati", 2 * righe.Conta() + 3 * nc, 0.02);
  // Read before the records are made ready (the last one may be closed then).
  std::string nonChiuso = RecordNonChiuso(righe);
  CoppieSinonimi sinonimi;
  RigheConcetti rc = RaccogliRighe(righe, db, &sinonimi, av);
  if (!sinonimi.empty()) {
    // Every record keyed by a synonym is keyed by its code, and the lines
    // read again; the progress already told covers them, the stop flag still holds.
    ChiaviDeiSinonimi(righe, sinonimi);
    db.RegV.clear();
    db.RegK.clear();
    const ControlloCaricamento muto{c.interrompi, {}};
    Avanzamento ancora(muto, "Riorganizza Dati", righe.Conta(), 0);
    rc = RaccogliRighe(righe, db, nullptr, ancora);
  }
  std::vector<std::string> avvisi = std::move(rc.avvisi);
  if (!nonChiuso.empty()) avvisi.push_back(std::move(nonChiuso));
  for (const std::string& a : righe.Avvisi()) avvisi.push_back(a);
  const size_t recordD = rc.recordD;
  AggiungiFamiglieSenzaConcetto(rc, db);
  const size_t concettiDaRighe = rc.chiavi.size();
  DatabaseBC3::TracciaCapitoli perCapitoli;
  bool gemelli = false;
  std::vector<uint64_t> hashCodici;
  VettoreBC3<uint32_t> concettoDiC = CreaConcetti(rc, db, perCapitoli.codici, gemelli, hashCodici, av);
  av.Salta(nc > concettiDaRighe ? nc - concettiDaRighe : 0);
  db.Indicizza(&hashCodici);
  hashCodici = {};
  av.Salta(nc);
  // The records below may name a concept by a synonym in another letter case.
  db.ImpostaSinonimi(std::move(sinonimi));
  ScegliAmbiti(db, scelta);
  InsiemeCodici basiCapitoli;
  BasiCapitoli(perCapitoli.codici, db, basiCapitoli);
  RegistriRaccolti rr = AssegnaRegistri(righe, db, concettoDiC, recordD, basiCapitoli, perCapitoli.decomposizioni, av);
  DisponiRegistri(db, righe, rr, std::move(concettoDiC));
  // The texts are read again only when some "~T" line did not give its
  // concept's text; the lines go to the database right after.
  AltriRecordBC3 altri;
  altri.aggiunte = std::move(rr.aggiunte);
  altri.decomposizioniPrima = std::move(rr.decomposizioniPrima);
  altri.decomposizioniDopo = std::move(rr.decomposizioniDopo);
  if (rr.testiDaRileggere)
    for (size_t i = 0; i < righe.Conta(); ++i)
      if (righe[i].size() >= 2 && righe[i][0] == '~' && righe[i][1] == 'T') altri.testi.push_back(righe[i]);
  righe.CediMemoria(db.Memoria);
  OrdinaDecomposizioni(db, std::move(rr.chiaviD), perCapitoli.decomposizioni);
  // Rows added by "~Y" records may make the chapter walk read every record
  // (and forget what the load found): the codes of the chapters are kept.
  const std::vector<std::string_view> codiciCapitoli = perCapitoli.codici;
  db.PerCapitoli = std::move(perCapitoli);
  for (std::string& a : avvisi) db.Avvisi.push_back(std::move(a));
  if (!altri.testi.empty() || !altri.aggiunte.empty()) TestiEAggiunte(db, altri);
  AvvisaRigheAmbigue(db, gemelli, codiciCapitoli);
  db.AvvisiRecord = db.Avvisi.size();
  return db;
}

namespace {

// A chapter's decomposition that lists a chapter above it in the tree, or
// itself, would make the tree come back on itself: walked from the roots in
// tree order (the rows whose parent is no row's code stand at the root too),
// the link that leads back is dropped and the load says so, naming both
// chapters. Chapters that only contain each other, under no root, are
// walked from their first row, which then stands at the root.
void RompiCicliCapitoli(DatabaseBC3& db) {
  std::vector<CapitoloBC3>& righe = db.CDS_Capitoli;
  const size_t n = righe.size();
  std::unordered_map<std::string_view, uint32_t> codici;
  codici.reserve(n);
  std::vector<uint32_t> codice(n);
  for (size_t i = 0; i < n; ++i) codice[i] = codici.emplace(righe[i].ID, static_cast<uint32_t>(codici.size())).first->second;
  std::vector<std::vector<uint32_t>> figli(codici.size());
  std::vector<uint32_t> radici;
  for (size_t i = 0; i < n; ++i) {
    const auto p = righe[i].ID_Parent == "-1" ? codici.end() : codici.find(righe[i].ID_Parent);
    if (p == codici.end()) {
      radici.push_back(static_cast<uint32_t>(i));
    } else {
      figli[p->second].push_back(static_cast<uint32_t>(i));
    }
  }
  enum : uint8_t { kNuovo, kSulPercorso, kFatto };
  std::vector<uint8_t> stato(codici.size(), kNuovo);
  std::vector<bool> tolta(n, false);
  bool cicli = false;
  std::vector<std::pair<uint32_t, bool>> pila;  // row, leaving it
  auto cammina = [&](uint32_t inizio) {
    pila.emplace_back(inizio, false);
    while (!pila.empty()) {
      const auto [i, uscita] = pila.back();
      pila.pop_back();
      const uint32_t k = codice[i];
      if (uscita) {
        stato[k] = kFatto;
        continue;
      }
      if (stato[k] == kSulPercorso) {
        db.Avvisi.insert(db.Avvisi.begin() + static_cast<std::ptrdiff_t>(std::min(db.AvvisiRecord, db.Avvisi.size())),
                         TestoMessaggio(msg::es::CapitoloCiclico, {righe[i].ID_Parent, righe[i].ID}));
        ++db.AvvisiRecord;
        // The row the walk began with keeps its chapter, at the root.
        if (i == inizio) {
          righe[i].ID_Parent = "-1";
        } else {
          tolta[i] = cicli = true;
        }
        continue;
      }
      if (stato[k] == kFatto) continue;
      stato[k] = kSulPercorso;
      pila.emplace_back(i, true);
      for (auto j = figli[k].rbegin(); j != figli[k].rend(); ++j) pila.emplace_back(*j, false);
    }
  };
  for (uint32_t r : radici) cammina(r);
  for (size_t i = 0; i < n; ++i)
    if (!tolta[i] && stato[codice[i]] == kNuovo) cammina(static_cast<uint32_t>(i));
  if (!cicli) return;
  size_t j = 0;
  for (size_t i = 0; i < n; ++i)
    if (!tolta[i]) {
      if (j != i) righe[j] = std::move(righe[i]);
      ++j;
    }
  righe.resize(j);
}

}  // namespace

void DatabaseBC3::CaricaCapitoli(const ControlloCaricamento& c) {
  CDS_Capitoli.clear();
  auto aggiungi = [&](std::string id, std::string padre, const Concetto& k) {
    std::string d = "[" + id + "] ";
    d += k.Riassunto;
    CDS_Capitoli.push_back(CapitoloBC3{std::move(id), std::move(padre), std::move(d), 0});
  };
  // Codes of chapters without their marks, letter case aside: a code written
  // without "#" may name a chapter only when it is among them (most "~D"
  // records and rows are items').
  InsiemeCodici basiCapitoli;
  // The codes of the chapter concepts.
  std::vector<std::string_view> capitoli;
  if (PerCapitoli) {
    BasiCapitoli(PerCapitoli->codici, *this, basiCapitoli);
    // A chapter is mostly the child of one other, or a root: a row each.
    CDS_Capitoli.reserve(PerCapitoli->codici.size());
  } else {
    // One walk over the concepts, whose codes lie scattered over the text:
    // each asked for ahead.
    for (size_t i = 0; i < Concetti.size(); ++i) {
      if (i + kAnticipo < Concetti.size()) {
        const std::string_view prossimo = Concetti[i + kAnticipo].Codice;  // one byte of it
        __builtin_prefetch(prossimo.data() + (prossimo.empty() ? 0 : prossimo.size() - 1));
      }
      std::string_view b = Concetti[i].Codice;
      if (!b.empty() && b.back() == '#') capitoli.push_back(b);
    }
    BasiCapitoli(capitoli, *this, basiCapitoli);
  }
  // The chapter a code names, however written (with or without its marks,
  // by a synonym, in another letter case), or null; most codes are told
  // apart as items' by the set alone.
  auto capitoloDi = [&](std::string_view codice) -> const Concetto* {
    if (codice.empty() || Contiene(codice, '%')) return nullptr;
    if (!Contiene(codice, '#') && !basiCapitoli.Contiene(codice)) return nullptr;
    return RiferimentoCapitolo(codice);
  };
  // A chapter's row that names no concept of the file is said, once a
  // chapter. Most rows name items the index holds: each row's place in the
  // index is asked for some rows ahead and only its hash's upper half is
  // compared, so that the walk does not wait on the index nor read the
  // concepts; a row whose half no place holds is looked up whole.
  struct RigaInAttesa {
    uint64_t hash;
    std::string_view codice;
    const Concetto* capitolo;
  };
  std::array<RigaInAttesa, kAnticipo> inAttesa;
  size_t attese = 0;
  std::unordered_set<std::string> senzaConcetto;
  auto controlla = [&](const RigaInAttesa& r) {
    const uint64_t firma = r.hash & 0xFFFFFFFF00000000ull;
    for (size_t p = r.hash & indice_.maschera;; p = (p + 1) & indice_.maschera) {
      const uint64_t posto = indice_.posti[p];
      if (posto == Indice::Vuoto) break;
      if ((posto & 0xFFFFFFFF00000000ull) == firma) return;
    }
    // A concept in any spelling, or an instance its family offers; a
    // percentage's code names no concept but its own.
    if (Riferimento(r.codice)) return;
    const Concetto* famiglia = nullptr;
    if (r.codice.find_first_of("%&") == std::string_view::npos) {
      if (!IstanzaDellaFamiglia(*this, r.codice).empty()) return;
      famiglia = CercaConcetto(r.codice);
    }
    const std::string padre(r.capitolo->Codice);
    if (!senzaConcetto.insert(padre + '|' + std::string(r.codice)).second) return;
    Avvisi.insert(Avvisi.begin() + static_cast<std::ptrdiff_t>(std::min(AvvisiRecord, Avvisi.size())),
                  famiglia ? TestoMessaggio(msg::es::RigaCapitoloIstanza, {std::string(r.codice), padre, std::string(famiglia->Codice)})
                           : TestoMessaggio(msg::es::RigaCapitoloSenzaConcetto, {std::string(r.codice), padre}));
    ++AvvisiRecord;
  };
  auto inCoda = [&](std::string_view codice, const Concetto* capitolo) {
    if (indice_.posti.empty()) return;
    const RigaInAttesa r{HashCodice<false>(codice), codice, capitolo};
    __builtin_prefetch(&indice_.posti[r.hash & indice_.maschera]);
    RigaInAttesa& posto = inAttesa[attese++ % kAnticipo];
    if (attese > kAnticipo) controlla(posto);
    posto = r;
  };
  auto capitoliDi = [&](const RegistroD& d) {
    const Concetto* k = capitoloDi(Trim(d.Chiave));
    if (!k) return;
    // Only the decomposition that stands builds the tree: one that a later
    // record of the concept replaced, whatever the spelling of its key,
    // builds nothing (the tree is the one the rows price).
    if (k->IndiceD < 0 || static_cast<size_t>(k->IndiceD) != static_cast<size_t>(&d - RegD.data())) return;
    const std::string padre(k->Codice);
    if (padre.size() >= 2 && padre[padre.size() - 2] == '#') aggiungi(padre, "-1", *k);
    size_t passo = 3;
    // Walk the children once, taking the first sub-field of each (a
    // percentage's row is no chapter).
    bool scrittaMale = false;  // a yield that is no number: the codes after it may be shifted
    size_t colonna = 0;        // the next sub-field's place in its row, counted rather than divided
    OgniSottocampo(FigliScomposizione(d.Testo, passo), [&](size_t indice, std::string_view sc) {
      const size_t posto = colonna;
      colonna = colonna + 1 == passo ? 0 : colonna + 1;
      // A yield that is no number: the row is written wrong, and the code
      // of a chapter may stand where the yield is read.
      if (posto == 2 && !Trim(sc).empty() && !bc3::IsNumeroBC3(Trim(sc))) {
        Avvisi.insert(Avvisi.begin() + static_cast<std::ptrdiff_t>(std::min(AvvisiRecord, Avvisi.size())),
                      TestoMessaggio(msg::es::RendimentoCapitolo,
                                     {std::to_string(indice / passo + 1), std::string(Trim(d.Chiave)), std::string(Trim(sc))}));
        ++AvvisiRecord;
        scrittaMale = true;
      }
      // A chapter stands in the tree by its concept's code; a row that names
      // no concept of the file is said, once a chapter.
      if (posto == 0) {
        const std::string_view figlio = Trim(sc);
        if (const Concetto* f = capitoloDi(figlio)) {
          aggiungi(std::string(f->Codice), padre, *f);
        } else if (!scrittaMale && !figlio.empty()) {
          inCoda(figlio, k);
        }
      }
    });
  };
  // The records are in code order, their texts in file order: each key is
  // asked for ahead.
  if (PerCapitoli) {
    // Only the records the load found may be chapters'.
    const std::vector<uint32_t>& quali = PerCapitoli->decomposizioni;
    Avanzamento av(c, "Carica CAPITOLI", quali.size(), 0.01);
    for (size_t i = 0; i < quali.size(); ++i) {
      av.Passo();
      if (i + kAnticipo < quali.size()) __builtin_prefetch(RegD[quali[i + kAnticipo]].Chiave.data());
      capitoliDi(RegD[quali[i]]);
    }
  } else {
    Avanzamento av(c, "Carica CAPITOLI", RegD.size(), 0.01);
    for (size_t i = 0; i < RegD.size(); ++i) {
      av.Passo();
      if (i + kAnticipo < RegD.size()) __builtin_prefetch(RegD[i + kAnticipo].Chiave.data());
      capitoliDi(RegD[i]);
    }
  }
  for (size_t i = attese > kAnticipo ? attese - kAnticipo : 0; i < attese; ++i) controlla(inAttesa[i % kAnticipo]);
  // Every chapter concept stands in the tree: one that no chapter lists (a
  // chain the root never reaches, a chapter of items alone, a file without
  // a root) stands at the root, after the rows of the file's roots and in
  // code order, with its chapters and their items under it. A row whose
  // parent is no concept of the file stands at the root itself.
  {
    std::unordered_set<std::string_view> codici;
    codici.reserve(CDS_Capitoli.size());
    for (const CapitoloBC3& r : CDS_Capitoli) codici.insert(r.ID);
    for (CapitoloBC3& r : CDS_Capitoli)
      if (r.ID_Parent != "-1" && !codici.count(r.ID_Parent) && !Esatto(r.ID_Parent)) r.ID_Parent = "-1";
    const std::vector<std::string_view>& tutti = PerCapitoli ? PerCapitoli->codici : capitoli;
    std::vector<std::string_view> fuori;
    for (std::string_view k : tutti)
      if (codici.insert(k).second) fuori.push_back(k);
    std::sort(fuori.begin(), fuori.end(), PrimaDi);
    for (std::string_view id : fuori)
      if (const Concetto* k = Esatto(id)) aggiungi(std::string(id), "-1", *k);
    // A chapter with a price and no rows (no decomposition, or one that
    // lists nothing): the tree shows no price, so the load names it.
    for (std::string_view id : tutti) {
      const Concetto* k = Esatto(id);
      if (!k || !k->Parametrica.empty()) continue;
      if (k->IndiceD >= 0) {
        size_t passo = 3;
        if (!Trim(FigliScomposizione(RegD[static_cast<size_t>(k->IndiceD)].Testo, passo)).empty()) continue;
      }
      const std::string_view prezzo = PrezzoDellAmbito(k->Prezzo, 1);
      const std::optional<double> v = NumeroPrezzoBC3(prezzo);
      if (!v || *v == 0) continue;
      Avvisi.insert(Avvisi.begin() + static_cast<std::ptrdiff_t>(std::min(AvvisiRecord, Avvisi.size())),
                    TestoMessaggio(msg::es::CapitoloConPrezzo, {std::string(k->Codice), std::string(Trim(prezzo))}));
      ++AvvisiRecord;
    }
  }
  RompiCicliCapitoli(*this);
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
    // The concepts are in code order, their "~C" lines in file order: the
    // fields read of each line, which may run over three cache lines, asked
    // for a few concepts ahead (a prefetch of an empty field's null view
    // does nothing).
    if (i + kAnticipo < Concetti.size()) {
      const Concetto& p = Concetti[i + kAnticipo];
      __builtin_prefetch(p.Codice.data());
      __builtin_prefetch(p.Riassunto.data() + p.Riassunto.size());
      __builtin_prefetch(p.Prezzo.data());
      __builtin_prefetch(p.Tipo.data());
    }
    Concetto& k = Concetti[i];
    // Blanks, TABs and line ends before a separator are no part of a field
    // (the other fields are read trimmed).
    auto finePulita = [](std::string_view& campo) {
      while (!campo.empty() && static_cast<unsigned char>(campo.back()) <= ' ') campo.remove_suffix(1);
    };
    finePulita(k.Unita);
    finePulita(k.Riassunto);
    if (k.IsCapitolo()) continue;
    if (k.Codice.empty() && k.Unita.empty() && k.Riassunto.empty()) continue;
    VoceEP& v = Cds_EP.emplace_back();
    v.Origine = &k;
    v.IsPar = k.IsPar();
    std::string_view prezzo = Trim(k.Prezzo);
    if (!k.IsPar() && !prezzo.empty()) {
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
      v.Data = DataVoce::Da(DataConBarre(k.Data)).value_or(DataVoce{});
      v.Tipo = Intero(k.Tipo);
    }
  }
  // The chapter rows were made from the summaries as written: "[code] " and
  // the summary, trimmed alike.
  for (CapitoloBC3& r : CDS_Capitoli)
    while (r.Descrizione.size() > r.ID.size() + 3 && static_cast<unsigned char>(r.Descrizione.back()) <= ' ')
      r.Descrizione.pop_back();
}

}  // namespace tarivox
