#include "ES/bc3pulizia.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ES/bc3messaggi.h"
#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

void ControlloCaricamento::Verifica() const {
  if (Interrotto()) throw OperazioneAnnullata();
}

Avanzamento::Avanzamento(const ControlloCaricamento& c, std::string_view fase, size_t totale, double quota)
    : c_(c), fase_(fase), totale_(totale) {
  passo_ = static_cast<size_t>(std::llround(static_cast<double>(totale) * quota));
  prossimo_ = (passo_ == 0 || !c_.progresso) ? 0 : passo_;
  if (c_.progresso) c_.progresso(fase_, 0, totale_);
}

void Avanzamento::Segnala() {
  c_.progresso(fase_, fatto_, totale_);
  prossimo_ += passo_;
}

namespace {

char Maiuscola(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Prefixes here are one or two bytes: compared in place.
bool IniziaCon(std::string_view s, std::string_view p) {
  if (s.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i)
    if (s[i] != p[i]) return false;
  return true;
}
bool Contiene(std::string_view s, char c) { return ContieneBC3(s, c); }

size_t ContaCar(std::string_view s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

std::string SenzaSpazi(std::string_view s, bool ancheTab = false) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != ' ' && !(ancheTab && c == '\t')) r.push_back(c);
  return r;
}

// The single-character entries of the operator table (">=", "<=" and "<>"
// end with one of them).
bool IsOperatore(char c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '^': case '@': case '&': case '!': case '<': case '>': case '=':
      return true;
    default:
      return false;
  }
}

bool IsFunzione(std::string_view s) {
  static constexpr std::string_view funzioni[] = {"ABS",  "INT",  "ROUND", "SIN",   "COS",  "TAN", "ASIN",
                                                  "ACOS", "ATAN", "ATAN2", "SQRT", "ATOF", "FTOA"};
  for (auto f : funzioni)
    if (UgualeIgnorandoMaiuscole(s, f)) return true;
  return false;
}

}  // namespace

bool UgualeIgnorandoMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Maiuscola(a[i]) != Maiuscola(b[i])) return false;
  return true;
}

bool IniziaIgnorandoMaiuscole(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && UgualeIgnorandoMaiuscole(s.substr(0, p.size()), p);
}


std::string_view CampoBC3(std::string_view riga, size_t k) {
  size_t inizio = 0;
  for (size_t n = 0; n < k; ++n) {
    size_t p = TrovaBC3(riga, '|', inizio);
    if (p == std::string_view::npos) return {};
    inizio = p + 1;
  }
  size_t fine = TrovaBC3(riga, '|', inizio);
  if (fine == std::string_view::npos) return {};
  return riga.substr(inizio, fine - inizio);
}

std::vector<std::string_view> PezziDopoBarra(std::string_view riga) {
  std::vector<std::string_view> pezzi;
  for (size_t a = 1; a <= riga.size();) {
    const size_t b = std::min(riga.find('\\', a), riga.size());
    pezzi.push_back(Trim(riga.substr(a, b - a)));
    a = b + 1;
  }
  return pezzi;
}

std::string_view FigliScomposizione(std::string_view record, size_t& passo) {
  // Fields 2 and 3, each up to the next "|" or the record's end.
  std::string_view campi[2];
  size_t inizio = 0;
  for (size_t n = 0; n < 3; ++n) {
    const size_t p = TrovaBC3(record, '|', inizio);
    if (p == std::string_view::npos) {
      inizio = std::string_view::npos;
      break;
    }
    inizio = p + 1;
    if (n >= 1) {
      const size_t fine = TrovaBC3(record, '|', inizio);
      campi[n - 1] = record.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
    }
  }
  // A field 3 of blanks and separators alone gives no row: field 2 stands.
  const bool conTerzo =
      std::any_of(campi[1].begin(), campi[1].end(), [](char c) { return c != '\\' && static_cast<unsigned char>(c) > ' '; });
  passo = conTerzo ? 4 : 3;
  return conTerzo ? campi[1] : campi[0];
}

std::string_view SottoCampoBC3(std::string_view campo, size_t k) {
  size_t inizio = 0;
  for (size_t n = 0; n < k; ++n) {
    size_t p = TrovaBC3(campo, '\\', inizio);
    if (p == std::string_view::npos) return {};
    inizio = p + 1;
  }
  size_t fine = TrovaBC3(campo, '\\', inizio);
  return campo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
}


std::string_view TagECodiceBC3(std::string_view record) {
  const size_t primo = TrovaBC3(record, '|');
  const size_t secondo = primo == std::string_view::npos ? primo : TrovaBC3(record, '|', primo + 1);
  return record.substr(0, secondo == std::string_view::npos ? std::min<size_t>(record.size(), 40) : secondo);
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool UnoDi(std::string_view valore, std::initializer_list<std::string_view> nomi) {
  for (std::string_view nome : nomi)
    if (UgualeIgnorandoMaiuscole(valore, nome)) return true;
  return false;
}

// "ANSI", the format's name of Windows-1252, and the code page's own names.
bool NomeDi1252(std::string_view valore) {
  return UnoDi(valore, {"ANSI", "1252", "CP1252", "WINDOWS-1252", "WINDOWS1252", "WIN1252"});
}
// The format's names of the DOS page and the ones programs write.
bool NomeDiDos(std::string_view valore) {
  return UnoDi(valore, {"850", "437", "CP850", "CP437", "IBM850", "IBM437"});
}

}  // namespace

CodificaBC3 CodificaDichiarata(std::string_view testo, std::string* ignota, std::string* utf8) {
  if (ignota) ignota->clear();
  if (utf8) utf8->clear();
  // The first "~V" record wherever it stands: comment or blank lines, or
  // other text, may come before it.
  const size_t v = testo.find("~V");
  if (v == std::string_view::npos) return CodificaBC3::Oem;
  size_t fine = testo.find('~', v + 1);
  std::string_view registro = testo.substr(v, fine == std::string_view::npos ? std::string_view::npos : fine - v);
  // A record may go on over several lines: its lines are glued.
  std::string r;
  r.reserve(registro.size());
  for (char ch : registro)
    if (ch != '\r' && ch != '\n') r.push_back(ch);
  const std::string_view valore = Trim(CampoBC3(r, 5));
  if (NomeDi1252(valore)) return CodificaBC3::Ansi;
  // A file that says UTF-8 comes from a Windows program: where its bytes are
  // not UTF-8, they are most likely that program's page.
  if (UnoDi(valore, {"UTF-8", "UTF8"})) {
    if (utf8) *utf8 = std::string(valore);
    return CodificaBC3::Ansi;
  }
  // The DOS page's names are the DOS page, and so is an empty field, as the
  // format says; any other value is read so too, and named.
  if (ignota && !valore.empty() && !NomeDiDos(valore)) *ignota = std::string(valore.substr(0, 40));
  return CodificaBC3::Oem;
}

namespace {

constexpr uint64_t kAlti = 0x8080808080808080ull;

// The first byte at or after i that is not ASCII, or n; a word at a time.
size_t PrimoNonAscii(const char* p, size_t i, size_t n) {
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & kAlti) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// One UTF-8 sequence at p[i] (a lead byte, not ASCII): its code point and
// length, 0 when the bytes are not well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
size_t SequenzaUtf8(const unsigned char* p, size_t i, size_t n, char32_t& c) {
  const unsigned char b = p[i];
  size_t lunghezza;
  char32_t minimo;
  if ((b & 0xE0) == 0xC0) {
    lunghezza = 2, c = b & 0x1F, minimo = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    lunghezza = 3, c = b & 0x0F, minimo = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    lunghezza = 4, c = b & 0x07, minimo = 0x10000;
  } else {
    return 0;
  }
  if (n - i < lunghezza) return 0;
  for (size_t k = 1; k < lunghezza; ++k) {
    if ((p[i + k] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i + k] & 0x3F);
  }
  if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return lunghezza;
}

// What tells a UTF-8 text, as its bytes are read from the start: its
// well-formed multi-byte sequences against its bytes that are not UTF-8
// (each counted alone, a lead byte whose sequence breaks off too).
struct ContoUtf8 {
  size_t sequenze = 0, spuri = 0;
  // Where the first sequence stands.
  size_t primaSequenza = 0;
  // Those bytes clearly the majority: no use reading on.
  bool Arreso() const { return spuri > sequenze && spuri >= kSpuriResaUtf8; }
  // As many of each is no majority for the declared page.
  bool Utf8() const { return sequenze > 0 && sequenze >= spuri; }
};

// One byte that is not ASCII at p[i], counted; the byte after it.
size_t ContaUno(const unsigned char* p, size_t i, size_t n, ContoUtf8& conto) {
  char32_t c;
  if (const size_t l = SequenzaUtf8(p, i, n, c)) {
    if (++conto.sequenze == 1) conto.primaSequenza = i;
    return i + l;
  }
  ++conto.spuri;
  return i + 1;
}

#if defined(__SSE2__)
// The bytes of v from lo to hi, as a mask of 16 bits.
int ByteTra(__m128i v, unsigned char lo, unsigned char hi) {
  const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(static_cast<char>(hi - lo))), t));
}
#endif

// Counts the sequences and the bytes that are not UTF-8 from byte i on, to
// the end or, `finoAllaResa`, until the count gives up; where it stopped.
size_t ContaUtf8(const char* testo, size_t i, size_t n, ContoUtf8& conto, bool finoAllaResa) {
  const auto* p = reinterpret_cast<const unsigned char*>(testo);
#if defined(__SSE2__)
  // To the end, a text in a code page, where a lead byte followed by a
  // continuation byte is rare: sixteen bytes at a time, each byte that is
  // not ASCII counted as not UTF-8 where no such pair stands among them.
  if (!finoAllaResa) {
    while (i + 17 <= n) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const int alti = _mm_movemask_epi8(a);
      if (alti != 0) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        if ((ByteTra(a, 0xC2, 0xF4) & ByteTra(b, 0x80, 0xBF)) != 0) {
          // Byte by byte, to the end of the block or the sequence that
          // crosses it.
          for (const size_t fine = i + 16; i < fine;) i = p[i] < 0x80 ? i + 1 : ContaUno(p, i, n, conto);
          continue;
        }
        conto.spuri += static_cast<size_t>(std::popcount(static_cast<unsigned>(alti)));
      }
      i += 16;
    }
  }
#endif
  for (i = PrimoNonAscii(testo, i, n); i < n && !(finoAllaResa && conto.Arreso()); i = PrimoNonAscii(testo, i, n))
    i = ContaUno(p, i, n, conto);
  return i;
}

}  // namespace

CodificaBC3 RilevaCodifica(std::string_view testo) {
  if (IniziaCon(testo, kBom)) return CodificaBC3::Utf8;
  ContoUtf8 conto;
  ContaUtf8(testo.data(), 0, testo.size(), conto, true);
  return !conto.Arreso() && conto.Utf8() ? CodificaBC3::Utf8 : CodificaDichiarata(testo);
}

namespace {

void ScriviUtf8(unsigned char* fine, char32_t c, size_t lunghezza) {
  // Written backwards from `fine`, the byte after the sequence.
  unsigned char* q = fine - lunghezza;
  switch (lunghezza) {
    case 2:
      q[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
      q[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      break;
    case 3:
      q[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
      q[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      q[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      break;
    default:
      q[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
      q[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      q[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      q[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
      break;
  }
}

size_t LunghezzaUtf8(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// A character written as a byte that does not give it back (outside the
// code page, written "?"): where it was written and what it was.
struct Sostituito {
  size_t posizione;
  char32_t carattere;
};
// A byte that is not UTF-8, written as its code page reads it: where, and
// the byte it was.
struct Spurio {
  size_t posizione;
  unsigned char byte;
};

// The text read as UTF-8 where it lies.
struct Utf8Letto {
  size_t fine = 0;   // the end of the converted text
  size_t letti = 0;  // where the reading stopped, when it gave up
  ContoUtf8 conto;
  size_t primoSpurio = 0;  // where the first byte that is not UTF-8 was written
};

// Every character converted into p[inizio, w) goes back to its bytes, which
// end at o, from the last one, so that nothing still to be read is
// overwritten.
void RipristinaUtf8(unsigned char* p, size_t inizio, size_t w, size_t o, std::vector<Sostituito>& sostituiti,
                    std::vector<Spurio>& spuri) {
  for (size_t q = w; q > inizio;) {
    --q;
    if (!spuri.empty() && spuri.back().posizione == q) {
      p[--o] = spuri.back().byte;
      spuri.pop_back();
      continue;
    }
    char32_t orig;
    if (!sostituiti.empty() && sostituiti.back().posizione == q) {
      orig = sostituiti.back().carattere;
      sostituiti.pop_back();
    } else {
      orig = Cp1252ToUnicode(p[q]);
    }
    const size_t lo = LunghezzaUtf8(orig);
    if (lo == 1) {
      p[--o] = p[q];
    } else {
      ScriviUtf8(p + o, orig, lo);
      o -= lo;
    }
  }
}

// Reads the text as UTF-8 from `inizio` (the first byte that is not ASCII),
// converting it where it lies, each byte that is not UTF-8 read in the code
// page `pagina`. True and what was read when the text is UTF-8 (ContoUtf8);
// otherwise the bytes are put back as they were and the result is false,
// with what was counted up to `letti`.
// `forzato` (a byte-order mark said UTF-8) reads on to the end whatever the
// bytes, with nothing kept to put them back.
bool Utf8InPosto(unsigned char* p, size_t inizio, size_t n, CodificaBC3 pagina, bool forzato, Utf8Letto& letto) {
  size_t r = inizio, w = inizio;
  ContoUtf8& conto = letto.conto;
  std::vector<Sostituito> sostituiti;
  std::vector<Spurio> spuri;
  while (r < n) {
    // ASCII runs: a word at a time, moved down by what the sequences saved.
    while (r + 8 <= n) {
      uint64_t x;
      std::memcpy(&x, p + r, 8);
      if (x & kAlti) break;
      std::memcpy(p + w, &x, 8);
      r += 8;
      w += 8;
    }
    if (r >= n) break;
    if (p[r] < 0x80) {
      p[w++] = p[r++];
      continue;
    }
    char32_t c;
    const size_t l = SequenzaUtf8(p, r, n, c);
    if (l == 0) {
      if (++conto.spuri == 1) letto.primoSpurio = w;
      if (!forzato && conto.Arreso()) {
        RipristinaUtf8(p, inizio, w, r, sostituiti, spuri);
        letto.letti = r + 1;
        return false;
      }
      if (!forzato) spuri.push_back(Spurio{w, p[r]});
      char b = static_cast<char>(p[r++]);
      if (pagina == CodificaBC3::Oem) Cp850ToCp1252InPlace(&b, 1);
      p[w++] = static_cast<unsigned char>(b);
      continue;
    }
    if (++conto.sequenze == 1) conto.primaSequenza = r;
    unsigned char b;
    bool sostituito = false;
    if (c >= 0xA0 && c <= 0xFF) {
      b = static_cast<unsigned char>(c);  // Latin-1 letters: the same value in the code page
    } else if (c >= 0x80 && c < 0xA0 && Cp1252ToUnicode(static_cast<unsigned char>(c)) != c) {
      // A C1 control in a UTF-8 text is a code-page character read as
      // Latin-1 on its way (U+0093 and U+0094 the quotes 0x93 and 0x94): the
      // byte it came from.
      b = static_cast<unsigned char>(c);
      sostituito = true;
    } else if (!UnicodeToCp1252(c, b) || Cp1252ToUnicode(b) != c) {
      if (!UnicodeToCp1252(c, b)) b = '?';
      sostituito = true;
    }
    if (sostituito && !forzato) sostituiti.push_back(Sostituito{w, c});
    p[w++] = b;
    r += l;
  }
  if (!forzato && !conto.Utf8()) {
    RipristinaUtf8(p, inizio, w, n, sostituiti, spuri);
    letto.letti = n;
    return false;
  }
  letto.fine = w;
  return true;
}

}  // namespace

std::string ConvertiInAnsi(std::string_view testo, CodificaBC3 codifica) {
  switch (codifica) {
    case CodificaBC3::Ansi:
      return std::string(testo);
    case CodificaBC3::Oem: {
      // Box drawing never becomes "|": a table drawn in a text keeps its
      // record whole (the code-page layer maps vertical lines to the broken bar).
      return Cp850ToCp1252(testo);
    }
    case CodificaBC3::Utf8: {
      std::string_view t = testo;
      if (IniziaCon(t, kBom)) t.remove_prefix(3);
      std::string copia(t);
      const size_t primo = PrimoNonAscii(copia.data(), 0, copia.size());
      if (primo < copia.size()) {
        Utf8Letto letto;
        Utf8InPosto(reinterpret_cast<unsigned char*>(copia.data()), primo, copia.size(), CodificaDichiarata(testo), true,
                    letto);
        copia.resize(letto.fine);
      }
      return copia;
    }
  }
  return std::string(testo);
}

std::string_view ConvertiInPosto(char* testo, size_t n, LetturaCodifica* lettura) {
  auto* p = reinterpret_cast<unsigned char*>(testo);
  LetturaCodifica l;
  // A byte-order mark says UTF-8 and is no part of the text.
  const size_t bom = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
  const size_t primo = PrimoNonAscii(testo, bom, n);
  std::string_view risultato(testo + bom, n - bom);
  if (primo == n) {
    // ASCII: the same bytes in any code page (after a mark, UTF-8 as much as
    // anything).
    l.dichiarata = CodificaDichiarata(std::string_view(testo, n));
    l.codifica = bom ? CodificaBC3::Utf8 : l.dichiarata;
  } else {
    // Read before the text changes: the bytes that are not UTF-8 of a UTF-8
    // text are read in it.
    std::string ignota, utf8;
    l.dichiarata = CodificaDichiarata(std::string_view(testo, n), &ignota, &utf8);
    Utf8Letto letto;
    if (Utf8InPosto(p, primo, n, l.dichiarata, bom != 0, letto)) {
      l.codifica = CodificaBC3::Utf8;
      l.spuri = letto.conto.spuri;
      l.primoSpurio = letto.primoSpurio - bom;
      risultato = std::string_view(testo + bom, letto.fine - bom);
    } else {
      // Without a mark: the whole text in its declared page, where ASCII
      // bytes are the same and only the rest is converted. The count goes on
      // where the reading gave up, over bytes not yet converted: a text in a
      // code page is crossed once more, without writing.
      ContaUtf8(testo, letto.letti, n, letto.conto, false);
      l.codifica = l.dichiarata;
      l.sequenze = letto.conto.sequenze;
      l.spuri = letto.conto.spuri;
      l.primaSequenza = letto.conto.primaSequenza;
      l.utf8 = std::move(utf8);
      if (l.codifica == CodificaBC3::Oem) {
        Cp850ToCp1252InPlace(testo + primo, n - primo);
        l.ignota = Cp850ToCp1252(ignota);
      }
    }
  }
  if (lettura) *lettura = std::move(l);
  return risultato;
}

std::string_view TogliCommento(std::string_view riga, const std::string_view* seguente) {
  std::string_view t = Trim(riga);
  // A code ending in "#" whose record goes on in the next line.
  if (seguente && !t.empty() && t.back() == '#' && IniziaCon(Trim(*seguente), "|")) return t;
  size_t p = riga.find('#');
  if (p == std::string_view::npos) return t;
  std::string_view prima = riga.substr(0, p + 1);
  if (ContaCar(prima, '"') % 2 == 1 || ContaCar(prima, '|') % 2 == 1) return t;
  char dopo = p + 1 < riga.size() ? riga[p + 1] : '\0';
  if (dopo == '|' || dopo == '\\') return t;
  if (dopo == '#' && p + 2 < riga.size() && riga[p + 2] == '|' && p > 0 && riga[p - 1] == '|') return t;
  return Trim(riga.substr(0, p));
}

namespace {

// The labels of the sections of a parametric description, those that hold
// one text first.
constexpr std::string_view kSezioniDescrizione[] = {"COMENTARIO", "C", "RESUMEN", "R", "TEXTO",     "T",
                                                     "PLIEGO",     "P", "CLAVES",  "K", "COMERCIAL", "F"};
constexpr size_t kSezioniDiUnTesto = 6;

bool TraLeSezioni(std::string_view rotulo, size_t quante) {
  for (size_t i = 0; i < quante; ++i)
    if (UgualeIgnorandoMaiuscole(rotulo, kSezioniDescrizione[i])) return true;
  return false;
}

}  // namespace

bool SezioneDiUnTesto(std::string_view rotulo) { return TraLeSezioni(Trim(rotulo), kSezioniDiUnTesto); }

bool SezioneDescrizione(std::string_view rotulo) {
  return TraLeSezioni(rotulo, std::size(kSezioniDescrizione));
}

bool SezioneConNomeIntero(std::string_view rotulo) {
  rotulo = Trim(rotulo);
  for (size_t i = 0; i < std::size(kSezioniDescrizione); i += 2)
    if (UgualeIgnorandoMaiuscole(rotulo, kSezioniDescrizione[i])) return true;
  return false;
}

bool IsParolaChiave(std::string_view s) {
  if (s.size() == 2) {
    char a = s[0], b = Maiuscola(s[1]);
    if (a == '~') return Contiene("VKCDYTPLQJWGEOXMNABF", b);
    if (a == '%' || a == '$') return b >= 'A' && b <= 'Z';
    return s == "::";
  }
  return s.size() >= 3 && s.front() == '\\' && s.back() == '\\' && SezioneDescrizione(s.substr(1, s.size() - 2));
}

namespace {

// Whether s with its blanks taken out is a keyword, without building that
// text: no keyword is longer than twelve characters ("\COMENTARIO\").
bool ParolaChiaveSenzaSpazi(std::string_view s) {
  char buf[16];
  size_t n = 0;
  for (char c : s) {
    if (c == ' ') continue;
    if (n == sizeof buf) return false;
    buf[n++] = c;
  }
  return IsParolaChiave(std::string_view(buf, n));
}

// The signs the keyword rules look for, one bit each, so that one pass over
// a line tells which of them it holds.
enum SegnoChiave : unsigned char {
  kTilde = 1, kBarra = 2, kDollaro = 4, kPercento = 8, kTonda = 16, kUguale = 32, kRovescia = 64
};
constexpr std::array<unsigned char, 256> kSegniChiave = [] {
  std::array<unsigned char, 256> t{};
  t['~'] = kTilde;
  t['|'] = kBarra;
  t['$'] = kDollaro;
  t['%'] = kPercento;
  t['('] = kTonda;
  t['='] = kUguale;
  t['\\'] = kRovescia;
  return t;
}();

// The signs of kSegniChiave a line holds. Most lines tested are lines of
// long texts, read whole: sixteen bytes at a time, each sign looked for in
// all of them at once.
unsigned SegniChiave(std::string_view riga) {
  unsigned segni = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const char* p = riga.data();
  const size_t n = riga.size();
  if (n >= 16) {
    const __m128i tilde = _mm_set1_epi8('~'), barra = _mm_set1_epi8('|'), dollaro = _mm_set1_epi8('$'),
                  percento = _mm_set1_epi8('%'), tonda = _mm_set1_epi8('('), uguale = _mm_set1_epi8('='),
                  rovescia = _mm_set1_epi8('\\');
    __m128i t = _mm_setzero_si128(), b = t, d = t, pc = t, to = t, u = t, r = t;
    for (; i + 16 <= n; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      t = _mm_or_si128(t, _mm_cmpeq_epi8(x, tilde));
      b = _mm_or_si128(b, _mm_cmpeq_epi8(x, barra));
      d = _mm_or_si128(d, _mm_cmpeq_epi8(x, dollaro));
      pc = _mm_or_si128(pc, _mm_cmpeq_epi8(x, percento));
      to = _mm_or_si128(to, _mm_cmpeq_epi8(x, tonda));
      u = _mm_or_si128(u, _mm_cmpeq_epi8(x, uguale));
      r = _mm_or_si128(r, _mm_cmpeq_epi8(x, rovescia));
    }
    if (_mm_movemask_epi8(t)) segni |= kTilde;
    if (_mm_movemask_epi8(b)) segni |= kBarra;
    if (_mm_movemask_epi8(d)) segni |= kDollaro;
    if (_mm_movemask_epi8(pc)) segni |= kPercento;
    if (_mm_movemask_epi8(to)) segni |= kTonda;
    if (_mm_movemask_epi8(u)) segni |= kUguale;
    if (_mm_movemask_epi8(r)) segni |= kRovescia;
  }
#endif
  for (; i < riga.size(); ++i) segni |= kSegniChiave[static_cast<unsigned char>(riga[i])];
  return segni;
}

}  // namespace

bool IniziaConParolaChiave(std::string_view riga) {
  std::string_view t = Trim(riga);
  if (IniziaCon(t, "::")) return true;
  const unsigned segni = SegniChiave(riga);
  auto ha = [&](unsigned segno) { return (segni & segno) != 0; };
  auto primaDi = [&](char c) { return ParolaChiaveSenzaSpazi(riga.substr(0, riga.find(c))); };
  if (ha(kTilde) && ha(kBarra) && primaDi('|')) return true;
  if ((ha(kDollaro) || ha(kPercento)) && ((ha(kTonda) && primaDi('(')) || (ha(kUguale) && primaDi('='))))
    return true;
  if (ha(kRovescia) && !t.empty()) {
    // The first character and everything up to the first "\" after it.
    const size_t p = t.find('\\', 1);
    return ParolaChiaveSenzaSpazi(t.substr(0, p == std::string_view::npos ? 1 : p + 1));
  }
  return false;
}

bool IsRigoScomposizione(std::string_view riga) {
  // Works on the line as if its blanks and TABs were removed, without
  // building that text.
  const size_t p = riga.find(':');
  if (p == std::string_view::npos) return false;
  auto spazio = [](char c) { return c == ' ' || c == '\t'; };
  size_t primo = 0;
  while (primo < riga.size() && spazio(riga[primo])) ++primo;
  size_t secondo = primo + 1;
  while (secondo < riga.size() && spazio(riga[secondo])) ++secondo;
  // The auxiliary means statements "%:" (per cent) and "%%:" (per unit).
  if (primo < riga.size() && riga[primo] == '%' && secondo < riga.size() && riga[secondo] == '%') {
    ++secondo;
    while (secondo < riga.size() && spazio(riga[secondo])) ++secondo;
  }
  if (primo < riga.size() && riga[primo] == '%' && secondo == p && ContaCar(riga, ':') == 1) return true;
  // Position of the ":" (from 1) in the text without blanks and TABs.
  size_t posizione = 1;
  for (size_t i = 0; i < p; ++i) posizione += !spazio(riga[i]);
  if (posizione > 66) return false;
  size_t q = p + 1;
  while (q < riga.size() && spazio(riga[q])) ++q;
  if (q >= riga.size()) return false;
  char c = riga[q];
  // A signed quantity ("MAT01:-2") is a row like any other, and so is a
  // negation ("MAT01:!(%A=a)").
  bool ok = (c >= '0' && c <= '9') || c == '.' || c == '(' || c == '%' || c == '-' || c == '+' || c == '!';
  if (!ok) {
    size_t tonda = riga.find('(', q);
    ok = tonda != std::string_view::npos && IsFunzione(SenzaSpazi(riga.substr(q, tonda - q), true));
  }
  if (!ok && std::isalpha(static_cast<unsigned char>(c))) {
    // A word: a function (one the program does not know is the
    // statement's error, not a line of text), the constant PI, or a letter
    // "a" to "z" standing for its number; each followed by what an
    // expression may hold there, so that a line of text with a ":" is none.
    size_t f = q;
    while (f < riga.size() && std::isalnum(static_cast<unsigned char>(riga[f]))) ++f;
    const std::string_view parola = riga.substr(q, f - q);
    while (f < riga.size() && spazio(riga[f])) ++f;
    const bool fine = f == riga.size() || IsOperatore(riga[f]) || riga[f] == ')' || riga[f] == '|';
    const bool maiuscola = std::all_of(parola.begin(), parola.end(), [](char x) {
      return (x >= 'A' && x <= 'Z') || (x >= '0' && x <= '9');
    });
    ok = (f < riga.size() && riga[f] == '(' && maiuscola) || (fine && (parola == "PI" || (parola.size() == 1 && c >= 'a' && c <= 'z')));
  }
  if (!ok) return false;
  std::string_view tr = Trim(riga);
  // "%%" before a letter is an escaped "%": the code of a percentage concept
  // ("%%CIND : 0.06"), not a variable.
  const bool percentualeEscapata =
      tr.size() > 2 && tr[0] == '%' && tr[1] == '%' && std::isalpha(static_cast<unsigned char>(tr[2]));
  if (!percentualeEscapata && (IniziaCon(tr, "$") || IniziaCon(tr, "%"))) return false;
  // Quotes may stand in the quantity (a function's text argument,
  // ATOF("2.5")), not in the code.
  return !Contiene(riga, '\\') && !Contiene(riga.substr(0, p), '"');
}

namespace {

// Blanks go outside double quotes; the text between quotes stays as written,
// and so does the text after a quote that is never closed.
// A text section of a parametric description ("\\TEXTO\\...", "\\R\\...")
// whose closing "\\" has not come yet: its line ends belong to the text.
bool SezioneTestoAperta(std::string_view riga) {
  if (riga.size() < 3 || riga.front() != '\\' || riga.back() == '\\') return false;
  const size_t fine = riga.find('\\', 1);
  if (fine == std::string_view::npos) return false;
  const std::string_view rotulo = Trim(riga.substr(1, fine - 1));
  if (SezioneDiUnTesto(rotulo)) {
    // It holds one text: a "\\" after it closes it, and what follows is a
    // statement of its own.
    return riga.find('\\', fine + 1) == std::string_view::npos;
  }
  if (!SezioneDescrizione(rotulo)) return false;
  // A section of several pieces goes on unless a row or an assignment
  // follows its last "\\".
  const size_t ultima = riga.rfind('\\');
  return ultima == fine || Trim(riga.substr(ultima + 1)).find_first_of(":=") == std::string_view::npos;
}

// The statement a line of a parametric description ends with: the last of
// those written one after another ("\\A\\x\\y\\\\TEXTO\\..."), within the
// description field on the record's own line.
std::string_view UltimoEnunciatoP(std::string_view riga) {
  if (ApreRecordBC3(riga)) {
    const size_t campo = TrovaBC3(riga, '|', TrovaBC3(riga, '|') + 1);
    if (campo == std::string_view::npos) return {};
    riga = Trim(riga.substr(campo + 1));
  }
  const size_t doppia = riga.rfind("\\\\");
  return doppia == std::string_view::npos ? riga : riga.substr(doppia + 1);
}

// Whether a code is one of the file's concepts.
using ConcettoDelFile = std::function<bool(std::string_view)>;

// An assignment begins the text: "$X=..." or "%X=...", never an option.
bool IsAssegnazioneP(std::string_view pezzo) {
  const std::string_view t = Trim(pezzo);
  if (t.empty() || (t.front() != '$' && t.front() != '%')) return false;
  const size_t uguale = t.find('=');
  return uguale != std::string_view::npos && ParolaChiaveSenzaSpazi(t.substr(0, uguale));
}

// The first "\\" of d outside its quoted texts from a on (d.size() if none).
size_t FineEnunciatoP(std::string_view d, size_t a) {
  bool virgolette = false;
  size_t c = a;
  for (; c < d.size(); ++c) {
    if (d[c] == '"') virgolette = !virgolette;
    else if (d[c] == '\\' && !virgolette) break;
  }
  return c;
}

// A row of an option list whose quantity names a variable or a parameter
// ("030101:%A", "MAT01:$T"): no option text does. A text variable makes no
// quantity: such a row is cut out all the same, for the error that names it.
bool RigoConVariabileP(std::string_view pezzo) {
  const size_t due = pezzo.find(':');
  if (IniziaCon(pezzo, "::") || due == std::string_view::npos || due == 0) return false;
  const std::string_view codice = Trim(pezzo.substr(0, due));
  if (codice.empty() || codice.find_first_of(" \t\"=") != std::string_view::npos) return false;
  // A "$" or "%" with a name after it: "a:$" or "10:%" is an option's text.
  for (size_t i = pezzo.find_first_of("%$", due); i != std::string_view::npos; i = pezzo.find_first_of("%$", i + 1))
    if (i + 1 < pezzo.size() && std::isalpha(static_cast<unsigned char>(pezzo[i + 1]))) return true;
  return false;
}

// A price statement ("::7") or a percentage one ("%:10", "%%:0.1") with
// its value.
bool PrezzoOPercentualeP(std::string_view pezzo) {
  pezzo = Trim(pezzo);
  for (std::string_view inizio : {"::", "%:", "%%:"})
    if (IniziaCon(pezzo, inizio)) return !Trim(pezzo.substr(inizio.size())).empty();
  return false;
}

}  // namespace

bool EnunciatoInElencoP(std::string_view pezzo) {
  // A price or percentage statement ("::7", "%:10", "%%:0.1") is no
  // option's text.
  if (PrezzoOPercentualeP(pezzo)) return true;
  if (IniziaConParolaChiave(pezzo) || RigoConVariabileP(pezzo)) return true;
  if (!IsRigoScomposizione(pezzo)) return false;
  // No code holds a blank: "M-7.5 1:6" is an option's text.
  const std::string_view codice = Trim(pezzo.substr(0, pezzo.find(':')));
  if (codice.find_first_of(" \t") != std::string_view::npos) return false;
  return std::any_of(codice.begin(), codice.end(), [](char x) { return std::isalpha(static_cast<unsigned char>(x)); });
}

namespace {

// Whether the row's code is a concept of the file of four characters at
// least: a ratio such as "1:3", "100:1" or "1.1:3" stays an option's text
// even where the file has a concept of its digits.
bool ConcettoDiRigo(const ConcettoDelFile& concetto, std::string_view pezzo) {
  const std::string_view codice = Trim(pezzo.substr(0, pezzo.find(':')));
  return concetto && codice.size() >= 4 && concetto(codice);
}

// An option list written on one line may hold, after one option at least
// of a parameter, statements (rows, assignments, prices, percentages) that
// end the line or are followed by a section or by the next parameter
// ("\\TIPO\\uno\\dos\\$T=\"ab\"\\MAT01:%A\\RESUMEN\\R $T\\"): the places where
// the line is cut, the start of the statements and, where a section or a
// parameter follows, the "\\" that opens it. Each statement ends at the
// first "\\" outside its quoted texts. The statements are all those standing
// together right before what follows them, in any order: a piece followed
// by an option is an option, and so are rows alone before the list's
// closing "\\" when none of them names a variable and the list's first
// option reads like a row itself. A doubled "\\" followed by a label starts
// the next parameter. Empty where the line is one statement.
std::vector<size_t> TagliElencoP(std::string_view d, const ConcettoDelFile& concetto) {
  if (d.size() < 3 || d.front() != '\\') return {};
  size_t rotulo = d.find('\\', 1);
  if (rotulo == std::string_view::npos || SezioneDescrizione(Trim(d.substr(1, rotulo - 1)))) return {};
  bool opzione = false;
  // Whether the parameter's first option reads like a row ("1:3").
  bool primaComeRigo = false;
  // The start of the statements standing together up to here.
  size_t inizio = std::string_view::npos;
  // Whether they hold an assignment or a row naming a variable, which no
  // option is.
  bool certo = false;
  for (size_t a = rotulo + 1; a < d.size();) {
    const size_t b = d.find('\\', a);
    const std::string_view pezzo = Trim(d.substr(a, b == std::string_view::npos ? b : b - a));
    if (pezzo.empty()) {
      // A doubled "\\": the next parameter's label follows, unless the list
      // ends there or a section does. Statements standing before it end
      // there: the rest of the line is cut again from its "\\".
      if (b == std::string_view::npos || !opzione) return {};
      if (inizio != std::string_view::npos) {
        const size_t e = d.find('\\', b + 1);
        if (e == std::string_view::npos) return {};
        return {inizio, b};
      }
      rotulo = d.find('\\', b + 1);
      if (rotulo == std::string_view::npos || SezioneDescrizione(Trim(d.substr(b + 1, rotulo - b - 1)))) return {};
      opzione = false;
      a = rotulo + 1;
      continue;
    }
    // A row whose code is digits alone and whose quantity is a number
    // ("030101:2") reads like an option ("1:3"): it is a statement among
    // statements, where it alone stands before a section or the line's end,
    // or where its code is a concept of the file (read as an option, a
    // concept's row would be lost; read as a row, any other code would be
    // an unknown component). An option after it makes it an option again.
    const bool enunciato = opzione && EnunciatoInElencoP(pezzo);
    const bool dubbio = opzione && !enunciato && !IniziaCon(pezzo, "::") && IsRigoScomposizione(pezzo);
    // Where the list's first option reads like a row itself ("1:3"), so do
    // its other options: a concept's code in one does not make it a row.
    if (enunciato || dubbio) {
      const size_t c = FineEnunciatoP(d, a);
      const size_t e = c < d.size() ? d.find('\\', c + 1) : std::string_view::npos;
      const bool sezione = e != std::string_view::npos && SezioneDescrizione(Trim(d.substr(c + 1, e - c - 1)));
      if (!dubbio || inizio != std::string_view::npos || (c == d.size() && !primaComeRigo) || sezione ||
          (!primaComeRigo && ConcettoDiRigo(concetto, pezzo))) {
        if (inizio == std::string_view::npos) {
          inizio = a;
          certo = false;
        }
        // No option is an assignment, nor names a variable.
        certo = certo || IsAssegnazioneP(pezzo) || RigoConVariabileP(pezzo) || PrezzoOPercentualeP(pezzo);
        if (c == d.size()) return {inizio};
        // A closing "\\" after rows alone closes the list: they are its
        // options where its first option reads like a row too
        // ("\\TIPO\\MAT01:1\\MAT01:2\\"), statements after options in words
        // (a row of digits alone is one only as ConcettoDiRigo says).
        if (Trim(d.substr(c + 1)).empty())
          return certo || !primaComeRigo ? std::vector<size_t>{inizio} : std::vector<size_t>{};
        if (sezione) return {inizio, c};
        a = c + 1;
        continue;
      }
    }
    if (b == std::string_view::npos) return {};
    if (!opzione) primaComeRigo = IsRigoScomposizione(pezzo);
    opzione = true;
    inizio = std::string_view::npos;
    a = b + 1;
  }
  return {};
}

// The record's own line of a parametric description holds no statement
// other than a section or option list begun there: a line begun with "\\"
// belongs to it.
bool SenzaEnunciato(std::string_view riga) {
  const std::string_view d = UltimoEnunciatoP(riga);
  if (d.empty()) return true;
  if (d.front() != '\\') return false;
  // A row or an assignment written after the list's last "\\" is a
  // statement of the line.
  const size_t ultima = d.rfind('\\');
  return ultima == 0 || Trim(d.substr(ultima + 1)).find_first_of(":=") == std::string_view::npos;
}

// A line that begins with "\\" and a statement ("\\MAT01:%A\\RESUMEN\\..."):
// no label of a parameter or section is one, so the line goes on with the
// option list left open on the line before it; and so does one that opens
// the next parameter with a doubled "\\".
bool ApreConEnunciatoP(std::string_view riga) {
  if (riga.empty() || riga.front() != '\\') return false;
  // The next parameter, opened by a doubled "\\" ("\\\\ANCHO\\x\\y\\"), goes on
  // with the list too.
  if (riga.size() > 2 && riga[1] == '\\' && riga[2] != '\\') return true;
  const std::string_view pezzo = Trim(riga.substr(1, FineEnunciatoP(riga, 1) - 1));
  return !pezzo.empty() && (IsRigoScomposizione(pezzo) || IsAssegnazioneP(pezzo) || PrezzoOPercentualeP(pezzo));
}

// A line whose statements, after an option list, end with a section of one
// text left open ("\\TIPO\\uno\\dos\\MAT01:%A\\TEXTO\\T $A"): its text goes on
// on the next line, as on a line of its own.
bool TestoFinaleAperto(std::string_view riga) {
  if (ApreRecordBC3(riga)) {
    const size_t campo = TrovaBC3(riga, '|', TrovaBC3(riga, '|') + 1);
    if (campo == std::string_view::npos) return false;
    riga = Trim(riga.substr(campo + 1));
  }
  if (riga.size() < 3 || riga.front() != '\\' || riga.back() == '\\' || riga.back() == '|') return false;
  const size_t ultima = riga.rfind('\\');
  const size_t prima = ultima == 0 ? std::string_view::npos : riga.rfind('\\', ultima - 1);
  if (prima == std::string_view::npos || prima == 0 || !SezioneDiUnTesto(Trim(riga.substr(prima + 1, ultima - prima - 1))) ||
      ContaCar(riga.substr(ultima), '"') % 2 != 0)
    return false;
  // Statements stand before it: an option named "T" or "R" among options
  // ("\\PERFIL\\L\\T\\U") opens no text.
  for (size_t a = 1; a < prima;) {
    const size_t b = FineEnunciatoP(riga, a);
    const std::string_view pezzo = Trim(riga.substr(a, b - a));
    if (IsRigoScomposizione(pezzo) || IsAssegnazioneP(pezzo) || PrezzoOPercentualeP(pezzo)) return true;
    a = b + 1;
  }
  return false;
}

// A line that begins with a section of one text and goes on after the "\\"
// closing it ("\\RESUMEN\\R $A\\\\ANCHO\\x\\y\\..."): what follows is read with
// the open list of the line before it, as on one line.
bool SezioneSeguitaP(std::string_view riga) {
  if (riga.size() < 3 || riga.front() != '\\') return false;
  const size_t e = riga.find('\\', 1);
  if (e == std::string_view::npos || !SezioneDiUnTesto(Trim(riga.substr(1, e - 1)))) return false;
  const size_t f = riga.find('\\', e + 1);
  if (f == std::string_view::npos) return false;
  std::string_view dopo = Trim(riga.substr(f + 1));
  if (!dopo.empty() && dopo.back() == '|') dopo = Trim(dopo.substr(0, dopo.size() - 1));
  return !dopo.empty();
}

// A section of one text on a line of its own whose text runs up to the
// record's closing "|" ("\\RESUMEN\\R $A|"): the section closed before the
// "|", which goes on a line of its own. Empty for any other line.
std::string ChiudiSezioneP(std::string_view riga) {
  std::string_view t = Trim(riga);
  if (t.size() < 4 || t.front() != '\\' || t.back() != '|') return {};
  const size_t e = t.find('\\', 1);
  if (e == std::string_view::npos || !SezioneDiUnTesto(Trim(t.substr(1, e - 1)))) return {};
  const std::string_view testo = t.substr(e + 1, t.size() - e - 2);
  if (testo.find('\\') != std::string_view::npos || ContaCar(testo, '"') % 2 != 0) return {};
  return CompattaRigaP(std::string(t.substr(0, t.size() - 1)) + "\\") + "\r\n|";
}

// A line of a description whose option list holds a statement (see
// TagliElencoP) as the lines of its statements: each made compact on its
// own, a row marked as one, joined by line ends as the record's lines are;
// what follows them (a section, or the next parameter's list, itself cut
// the same way) on lines of its own, and so is the record's closing "|"
// written right after a closing "\\". Empty where the line is one statement.
std::string DividiElencoP(std::string_view riga, const ConcettoDelFile& concetto) {
  size_t inizio = 0;
  if (ApreRecordBC3(riga)) {
    const size_t campo = TrovaBC3(riga, '|', TrovaBC3(riga, '|') + 1);
    if (campo == std::string_view::npos) return {};
    inizio = campo + 1;
    while (inizio < riga.size() && static_cast<unsigned char>(riga[inizio]) <= ' ') ++inizio;
  }
  bool chiusa = false;
  {
    std::string_view t = riga;
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
    if (t.size() > inizio + 1 && t.back() == '|') {
      std::string_view prima = t.substr(0, t.size() - 1);
      while (!prima.empty() && static_cast<unsigned char>(prima.back()) <= ' ') prima.remove_suffix(1);
      // After a closing "\\", or after a section's text left open: the "|"
      // closes the record, not the text.
      const size_t ultima = prima.rfind('\\');
      const size_t rotulo = ultima == std::string_view::npos || ultima == 0 ? std::string_view::npos
                                                                              : prima.rfind('\\', ultima - 1);
      const bool sezioneAperta = rotulo != std::string_view::npos && rotulo >= inizio &&
                                 SezioneDiUnTesto(Trim(prima.substr(rotulo + 1, ultima - rotulo - 1))) &&
                                 ContaCar(prima.substr(ultima), '"') % 2 == 0;
      if (prima.size() > inizio && (prima.back() == '\\' || sezioneAperta)) {
        riga = prima;
        chiusa = true;
      }
    }
  }
  std::vector<size_t> tagli = TagliElencoP(riga.substr(inizio), concetto);
  if (tagli.empty()) return {};
  // The parameters stand together before the statements, as a family's
  // parameters do: a statement written between two of them comes after both.
  std::string r = CompattaRigaP(riga.substr(0, inizio + tagli[0]));
  std::string enunciati;
  auto enunciato = [&](std::string_view e) {
    e = Trim(e);
    if (e.empty()) return;
    enunciati += "\r\n";
    if (IsRigoScomposizione(e)) enunciati += kRigoAnalisi;
    enunciati += CompattaRigaP(e);
  };
  while (true) {
    const size_t fine = tagli.size() > 1 ? inizio + tagli[1] : riga.size();
    const std::string_view qui = riga.substr(inizio + tagli[0], fine - inizio - tagli[0]);
    for (size_t a = 0; a < qui.size();) {
      const size_t c = FineEnunciatoP(qui, a);
      enunciato(qui.substr(a, c - a));
      a = c + 1;
    }
    // What follows them, from the "\\" that opens it: sections of one text
    // (each up to the "\\" closing its text), statements, a section of
    // several pieces (to the line's end), or the next parameter's list, cut
    // again.
    size_t p = fine;
    bool parametro = false;
    // Only a doubled "\\" opens the next parameter.
    bool doppia = p > 0 && p < riga.size() && riga[p - 1] == '\\';
    while (p < riga.size()) {
      const std::string_view resto = riga.substr(p);
      const size_t e = resto.find('\\', 1);
      if (e == std::string_view::npos) {
        enunciato(resto.substr(1));
        break;
      }
      const std::string_view rotulo = Trim(resto.substr(1, e - 1));
      if (rotulo.empty()) {
        // A doubled "\\": what follows opens a parameter or a section.
        p += e;
        doppia = true;
        continue;
      }
      if (SezioneDiUnTesto(rotulo)) {
        const size_t f = resto.find('\\', e + 1);
        enunciati += "\r\n";
        if (f == std::string_view::npos) {
          // Its text runs to the line's end: the section is closed there.
          enunciati += CompattaRigaP(std::string(resto) + "\\");
          break;
        }
        enunciati += CompattaRigaP(resto.substr(0, f + 1));
        p += f;  // the "\\" closing its text opens what follows
        doppia = false;
        continue;
      }
      if (SezioneDescrizione(rotulo)) {
        enunciati += "\r\n";
        enunciati += CompattaRigaP(resto);
        break;
      }
      if (ApreConEnunciatoP(resto)) {
        const size_t f = FineEnunciatoP(resto, 1);
        enunciato(resto.substr(1, f - 1));
        p += f;
        doppia = false;
        continue;
      }
      if (doppia) {
        parametro = true;
        break;
      }
      // Neither a statement nor a section, and no parameter opened: the
      // rest is a statement no rule reads, kept as written for the error
      // that names it.
      enunciati += "\r\n";
      enunciati += CompattaRigaP(resto.substr(1));
      break;
    }
    if (!parametro) break;
    inizio = p;
    const std::string_view resto = riga.substr(inizio);
    tagli = TagliElencoP(resto, concetto);
    r += "\r\n";
    if (tagli.empty()) {
      r += CompattaRigaP(resto);
      break;
    }
    r += CompattaRigaP(resto.substr(0, tagli[0]));
  }
  r += enunciati;
  if (chiusa) r += "\r\n|";
  return r;
}

std::string TogliSpaziFuoriVirgolette(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  bool dentro = false;
  for (char c : s) {
    if (c == '"') dentro = !dentro;
    if (dentro || c != ' ') r.push_back(c);
  }
  return r;
}

std::string CompattaPezziBarra(std::string_view s) {
  if (ContaCar(s, '\\') < 2) return SenzaSpazi(s);
  std::vector<std::string_view> pezzi;
  size_t i = 0;
  for (size_t p; (p = s.find('\\', i)) != std::string_view::npos; i = p + 1) pezzi.push_back(s.substr(i, p - i));
  pezzi.push_back(s.substr(i));
  std::string r = SenzaSpazi(pezzi.front());
  for (size_t k = 1; k + 1 < pezzi.size(); ++k) {
    r += '\\';
    r += Trim(pezzi[k]);
  }
  // The last piece keeps its "\" in front in every case, so that a line ending
  // in neither "\" nor "|" does not glue its last two pieces together; a
  // statement written there keeps the blanks of its quoted texts, a last
  // option written without its closing "\" ("M-7.5 1:6") its own blanks.
  r += '\\';
  // The record's "|" may close the line right after it, with the record's
  // next field.
  std::string_view ultimo = Trim(pezzi.back());
  const size_t barra = ultimo.find('|');
  const std::string_view chiude = barra == std::string_view::npos ? std::string_view() : ultimo.substr(barra);
  ultimo = Trim(ultimo.substr(0, barra));
  // A statement is no option: a row, a keyword, an assignment ("%A = 1",
  // "$T = ..."), or quoted texts ("\T\ "Muro de " $A); an "=" or an inch
  // mark in an option's words ("fck = 30", `Tubo de 3/4"`) is none.
  const bool assegnazione = !ultimo.empty() && (ultimo.front() == '%' || ultimo.front() == '$') && ultimo.find('=') != std::string_view::npos;
  const size_t virgolette = ContaCar(ultimo, '"');
  if (!ultimo.empty() && (virgolette == 0 || virgolette % 2 == 1) && !EnunciatoInElencoP(ultimo) && !assegnazione) {
    r += ultimo;
    r += chiude;
  } else {
    r += TogliSpaziFuoriVirgolette(pezzi.back());
  }
  return r;
}

}  // namespace

std::string CompattaRigaP(std::string_view riga) {
  std::string s(riga);
  std::replace(s.begin(), s.end(), '\t', ' ');
  std::string nb = SenzaSpazi(s);
  static constexpr std::string_view sezioni[] = {"\\T\\", "\\TEXTO\\", "\\R\\", "\\RESUMEN\\", "\\C\\",
                                                 "\\COMENTARIO\\", "\\P\\", "\\PLIEGO\\", "\\K\\", "\\CLAVES\\"};
  bool conSezione = false;
  for (auto w : sezioni)
    if (nb.find(w) != std::string::npos) conSezione = true;
  size_t q = s.find('"');
  // A parameter line ("~P|code|" in front of the first) is delimited by
  // "\\": a quote in an option's text is a character of it (1/2"), and the
  // blanks inside each option stay.
  std::string_view t = Trim(s);
  if (IniziaCon(t, "~P")) {
    const size_t b = TrovaBC3(t, '|', TrovaBC3(t, '|') + 1);
    t = b == std::string_view::npos ? std::string_view() : Trim(t.substr(b + 1));
  }
  const bool parametro = !t.empty() && t.front() == '\\';
  if (!conSezione && !parametro && q != std::string::npos && q > 0) return TogliSpaziFuoriVirgolette(s);
  return CompattaPezziBarra(s);
}

// ---------------------------------------------------------------------------

RigheBC3::RigheBC3(std::string testo) {
  auto t = std::make_shared<std::string>(std::move(testo));
  testo_.byte = *t;
  testo_.scrivibile = t->data();
  testo_.proprietario = std::move(t);
  Dividi();
}

RigheBC3::RigheBC3(TestoBC3 testo) : testo_(std::move(testo)) { Dividi(); }

namespace {

// The first LF, CR or "~" at or after i, or n. Sixteen bytes or a word at a
// time: lines are long runs of ordinary bytes.
size_t ProssimaInterruzione(const char* p, size_t i, size_t n) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), tilde = _mm_set1_epi8('~');
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr)), _mm_cmpeq_epi8(x, tilde));
    if (const unsigned bit = static_cast<unsigned>(_mm_movemask_epi8(m))) return i + static_cast<size_t>(std::countr_zero(bit));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t uno = 0x0101010101010101ull, alto = 0x8080808080808080ull;
    // The lowest byte flagged by this test is exact (only bytes above a
    // match can be flagged wrongly), and the lowest is the one wanted.
    auto zero = [](uint64_t x) { return (x - uno) & ~x & alto; };
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      const uint64_t m = zero(w ^ (uno * '\n')) | zero(w ^ (uno * '\r')) | zero(w ^ (uno * '~'));
      if (m) return i + static_cast<size_t>(std::countr_zero(m) >> 3);
    }
  }
  while (i < n && p[i] != '\n' && p[i] != '\r' && p[i] != '~') ++i;
  return i;
}

}  // namespace

namespace {

// How many lines ahead a walk of the lines asks for the start of the one it
// will read: their starts follow each other in the text, but too far apart
// (a line is a few cache lines long) for the processor to see the pattern.
constexpr size_t kAnticipoRighe = 8;

}  // namespace

void RigheBC3::Dividi() {
  const char* p = testo_.byte.data();
  const size_t n = testo_.byte.size();
  righe_.reserve(n / 64 + 16);
  size_t inizio = 0;
  size_t i = 0;
  while (i < n) {
    const size_t j = ProssimaInterruzione(p, i, n);
    if (j == n) break;
    if (p[j] == '~') {
      // A "~" and a letter open a record at the start of a line, or after
      // the "|" that closes the record before it on the same line; anywhere
      // else (inside a text) "~" is a character of the text.
      size_t k = j;
      while (k > inizio && static_cast<unsigned char>(p[k - 1]) <= ' ') --k;
      if ((k > inizio && p[k - 1] != '|') || !ApreRecordBC3(std::string_view(p + j, n - j).substr(0, 2))) {
        i = j + 1;
        continue;
      }
      // What stands before it on the line is a line of its own (the end of
      // the previous record).
      if (j > inizio) righe_.push_back(Riga{std::string_view(p + inizio, j - inizio)});
      if (j + 1 < n) ++perTipo_[static_cast<unsigned char>(p[j + 1])];
      inizio = j;
      i = j + 1;
      continue;
    }
    righe_.push_back(Riga{std::string_view(p + inizio, j - inizio)});
    i = j + 1;
    if (p[j] == '\r' && i < n && p[i] == '\n') ++i;  // CR LF is one line end
    inizio = i;
  }
  if (inizio < n) righe_.push_back(Riga{std::string_view(p + inizio, n - inizio)});
}

std::string& RigheBC3::Propria(size_t i) {
  const std::string_view v = righe_[i].v;
  // A line joined to again and again keeps growing its own text: the last
  // one made, when the line views it whole.
  if (!proprie_.empty() && !v.empty() && v.data() == proprie_.back()->data() && v.size() == proprie_.back()->size())
    return *proprie_.back();
  proprie_.push_back(std::make_unique<std::string>(v));
  return *proprie_.back();
}

void RigheBC3::Imposta(size_t i, std::string_view nuova) {
  cambiate_ = true;
  proprie_.push_back(std::make_unique<std::string>(nuova));
  righe_[i].v = *proprie_.back();
}

void RigheBC3::Unisci(size_t s, size_t i, std::string_view separatore) {
  cambiate_ = true;
  Riga& a = righe_[s];
  const Riga& b = righe_[i];
  // Two lines that stand in the text exactly as joined stay a view of it.
  if (NelTesto(a.v) && NelTesto(b.v) && !a.v.empty() && a.v.data() + a.v.size() + separatore.size() == b.v.data() &&
      std::string_view(a.v.data() + a.v.size(), separatore.size()) == separatore) {
    a.v = std::string_view(a.v.data(), a.v.size() + separatore.size() + b.v.size());
    righe_[i].v = {};
    return;
  }
  // Where the text may be rewritten, line i is moved back to follow line s
  // and the separator: the joined record stays a view of the text, with no
  // copy of its own. Only line breaks and blanks may stand between them
  // (what Inizializza trimmed off): no other line sees those bytes.
  if (testo_.scrivibile && NelTesto(a.v) && NelTesto(b.v) && !a.v.empty()) {
    const char* fineA = a.v.data() + a.v.size();
    const char* inizioB = b.v.data();
    if (fineA + separatore.size() <= inizioB &&
        std::all_of(fineA, inizioB, [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
      char* w = testo_.scrivibile + (fineA - testo_.byte.data());
      if (!separatore.empty()) std::memcpy(w, separatore.data(), separatore.size());
      std::memmove(w + separatore.size(), inizioB, b.v.size());
      // What line i leaves behind past the joined line is blanked, as if
      // trimmed off: the next line of the record joins the same way.
      char* const fineUnita = w + separatore.size() + b.v.size();
      std::memset(fineUnita, ' ', static_cast<size_t>(inizioB + b.v.size() - fineUnita));
      a.v = std::string_view(a.v.data(), a.v.size() + separatore.size() + b.v.size());
      righe_[i].v = {};
      return;
    }
  }
  std::string& p = Propria(s);
  p += separatore;
  p += righe_[i].v;
  righe_[s].v = p;
  righe_[i].v = {};
}

std::string_view RigheBC3::SeparatoreTesto(std::string_view riga) {
  // Line ends before the "|" that closes the text mean nothing.
  if (!riga.empty() && riga.front() == '|') return {};
  if (!NelTesto(riga)) return "\r\n";
  // The line ends that stand in the text before this line: its empty lines
  // are paragraph breaks. What lies between is blanks and line ends only
  // (trimmed off, or blanked where lines were joined in place).
  const char* const inizio = testo_.byte.data();
  const char* p = riga.data();
  size_t fini = 0;
  while (p > inizio && static_cast<unsigned char>(p[-1]) <= ' ') {
    --p;
    if (*p == '\n' || (*p == '\r' && p[1] != '\n')) ++fini;
  }
  if (fini <= 1) return "\r\n";
  separatore_.clear();
  for (size_t k = 0; k < fini; ++k) separatore_ += "\r\n";
  return separatore_;
}

std::vector<std::string> RigheBC3::ComeStringhe() const {
  std::vector<std::string> out;
  for (const auto& r : righe_)
    if (!Trim(r.v).empty()) out.emplace_back(r.v);
  return out;
}

void RigheBC3::CediMemoria(MemoriaBC3& memoria) {
  if (testo_.proprietario) memoria.push_back(std::move(testo_.proprietario));
  testo_ = {};
  for (auto& p : proprie_) memoria.push_back(std::shared_ptr<const void>(std::move(p)));
  std::vector<std::unique_ptr<std::string>>().swap(proprie_);
  VettoreBC3<Riga>().swap(righe_);
}

void RigheBC3::Inizializza(const ControlloCaricamento& c) {
  // Which lines belong to a parametric record: only there "#" starts a
  // comment; in every other record it is text (a summary or a long text may
  // hold it).
  std::vector<bool> parametrica(righe_.size());
  bool inP = false;
  // A text split as it was read holds a parametric record only if the
  // split met a "~P": most databases hold none, and their lines need not be
  // read for it.
  const bool senzaP = !cambiate_ && RecordDiTipo('P') == 0;
  for (size_t i = 0; i < righe_.size() && !senzaP; ++i) {
    if (i + kAnticipoRighe < righe_.size()) __builtin_prefetch(righe_[i + kAnticipoRighe].v.data());
    std::string_view t = Trim(righe_[i].v);
    if (ApreRecordBC3(t)) inP = IniziaCon(t, "~P");
    parametrica[i] = inP;
  }
  Avanzamento av(c, "Inizializzazione", righe_.size(), 0.03);
  // From the last line to the first, so that each line sees the line that
  // now follows it.
  size_t scritte = righe_.size();
  for (size_t k = righe_.size(); k-- > 0;) {
    av.Passo();
    if (k >= kAnticipoRighe) {
      const std::string_view prossima = righe_[k - kAnticipoRighe].v;
      __builtin_prefetch(prossima.data());
      __builtin_prefetch(prossima.data() + prossima.size());
    }
    Riga& r = righe_[k];
    std::string_view seguente;
    bool haSeguente = scritte < righe_.size();
    if (haSeguente) seguente = righe_[scritte].v;
    std::string_view pulita = parametrica[k] ? TogliCommento(r.v, haSeguente ? &seguente : nullptr) : Trim(r.v);
    if (pulita.empty()) continue;
    --scritte;
    if (scritte != k) righe_[scritte] = r;
    righe_[scritte].v = pulita;  // a sub-view of the same line's text
  }
  righe_.erase(righe_.begin(), righe_.begin() + static_cast<std::ptrdiff_t>(scritte));
}

void RigheBC3::PulisciFile(const ControlloCaricamento& c) {
  const size_t n = righe_.size();
  // Lines come trimmed out of Inizializza: a line is empty when it was
  // emptied, or (rarely) when it begins with a blank and holds nothing else.
  auto vuota = [&](size_t i) {
    std::string_view v = righe_[i].v;
    return v.empty() || (static_cast<unsigned char>(v.front()) <= ' ' && Trim(v).empty());
  };
  auto inizia = [&](size_t i, std::string_view p) { return IniziaCon(righe_[i].v, p); };
  Avanzamento av(c, "Pulisci file", n, 0.035);
  bool flagP = false;
  // Whether the record line s belongs to is a parametric one.
  bool recordP = false;
  // The lines emptied here (most of them joined to the line before) are
  // dropped as the walk goes: each line is moved down to `tenute` once it
  // is done (it changes no more, and the lines after it are not yet moved),
  // so that the passes that follow read only the lines that are left.
  size_t tenute = 0;
  auto tieni = [&](size_t k) {
    if (!righe_[k].v.empty()) righe_[tenute++] = righe_[k];
  };
  // The codes of the file's concepts that hold no letter (chapters aside),
  // gathered the first time an option list asks: the lines kept so far lie
  // below `tenute`, those still to come from the current one on.
  std::optional<std::unordered_set<std::string>> senzaLettere;
  size_t corrente = 0;
  const ConcettoDelFile concettoSenzaLettere = [&](std::string_view codice) {
    if (!senzaLettere) {
      senzaLettere.emplace();
      auto raccogli = [&](size_t i) {
        const std::string_view v = righe_[i].v;
        if (!IniziaCon(v, "~C|")) return;
        const size_t fine = v.find('|', 3);
        const std::string_view campo = v.substr(3, fine == std::string_view::npos ? fine : fine - 3);
        for (size_t a = 0; a <= campo.size();) {
          const size_t b = std::min(campo.find('\\', a), campo.size());
          const std::string_view k = Trim(campo.substr(a, b - a));
          if (!k.empty() && k.back() != '#' &&
              std::none_of(k.begin(), k.end(), [](char x) { return std::isalpha(static_cast<unsigned char>(x)); }))
            senzaLettere->emplace(k);
          a = b + 1;
        }
      };
      for (size_t i = 0; i < tenute; ++i) raccogli(i);
      for (size_t i = corrente; i < n; ++i) raccogli(i);
    }
    return senzaLettere->count(std::string(codice)) > 0;
  };
  // An option list's piece that reads like a row of a concept of the file
  // whose code is digits alone ("100:1", "030101:2") may be either: the
  // reading taken is said, with the family, the piece and the concept.
  std::string famiglia;
  // `diviso`: the line as DividiElencoP cut it, its rows taken from the
  // option list; else the line as it stands, whose rows are its own.
  auto AvvisaCifre = [&](std::string_view testo, bool diviso) {
    if (testo.find(':') == std::string_view::npos) return;
    bool dopoSezione = false;
    for (std::string_view resto = testo; !resto.empty();) {
      const size_t f = resto.find("\r\n");
      std::string_view riga = resto.substr(0, f);
      resto.remove_prefix(f == std::string_view::npos ? resto.size() : f + 2);
      if (ApreRecordBC3(riga)) {
        const size_t campo = TrovaBC3(riga, '|', TrovaBC3(riga, '|') + 1);
        riga = campo == std::string_view::npos ? std::string_view() : Trim(riga.substr(campo + 1));
      }
      auto concettoDi = [&](std::string_view pezzo) -> std::string_view {
        // A quantity naming a variable is no option's: such a row is sure.
        if (!IsRigoScomposizione(pezzo) || RigoConVariabileP(pezzo)) return {};
        const std::string_view codice = Trim(pezzo.substr(0, pezzo.find(':')));
        if (codice.empty() || std::any_of(codice.begin(), codice.end(), [](char x) {
              return std::isalpha(static_cast<unsigned char>(x)) || x == '%' || x == '$';
            }))
          return {};
        return concettoSenzaLettere(codice) ? codice : std::string_view();
      };
      if (riga.size() > 2 && riga.front() == '\\') {
        const size_t e = riga.find('\\', 1);
        // The rows after a section stand in no option list.
        if (e != std::string_view::npos && SezioneDescrizione(Trim(riga.substr(1, e - 1)))) dopoSezione = true;
      }
      if (IniziaCon(riga, kRigoAnalisi)) {
        std::string_view pezzo = riga.substr(kRigoAnalisi.size());
        if (!pezzo.empty() && pezzo.back() == '|') pezzo.remove_suffix(1);
        if (const std::string_view k = diviso && !dopoSezione ? concettoDi(pezzo) : std::string_view(); !k.empty())
          avvisi_.push_back(TestoMessaggio(msg::es::RigaDaCifre, {famiglia, std::string(pezzo), std::string(k)}));
        continue;
      }
      if (riga.size() < 3 || riga.front() != '\\') continue;
      const size_t rotulo = riga.find('\\', 1);
      if (rotulo == std::string_view::npos || SezioneDescrizione(Trim(riga.substr(1, rotulo - 1)))) continue;
      for (size_t a = rotulo + 1; a < riga.size();) {
        const size_t b = std::min(riga.find('\\', a), riga.size());
        std::string_view pezzo = Trim(riga.substr(a, b - a));
        if (!pezzo.empty() && pezzo.back() == '|') pezzo = Trim(pezzo.substr(0, pezzo.size() - 1));
        if (pezzo.empty()) break;  // the next parameter: a line of its own
        if (const std::string_view k = concettoDi(pezzo); !k.empty())
          avvisi_.push_back(TestoMessaggio(msg::es::OpzioneDaCifre, {famiglia, std::string(pezzo), std::string(k)}));
        a = b + 1;
      }
    }
  };
  // A family's option list left open at the end of the record's line goes on
  // with the next line that begins with "\": the pieces of a line shaped like
  // a parameter of its own ("\ANCHO\x\y\") are read as more options, as
  // written, and said, since another parameter (or a section) may have been
  // meant with the list's closing "\" missing.
  // `campo`: the line's statements (of a record's own line, its description
  // field); `fam`: the family's code.
  auto avvisaProseguito = [&](std::string_view campo, std::string_view seguito, std::string_view fam) {
    campo = Trim(campo);
    // Options may read "1:4", "1/2\"" or "$": only a statement tells a line of
    // statements from an option list.
    auto enunciato = [](std::string_view p) { return EnunciatoInElencoP(p); };
    if (campo.size() < 2 || campo.front() != '\\') return;
    const std::vector<std::string_view> pezzi = PezziDopoBarra(campo);
    // The list open at the line's end: from the label after the last "\\".
    size_t j = 0;
    for (size_t i = 1; i < pezzi.size(); ++i)
      if (pezzi[i - 1].empty()) j = i;
    if (j + 1 >= pezzi.size() || pezzi[j].empty() || SezioneDescrizione(pezzi[j]) ||
        std::any_of(pezzi.begin() + static_cast<std::ptrdiff_t>(j), pezzi.end(), enunciato))
      return;
    std::string_view dopo = Trim(seguito);
    if (!dopo.empty() && dopo.back() == '|') dopo = Trim(dopo.substr(0, dopo.size() - 1));
    if (dopo.size() < 2 || dopo.front() != '\\') return;
    const std::vector<std::string_view> nuovi = PezziDopoBarra(dopo);
    if (nuovi.empty() || nuovi.front().empty() || enunciato(nuovi.front()) ||
        std::count_if(nuovi.begin(), nuovi.end(), [](std::string_view p) { return !p.empty(); }) < 2)
      return;
    avvisi_.push_back(
        TestoMessaggio(msg::es::ElencoProseguito, {std::string(pezzi[j]), std::string(fam), std::string(nuovi.front())}));
  };
  // The same for a record's own line: its description field, the family of its code.
  auto avvisaProseguitoRecord = [&](std::string_view riga, std::string_view seguito) {
    const size_t a = TrovaBC3(riga, '|');
    const size_t b = a == std::string_view::npos ? a : TrovaBC3(riga, '|', a + 1);
    if (b != std::string_view::npos) avvisaProseguito(riga.substr(b + 1), seguito, Trim(riga.substr(a + 1, b - a - 1)));
  };
  // A family's section of one text left open at the end of line s whose
  // next line `ri` begins with "\\", a label and more ("\\ANCHO\\x\\y\\",
  // "\\RESUMEN\\..."): no text goes on so, its closing "\\" is missing. The
  // section is closed at the line's end, and the load says so: true then.
  auto sezioneNonChiusa = [&](size_t s, std::string_view ri) {
    const std::string_view aperta = UltimoEnunciatoP(righe_[s].v);
    // A quote left open there may well be an inch mark ("1/2\""): the line
    // after it tells.
    if (!SezioneTestoAperta(aperta)) return false;
    const std::string_view sezione = Trim(aperta.substr(1, aperta.find('\\', 1) - 1));
    const size_t e = ri.size() > 2 && ri[0] == '\\' && ri[1] != '\\' ? ri.find('\\', 1) : std::string_view::npos;
    const std::string_view dopo = e == std::string_view::npos ? std::string_view() : Trim(ri.substr(1, e - 1));
    // A line of one piece ("\\ dos \\") goes on with the text as written.
    if (!SezioneDiUnTesto(sezione) || dopo.empty() || ri.find_first_not_of(" \t\\|", e + 1) == std::string_view::npos)
      return false;
    const std::string_view fam = ApreRecordBC3(righe_[s].v) ? Trim(CampoBC3(righe_[s].v, 1)) : std::string_view(famiglia);
    avvisi_.push_back(TestoMessaggio(msg::es::SezioneNonChiusa, {std::string(sezione), std::string(fam), std::string(dopo)}));
    Imposta(s, std::string(righe_[s].v) + "\\");
    return true;
  };
  for (size_t s = 0; s < n; ++s) {
    if (s > 0) tieni(s - 1);
    corrente = s;
    av.Passo();
    if (s + kAnticipoRighe < n) __builtin_prefetch(righe_[s + kAnticipoRighe].v.data());
    if (vuota(s)) continue;
    // Read before line s changes (its text may move when lines are joined).
    const std::string_view tag = Trim(righe_[s].v).substr(0, 2);
    const bool tagP = tag == "~P";
    // Most records are one line followed by the next record: the inner loop
    // below then ends at once and the tests of line s are not needed.
    size_t prossima = s + 1;
    while (prossima < n && vuota(prossima)) ++prossima;
    const bool servonoTest = prossima < n && !ApreRecordBC3(righe_[prossima].v);
    const bool scomposizioneS = servonoTest && IsRigoScomposizione(righe_[s].v);
    const bool chiaveS = servonoTest && IniziaConParolaChiave(righe_[s].v);
    if (!flagP) {
      flagP = tagP;
    } else if (ApreRecordBC3(tag)) {
      flagP = tagP;
    }
    if (ApreRecordBC3(tag)) recordP = tagP;
    // A statement of a parametric description goes on over the next line
    // only where it is left open: a quote not closed (its line end is kept,
    // a line break of the text), an operator or "," at its end (joined at
    // once below), a section or option list begun with "\" and not closed
    // (on the record's own line, its description field; a text section's
    // line ends are kept there too, wherever it stands); and the record's
    // closing "|" belongs to the line before it. Any other line is a
    // statement of its own.
    const bool descrizione = recordP;
    // A section or option list closed on its line (\DIAMETRO\1/2"\3/4"\)
    // holds its quotes as text (inch marks): it leaves nothing open.
    auto virgoletteAperte = [&] { return righe_[s].v.back() != '\\' && ContaCar(righe_[s].v, '"') % 2 == 1; };
    auto prosegue = [&](std::string_view ri) {
      if (ri.front() == '|') return true;
      std::string_view v = righe_[s].v;
      if (ApreRecordBC3(v)) {
        const size_t codice = v.find('|');
        const size_t campo = codice == std::string_view::npos ? codice : v.find('|', codice + 1);
        if (campo == std::string_view::npos || campo + 1 == v.size()) return true;
        v.remove_prefix(campo + 1);
      }
      return v.front() == '\\' && v.back() != '\\';
    };
    // The lines of a long text keep their breaks, and so do those of a
    // summary (the fourth field of a concept) where the break falls inside
    // it; elsewhere a record's lines are glued, since line ends before a
    // separator mean nothing.
    const bool tagC = tag == "~C";
    auto separatoreDi = [&](size_t i) {
      if (tag == "~T") return SeparatoreTesto(righe_[i].v);
      if (tagC) {
        const std::string_view a = righe_[s].v, b = righe_[i].v;
        if (ContaCar(a, '|') == 3 && a.back() != '|' && b.front() != '|') return std::string_view("\r\n");
      }
      return std::string_view();
    };
    bool marcata = false;
    // The last line of the file may continue a record too: a long text at
    // the end of the file keeps its last line.
    for (size_t i = s + 1; i < n; ++i) {
      if (vuota(i)) continue;
      c.Verifica();
      std::string_view ri = righe_[i].v;
      const bool sTilde = ApreRecordBC3(righe_[s].v);
      // A line that opens a record is never a continuation.
      if (ApreRecordBC3(ri)) break;
      // Keywords and analysis rows mean something only inside a parametric
      // record: every line up to the next record continues any other.
      if ((sTilde && !tagP) ||
          (sTilde && tagP && ri.front() == '\\' && righe_[s].v.back() != '\\' &&
           (SenzaEnunciato(righe_[s].v) || ApreConEnunciatoP(ri) || SezioneSeguitaP(ri)))) {
        if (tagP && sezioneNonChiusa(s, ri)) break;
        if (tagP && !ApreConEnunciatoP(ri) && !SezioneSeguitaP(ri)) avvisaProseguitoRecord(righe_[s].v, ri);
        Unisci(s, i, separatoreDi(i));
        flagP = false;
        continue;
      }
      if (descrizione && (virgoletteAperte() || (ri.front() != '|' && (SezioneTestoAperta(UltimoEnunciatoP(righe_[s].v)) ||
                                                                         TestoFinaleAperto(righe_[s].v))))) {
        if (sezioneNonChiusa(s, ri)) break;
        Unisci(s, i, "\n");
        continue;
      }
      if (IsOperatore(righe_[s].v.back()) || righe_[s].v.back() == ',') {
        Unisci(s, i, separatoreDi(i));
        continue;
      }
      if (!flagP) flagP = tagP;
      // A record's own line is never an analysis row: marking it would drop
      // the record (a summary or text may well hold "name: 25").
      if (scomposizioneS && (flagP || chiaveS) && !sTilde) {
        Imposta(s, std::string(kRigoAnalisi) + std::string(righe_[s].v));
        marcata = true;
      } else if (!marcata && chiaveS && flagP && IsRigoScomposizione(ri)) {
        break;
      }
      if (descrizione && !prosegue(ri)) break;
      if (ApreRecordBC3(Trim(ri))) break;
      if (IniziaConParolaChiave(ri) && ContaCar(ri, '(') >= ContaCar(ri, ')')) break;
      if (chiaveS && inizia(s, "~P") && Contiene(ri, ':') && (!Contiene(ri, '\\') || !Contiene(ri, '"'))) break;
      if (marcata) break;
      if (descrizione && !sTilde && righe_[s].v.front() == '\\') {
        // An option list left open on a line of its own ends at the line's
        // end where a statement follows (a row, an assignment, a price), as
        // on the record's own line: its last option is written without its
        // closing "\\". So is a row of digits ("030101:2", "12:2"), also after
        // options that read like rows ("\\MORTERO\\1:4\\1:6"): glued to the last
        // option it would be lost; as a row it is priced, or named by the error
        // of a component the file lacks.
        const std::string_view dopo = Trim(ri);
        if (EnunciatoInElencoP(dopo) || IsRigoScomposizione(dopo)) break;
        // It goes on with a line beginning with "\\", said where that line
        // reads like a parameter of its own.
        if (ri.front() == '\\' && !ApreConEnunciatoP(ri) && !SezioneSeguitaP(ri)) avvisaProseguito(righe_[s].v, ri, famiglia);
      } else if (descrizione && sTilde && tagP && ri.front() == '\\' && !ApreConEnunciatoP(ri) && !SezioneSeguitaP(ri)) {
        avvisaProseguitoRecord(righe_[s].v, ri);
      }
      Unisci(s, i, separatoreDi(i));
    }
    // The last statement of a parametric record (the next line opens a
    // record, or there is none, also once the lines it goes on over are
    // joined to it) is a row all the same.
    auto ultimoEnunciato = [&] {
      if (!servonoTest) return true;
      size_t dopo = s + 1;
      while (dopo < n && vuota(dopo)) ++dopo;
      return dopo >= n || ApreRecordBC3(righe_[dopo].v);
    };
    if (!marcata && flagP && !ApreRecordBC3(righe_[s].v) && IsRigoScomposizione(righe_[s].v) && ultimoEnunciato())
      Imposta(s, std::string(kRigoAnalisi) + std::string(righe_[s].v));
    // A row on a line of its own closed by a "\\" as an option is
    // ("MAT01:%A\\", and the record's "|" may follow) is that row.
    if (descrizione && flagP && !ApreRecordBC3(righe_[s].v) && !IniziaCon(righe_[s].v, kRigoAnalisi)) {
      std::string_view r = Trim(righe_[s].v);
      const bool chiude = !r.empty() && r.back() == '|';
      if (chiude) r = Trim(r.substr(0, r.size() - 1));
      if (r.size() > 1 && r.back() == '\\' && r.front() != '\\') {
        while (!r.empty() && r.back() == '\\') r.remove_suffix(1);
        // Rows one after another, each closed so ("MAT01:%A\\MAT02:1\\"),
        // are rows each.
        std::string righe;
        bool tutte = !r.empty();
        for (size_t a = 0; a <= r.size() && tutte;) {
          const size_t b = std::min(r.find('\\', a), r.size());
          const std::string_view pezzo = Trim(r.substr(a, b - a));
          tutte = IsRigoScomposizione(pezzo) && !Contiene(pezzo, '"');
          if (!righe.empty()) righe += "\r\n";
          righe += kRigoAnalisi;
          righe += pezzo;
          a = b + 1;
        }
        if (tutte) Imposta(s, righe + (chiude ? "|" : ""));
      }
    }
    // A line of a description that is neither a record's, nor a section or
    // option list, nor begins with a keyword, nor is a row, is a statement
    // no rule reads: it stays as written, so that the error naming it
    // quotes what the file holds.
    const std::string_view v = righe_[s].v;
    const bool ignoto = descrizione && !v.empty() && !ApreRecordBC3(v) && v.front() != '\\' && v.front() != '|' &&
                        !IniziaCon(v, kRigoAnalisi) && !IniziaConParolaChiave(v);
    if (tagP && ApreRecordBC3(v)) famiglia = std::string(Trim(CampoBC3(v, 1)));
    if (flagP && !ignoto) {
      std::string enunciati = descrizione ? DividiElencoP(v, concettoSenzaLettere) : std::string();
      if (descrizione) AvvisaCifre(enunciati.empty() ? std::string_view(v) : std::string_view(enunciati), !enunciati.empty());
      if (enunciati.empty() && descrizione) enunciati = ChiudiSezioneP(v);
      Imposta(s, enunciati.empty() ? CompattaRigaP(v) : enunciati);
    } else if (tagP && descrizione && ApreRecordBC3(v)) {
      // A record's own line that took its following lines in and ends the
      // record: its option list may hold statements all the same.
      std::string enunciati = DividiElencoP(v, concettoSenzaLettere);
      AvvisaCifre(enunciati.empty() ? std::string_view(v) : std::string_view(enunciati), !enunciati.empty());
      if (!enunciati.empty()) Imposta(s, enunciati);
    }
  }
  if (n > 0) tieni(n - 1);
  righe_.erase(righe_.begin() + static_cast<std::ptrdiff_t>(tenute), righe_.end());
  // Most lines of a large file were continuation lines: the table left is a
  // fraction of the one made for the physical lines. Moved to one of its
  // size, it gives back the pages of the other, which the tables of the
  // concepts then take (within a RiusoMemoriaGrande) instead of fresh ones.
  if (righe_.capacity() * sizeof(Riga) >= kSogliaGrande && righe_.size() < righe_.capacity() / 2)
    VettoreBC3<Riga>(righe_.begin(), righe_.end()).swap(righe_);
}

std::vector<std::string> PulisciTesto(std::string testo) {
  RigheBC3 r(std::move(testo));
  ControlloCaricamento c;
  r.Inizializza(c);
  r.PulisciFile(c);
  return r.ComeStringhe();
}

}  // namespace tarivox
