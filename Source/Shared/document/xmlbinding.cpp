#include "Shared/document/xmlbinding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/largepages.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace xmlbinding_detail {

// The tree. A document holds millions of nodes for a large price list, so a
// node is small and knows only what building and saving need:
// - a text child (Foglia) keeps its text right after its header and no tag:
//   its tag is the declared child `decl` of its parent's class;
// - an element (Elemento) keeps its class, which gives its tag (in the schema
//   an element's tag is always its class's tag), its children, the ID
//   attribute and which declared children it already has.
// Nodes never move and are never freed one by one: the document gives them
// out of large blocks and returns the blocks when it goes.
enum class TipoNodo : std::uint8_t { Foglia, Elemento };

constexpr std::int16_t kVoce = -1;  // an item of a list, not a declared child

struct Testa {
  Testa* next = nullptr;
  std::int16_t decl = kVoce;  // position among the declared children of the parent's class
  TipoNodo tipo;
  // Elemento: it lies in the room of an item written as it comes (see
  // Flusso), and so do its children.
  bool inFlusso = false;
  std::uint32_t len = 0;      // Foglia: bytes of the text
};

// The text follows the header at once: a large price list holds millions of
// short texts ("0", an ID), and every byte of the header counts.
struct Foglia : Testa {
  char* Testo() { return reinterpret_cast<char*>(this) + sizeof(Foglia); }
  const char* Testo() const { return reinterpret_cast<const char*>(this) + sizeof(Foglia); }
};

static_assert(sizeof(Foglia) == sizeof(Testa), "a text follows its header at once");

struct Elemento : Testa {
  const SchemaClass* cls = nullptr;
  Testa* first = nullptr;
  Testa* last = nullptr;
  char* id = nullptr;  // the ID attribute; nullptr while it is absent
  std::uint32_t idLen = 0;
  std::uint32_t idCap = 0;
  // Bit i set: the declared child i (i < 64) exists. Creating a child then
  // needs no walk over the ones already there.
  std::uint64_t presenti = 0;
};

// The room of the item being written as it comes: used again for each
// item, so it stays as large as the largest item and hot in the cache.
struct AreaVoce {
  struct Pezzo {
    std::unique_ptr<char[]> base;
    std::size_t size;
  };
  std::vector<Pezzo> blocchi;
  char* cur = nullptr;
  char* fine = nullptr;

  [[gnu::always_inline]] void* Alloca(std::size_t n) {
    n = (n + 7) & ~std::size_t{7};
    if (static_cast<std::size_t>(fine - cur) < n) Cresci(n);
    void* p = cur;
    cur += n;
    return p;
  }

  void Cresci(std::size_t n) {
    const std::size_t size = std::max({n, blocchi.empty() ? std::size_t{0} : blocchi.back().size, kPrimo});
    blocchi.reserve(blocchi.size() + 1);
    blocchi.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    cur = blocchi.back().base.get();
    fine = cur + size;
  }

  // Every node of the item before goes; an item that needed more than one
  // block leaves one block as large as all of them.
  void Azzera() {
    if (blocchi.size() > 1) {
      std::size_t tutto = 0;
      for (const Pezzo& b : blocchi) tutto += b.size;
      blocchi.clear();
      Cresci(tutto);
    }
    if (!blocchi.empty()) {
      cur = blocchi.front().base.get();
      fine = cur + blocchi.front().size;
    }
  }

  static constexpr std::size_t kPrimo = std::size_t{16} << 10;
};

struct Flusso;

struct DocumentState {
  DocumentState() = default;
  DocumentState(const DocumentState&) = delete;
  DocumentState& operator=(const DocumentState&) = delete;
  ~DocumentState();

  // Memory in blocks that double from 64 KiB up to 8 MiB; the large ones are
  // asked of the system directly and marked for huge pages, so that a large
  // document is not built one fresh 4 KiB page fault at a time.
  [[gnu::always_inline]] void* Alloca(std::size_t n) {
    n = (n + 7) & ~std::size_t{7};
    if (static_cast<std::size_t>(fine - cur) < n) NuovoBlocco(n);
    void* p = cur;
    cur += n;
    return p;
  }

  // Room for a node whose parent is e (for an ID, e itself).
  [[gnu::always_inline]] void* AllocaPer(const Elemento* e, std::size_t n);

  static constexpr std::size_t kPiccolo = std::size_t{64} << 10;
  static constexpr std::size_t kGrande = std::size_t{8} << 20;
  static constexpr std::size_t kGrandeDocumento = std::size_t{32} << 20;

  void NuovoBlocco(std::size_t n) {
    blocchi.reserve(blocchi.size() + 1);  // so that keeping the block cannot fail once it is had
    std::size_t size = blocchi.empty() ? kPiccolo : std::min(kGrande, blocchi.back().size * 2);
    size = std::max(size, n);
    Blocco b{nullptr, size, false};
    if (size >= kPaginaGrande) {
      size = ArrotondaPaginaGrande(size);
      if (prossimo.base && prossimo.size >= size) {
        // The block made ready beside the building.
        preparazione.wait();
        b = prossimo;
        prossimo = Blocco{};
      } else {
        b = Mappa(size);
      }
      // Only for a document already large: for a smaller one a block made
      // ready and never used would be a good share of its memory.
      if (totale + b.size >= kGrandeDocumento) Prepara(std::min(kGrande, b.size * 2));
    } else {
      b.base = static_cast<char*>(std::malloc(size));
      if (!b.base) throw std::bad_alloc();
    }
    blocchi.push_back(b);
    totale += b.size;
    cur = b.base;
    fine = b.base + b.size;
  }

  struct Blocco {
    char* base = nullptr;
    std::size_t size = 0;
    bool mappato = false;
  };

  // A block of size bytes (a multiple of a huge page) straight from the
  // system, aligned on a huge page and marked for huge pages.
  static Blocco Mappa(std::size_t size) { return Blocco{static_cast<char*>(MappaBlocco(size)), size, true}; }

  // A document that has needed one large block will most likely need the
  // next: it is asked for now, and its pages are made on another thread
  // (the system clears every fresh page, a large share of the building's
  // time), so that the building goes on meanwhile and finds it ready. When
  // any of it fails, the next block is asked for when it is needed.
  void Prepara(std::size_t size) {
    if (prossimo.base) return;
    Blocco b;
    try {
      b = Mappa(size);
      preparazione = std::async(std::launch::async, [b] { PreparaPagine(b.base, b.size); });
      prossimo = b;
    } catch (const std::exception&) {
      // Built without the block made ready: slower, not wrong.
      if (b.base) RestituisciBlocco(b.base, b.size);
    }
  }

  std::vector<Blocco> blocchi;
  Blocco prossimo;  // made ready for the next large block, or none
  std::future<void> preparazione;
  char* cur = nullptr;
  char* fine = nullptr;
  std::size_t totale = 0;

  Elemento* radice = nullptr;
  // Items of the collections whose Count or Items was asked for, in document
  // order, so that walking a long list by index stays linear. Collections
  // that are only appended to never get an entry.
  std::unordered_map<Elemento*, std::vector<Elemento*>> items;
  // Where a Windows-1252 text is turned into the UTF-8 the tree holds.
  std::string appoggio;
  // The list whose items are written as they come, if any.
  std::unique_ptr<Flusso> flusso;
  AreaVoce areaVoce;
};

inline void* DocumentState::AllocaPer(const Elemento* e, std::size_t n) {
  return e->inFlusso ? areaVoce.Alloca(n) : Alloca(n);
}

}  // namespace xmlbinding_detail

using xmlbinding_detail::DocumentState;
using xmlbinding_detail::Elemento;
using xmlbinding_detail::Foglia;
using xmlbinding_detail::kVoce;
using xmlbinding_detail::Testa;
using xmlbinding_detail::TipoNodo;

namespace {

[[noreturn]] void ErroreInterno(const std::string& testo) { throw TarivoxError(testo); }

// U+FFFE and U+FFFF in UTF-8: valid code points that XML 1.0 cannot carry.
bool NonCarattere(std::string_view s, std::size_t i) {
  return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
         (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE;
}

bool DaPulire(std::string_view s, bool utf8) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || (utf8 && NonCarattere(s, i))) return true;
  }
  return false;
}

// Values keep TAB and LF; a line break is written as LF whatever the source
// used (CR LF or a lone CR), and every other control byte below 0x20 is
// dropped, as are U+FFFE and U+FFFF from UTF-8 texts: an XML 1.0 file cannot
// carry them. Control bytes are the same in Windows-1252 and UTF-8, since no
// multi-byte UTF-8 sequence holds a byte below 0x80.
std::string Pulisci(std::string_view s, bool utf8) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\r') {
      out.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (utf8 && NonCarattere(s, i)) {
      i += 2;
    } else if (c >= 0x20 || c == '\t' || c == '\n') {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// A Windows-1252 text as the UTF-8 that the tree holds, cleaned as Pulisci
// does, in one pass; out is kept between calls and only grows. Gives the
// length written.
std::size_t Cp1252InUtf8(std::string_view s, std::string& out) {
  if (out.size() < 3 * s.size()) out.resize(3 * s.size());
  char* w = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const e = p + s.size();
  while (p != e) {
    const unsigned char c = *p++;
    if (c >= 0x20 && c < 0x80) {
      *w++ = static_cast<char>(c);
    } else if (c >= 0x80) {
      const char32_t u = Cp1252ToUnicode(c);
      if (u < 0x800) {
        *w++ = static_cast<char>(0xC0 | (u >> 6));
      } else {
        *w++ = static_cast<char>(0xE0 | (u >> 12));
        *w++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      }
      *w++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (c == '\r') {
      *w++ = '\n';
      if (p != e && *p == '\n') ++p;
    } else if (c == '\t' || c == '\n') {
      *w++ = static_cast<char>(c);
    }
  }
  return static_cast<std::size_t>(w - out.data());
}

// Only bytes from blank to "~" and DEL: nothing to convert or clean. Texts
// of eight bytes or more are tested a word at a time to the end, the last
// word overlapping where the length asks for it.
inline bool AsciiStampabile(std::string_view s) {
  const char* p = s.data();
  const char* const e = p + s.size();
#if defined(__SSE2__)
  // As signed bytes, both the control bytes and those from 80 hex on are
  // below a blank.
  for (const __m128i blank = _mm_set1_epi8(' '); e - p >= 16; p += 16)
    if (_mm_movemask_epi8(_mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), blank)) != 0)
      return false;
#endif
  // A word may say "no" for a text that has none (a borrow), never "yes"
  // for one that has one: "no" is then told byte by byte.
  auto Parola8 = [](const char* q) {
    std::uint64_t x;
    std::memcpy(&x, q, 8);
    return !(((x - 0x2020202020202020ull) | x) & 0x8080808080808080ull);
  };
  // What is left after the blocks of sixteen: less than sixteen bytes.
  const char* const resto = p;
  bool parole = true;
  if (s.size() >= 8) {
    if (e - p > 8) parole = Parola8(p);
    parole = parole && Parola8(e - 8);
  } else {
    // Numbers just written byte by byte are read back byte by byte: a
    // word read over bytes stored a moment ago waits for the stores.
    parole = false;
  }
  if (parole) return true;
  for (const char* q = resto; q != e; ++q)
    if (static_cast<unsigned char>(*q) < 0x20 || static_cast<unsigned char>(*q) >= 0x80) return false;
  return true;
}

constexpr int kBitPresenti = 64;

void Segna(Elemento* e, int i) {
  if (i < kBitPresenti) e->presenti |= std::uint64_t{1} << i;
}

Testa* TrovaDichiarato(const Elemento* e, int i) {
  if (i < kBitPresenti && !((e->presenti >> i) & 1)) return nullptr;
  for (Testa* c = e->first; c; c = c->next)
    if (c->decl == i) return c;
  return nullptr;
}

void Appendi(Elemento* e, Testa* n) {
  n->next = nullptr;
  if (e->last)
    e->last->next = n;
  else
    e->first = n;
  e->last = n;
}

// The child before c, or nullptr when c is the first.
Testa* Precedente(const Elemento* e, const Testa* c) {
  Testa* prima = nullptr;
  for (Testa* x = e->first; x && x != c; x = x->next) prima = x;
  return prima;
}

// Puts n where c stands (replace) or before it (insert).
void Collega(Elemento* e, Testa* c, Testa* n, bool sostituisci) {
  Testa* prima = Precedente(e, c);
  (prima ? prima->next : e->first) = n;
  if (sostituisci) {
    n->next = c->next;
    if (e->last == c) e->last = n;
  } else {
    n->next = c;
  }
}

void Stacca(Elemento* e, Testa* c) {
  Testa* prima = Precedente(e, c);
  (prima ? prima->next : e->first) = c->next;
  if (e->last == c) e->last = prima;
  c->next = nullptr;
}

// Millions of leaves are made for a large list: made in place, and the
// short texts most of them hold copied without a call.
// e: the element that takes the text.
[[gnu::always_inline]] inline Foglia* NuovaFoglia(DocumentState& d, const Elemento* e, int decl,
                                                  std::string_view testo) {
  auto* f = new (d.AllocaPer(e, sizeof(Foglia) + testo.size())) Foglia;
  f->next = nullptr;
  f->tipo = TipoNodo::Foglia;
  f->decl = static_cast<std::int16_t>(decl);
  f->len = static_cast<std::uint32_t>(testo.size());
  char* w = f->Testo();
  const char* r = testo.data();
  const std::size_t n = testo.size();
  // Fixed-size copies the compiler makes into moves, overlapping where the
  // length asks for it; below eight bytes (numbers mostly, just written
  // byte by byte) byte by byte.
  if (n >= 8 && n <= 16) {
    std::memcpy(w, r, 8);
    std::memcpy(w + n - 8, r + n - 8, 8);
  } else if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) w[i] = r[i];
  } else {
    std::memcpy(w, r, n);
  }
  return f;
}

// A new element for the parent `genitore` (nullptr for the root); inFlusso:
// it is an item written as it comes.
Elemento* NuovoElemento(DocumentState& d, const Elemento* genitore, const SchemaClass* cls, int decl,
                        bool inFlusso = false) {
  inFlusso = inFlusso || (genitore && genitore->inFlusso);
  auto* e = new (inFlusso ? d.areaVoce.Alloca(sizeof(Elemento)) : d.Alloca(sizeof(Elemento))) Elemento();
  e->tipo = TipoNodo::Elemento;
  e->decl = static_cast<std::int16_t>(decl);
  e->inFlusso = inFlusso;
  e->cls = cls;
  return e;
}

Foglia* TrovaOCreaFoglia(DocumentState& d, Elemento* e, int i) {
  if (Testa* c = TrovaDichiarato(e, i)) return static_cast<Foglia*>(c);
  Foglia* f = NuovaFoglia(d, e, i, {});
  Appendi(e, f);
  Segna(e, i);
  return f;
}

void ImpostaID(DocumentState& d, Elemento* e, std::string_view utf8) {
  if (!e->id || e->idCap < utf8.size()) {
    // Even an empty ID needs a place: a null pointer means "no attribute".
    e->id = static_cast<char*>(d.AllocaPer(e, std::max<std::size_t>(utf8.size(), 1)));
    e->idCap = static_cast<std::uint32_t>(utf8.size());
  }
  if (!utf8.empty()) std::memcpy(e->id, utf8.data(), utf8.size());
  e->idLen = static_cast<std::uint32_t>(utf8.size());
}

// ---------------------------------------------------------------- writing

// Eight bytes at a time: most texts are plain ASCII with nothing to escape,
// and one test on a word tells so for eight of their bytes.
constexpr std::uint64_t kUni = 0x0101010101010101ull;
inline std::uint64_t Parola(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}
// Non-zero when some byte of x is below n (n at most 128).
constexpr std::uint64_t MinoreDi(std::uint64_t x, unsigned n) { return (x - kUni * n) & ~x & (kUni * 0x80); }
// Non-zero when some byte of x is b.
constexpr std::uint64_t Contiene(std::uint64_t x, unsigned char b) { return MinoreDi(x ^ (kUni * b), 1); }

// Markup goes out through a buffer of this size. The first block handed to
// the file is small and each next one twice the one before, up to the whole
// buffer: a large document takes few calls to the file, and even a modest
// one several.
constexpr std::size_t kBufferUscita = std::size_t{1} << 20;
constexpr std::size_t kPrimoBlocco = 16 * 1024;
// Tag markup is copied as a block of this size, whatever its length: the
// buffer keeps that much room beyond what it holds.
constexpr std::size_t kPezzo = 48;

class Uscita {
 public:
  Uscita() : buf_(new char[kBufferUscita + kPezzo]) {}
  virtual ~Uscita() = default;
  Uscita(const Uscita&) = delete;
  Uscita& operator=(const Uscita&) = delete;

  void Put(const char* p, std::size_t n) {
    while (n > 0) {
      if (pos_ == kBufferUscita) Svuota();
      const std::size_t k = std::min(n, kBufferUscita - pos_);
      std::memcpy(buf_.get() + pos_, p, k);
      pos_ += k;
      p += k;
      n -= k;
      Controlla();
    }
  }
  void Put(std::string_view s) { Put(s.data(), s.size()); }
  void Put(char c) {
    if (pos_ == kBufferUscita) Svuota();
    buf_[pos_++] = c;
    Controlla();
  }
  // Room for n bytes written straight into the buffer (n at most the
  // buffer's size), or nullptr; Fatto tells where the writing ended.
  char* Riserva(std::size_t n) {
    if (n > kBufferUscita) return nullptr;
    if (kBufferUscita - pos_ < n) Svuota();
    return buf_.get() + pos_;
  }
  void Fatto(const char* fine) {
    pos_ = static_cast<std::size_t>(fine - buf_.get());
    Controlla();
  }
  void Svuota() {
    if (pos_ == 0) return;
    Scarica(std::string_view(buf_.get(), pos_));
    pos_ = 0;
    blocco_ = std::min(blocco_ * 2, kBufferUscita);
  }
  // A large block made elsewhere goes on as it is, after what the buffer
  // holds, without a copy into the buffer.
  void Blocco(std::string_view byte) {
    Svuota();
    if (!byte.empty()) Scarica(byte);
  }

 protected:
  virtual void Scarica(std::string_view byte) = 0;

 private:
  // A full block goes to the file.
  void Controlla() {
    if (pos_ >= blocco_) Svuota();
  }

  std::unique_ptr<char[]> buf_;
  std::size_t pos_ = 0;
  std::size_t blocco_ = kPrimoBlocco;
};

class UscitaFile : public Uscita {
 public:
  explicit UscitaFile(AtomicFile& f) : f_(f) {}

 private:
  void Scarica(std::string_view byte) override { f_.Write(byte); }
  AtomicFile& f_;
};

class UscitaTesto : public Uscita {
 public:
  std::string testo;

 private:
  void Scarica(std::string_view byte) override { testo.append(byte); }
};

// The items of a list written as they come, kept in a compact form until
// the document is written: the markup, about three times larger, is made
// only then, straight into the writing buffer. Each item stands whole in one
// block, as its nodes one after another, each behind a mark of one byte:
// - an element: kInizio, its class, its ID (length + 1, 0 when it has none,
//   then the bytes), its children, kFine;
// - a text: its declared place as the mark (kPosto and two bytes for a place
//   from kPrecedente on), its length, its bytes;
// - a text of 16 bytes or more that an earlier text of the same element
//   already holds (the short description is most often the long one):
//   kUguale, its place, how far back that text's bytes begin, its length;
// - a text of an item (not of an element under it) that the last item
//   before it with a text in that place held too (the date, the unit, the
//   zero prices of a list): kPrecedente and its place. That text may lie in
//   an earlier block: the blocks stay as long as the list.
// Lengths and distances take one byte a 7 bits.
// The same n bytes at a and b; short texts without a call.
inline bool Uguali(const char* a, const char* b, std::size_t n) {
  if (n >= 8 && n <= 16) return Parola(a) == Parola(b) && Parola(a + n - 8) == Parola(b + n - 8);
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

class ImmaginiVoci {
 public:
  ImmaginiVoci() = default;
  ImmaginiVoci(const ImmaginiVoci&) = delete;
  ImmaginiVoci& operator=(const ImmaginiVoci&) = delete;
  ~ImmaginiVoci() {
    for (const auto& b : blocchi_) RestituisciBlocco(b.first, b.second);
  }

  void Aggiungi(const Elemento* voce) {
    diretta_ = false;
    // Room for the item written without a text in common: at least what it takes.
    char* inizio = Spazio(Massimo(voce));
    Tappa(inizio);
    Aggiunto(inizio, static_cast<std::size_t>(Codifica(inizio, voce, true) - inizio));
  }

  // An item made straight in compact form, from its texts in the order the
  // tree would hold them (TXMLVoceCompatta). Its children are written in
  // corpo_ as they come and go into the blocks, behind the item's head, at
  // FineDiretta; the places whose text the item changes are noted until then.
  void IniziaDiretta(const SchemaClass* cls) {
    livelli_.clear();
    livelli_.emplace_back().cls = cls;
    nCorpo_ = 0;
    aggiorna_.clear();
    conIdVoce_ = false;
    diretta_ = true;
  }
  bool InDiretta() const { return diretta_; }
  void Interrompi() { diretta_ = false; }
  // The class of the element open last.
  const SchemaClass& Aperta() const { return *livelli_.back().cls; }

  void IdDiretto(std::string_view utf8) {
    if (livelli_.size() == 1) {
      idVoce_.assign(utf8);
      conIdVoce_ = true;
      return;
    }
    if (!livelli_.back().testaInSospeso) throw TarivoxError("L'ID di un elemento sotto la voce va prima dei suoi figli");
    idSospeso_.assign(utf8);
    conIdSospeso_ = true;
  }

  // A text of the item (Windows-1252) that the item before held in that
  // place as printable ASCII is written as that one, without converting or
  // cleaning it: gives true when it was so.
  bool PrecedenteDiretto(int k, std::string_view cp1252) {
    if (livelli_.size() != 1 || k >= kPrecedente) return false;
    const Testo& prima = precedenti_[k];
    if (!prima.ascii || prima.len != cp1252.size() || cp1252.empty() || !Uguali(prima.byte, cp1252.data(), prima.len))
      return false;
    Segna(livelli_.back(), k);
    char* w = RiservaCorpo(2) + nCorpo_;
    w[0] = static_cast<char>(kPrecedente);
    w[1] = static_cast<char>(k);
    nCorpo_ += 2;
    return true;
  }

  // ascii: utf8 is the Windows-1252 text as it came.
  void TestoDiretto(int k, std::string_view utf8, bool ascii) {
    ScriviTestaSospesa();
    Livello& l = livelli_.back();
    Segna(l, k);
    const auto decl = static_cast<std::size_t>(k);
    const bool voce = livelli_.size() == 1;
    const std::size_t len = utf8.size();
    char* const base = RiservaCorpo(2 * 10 + 3 + len);
    char* w = base + nCorpo_;
    if (voce && decl < kPrecedente) {
      const Testo& prima = precedenti_[decl];
      if (len > 0 && prima.byte && prima.len == len && Uguali(prima.byte, utf8.data(), len)) {
        *w++ = static_cast<char>(kPrecedente);
        *w++ = static_cast<char>(decl);
        nCorpo_ = static_cast<std::size_t>(w - base);
        return;
      }
    }
    if (len >= kMinimoUguale && decl < kUguale) {
      for (std::size_t i = 0; i < l.quanti; ++i) {
        std::size_t tl;
        const char* t = Lunghezza(base + l.testi[i], tl);
        if (tl != len || std::memcmp(t, utf8.data(), len) != 0) continue;
        const auto uguale = static_cast<std::size_t>(t - base);
        *w++ = static_cast<char>(kUguale);
        *w++ = static_cast<char>(decl);
        w = ScriviLunghezza(w, nCorpo_ - uguale);
        w = ScriviLunghezza(w, len);
        if (voce && decl < kPrecedente) aggiorna_.push_back({decl, uguale, len, ascii});
        nCorpo_ = static_cast<std::size_t>(w - base);
        return;
      }
    }
    if (decl < kPrecedente) {
      *w++ = static_cast<char>(decl);
    } else {
      *w++ = static_cast<char>(kPosto);
      const auto d = static_cast<std::uint16_t>(decl);
      std::memcpy(w, &d, 2);
      w += 2;
    }
    if (len >= kMinimoUguale && l.quanti < kTestiConfrontati) l.testi[l.quanti++] = static_cast<std::size_t>(w - base);
    w = ScriviLunghezza(w, len);
    if (voce && decl < kPrecedente) aggiorna_.push_back({decl, static_cast<std::size_t>(w - base), len, ascii});
    if (len) std::memcpy(w, utf8.data(), len);
    nCorpo_ = static_cast<std::size_t>(w + len - base);
  }

  // k: the declared place of the element in the open one, or -1 for an item
  // of the open collection.
  void ApriDiretto(int k, const SchemaClass* cls) {
    ScriviTestaSospesa();
    if (k >= 0) Segna(livelli_.back(), k);
    Livello& l = livelli_.emplace_back();
    l.cls = cls;
    l.testaInSospeso = true;
    conIdSospeso_ = false;
  }

  void ChiudiDiretto() {
    if (livelli_.size() < 2) throw TarivoxError("Nessun elemento aperto sotto la voce");
    ScriviTestaSospesa();
    *(RiservaCorpo(1) + nCorpo_++) = static_cast<char>(kFine);
    livelli_.pop_back();
  }

  void FineDiretta() {
    if (livelli_.size() != 1) throw TarivoxError("Un elemento sotto la voce non e' stato chiuso");
    const SchemaClass* cls = livelli_.front().cls;
    const std::size_t id = conIdVoce_ ? idVoce_.size() + 1 : 0;
    const std::size_t testa = 1 + sizeof cls + MisuraLunghezza(id) + (id ? id - 1 : 0);
    char* const inizio = Spazio(testa + nCorpo_ + 1);
    char* w = inizio;
    *w++ = static_cast<char>(kInizio);
    std::memcpy(w, &cls, sizeof cls);
    w = ScriviLunghezza(w + sizeof cls, id);
    if (id > 1) std::memcpy(w, idVoce_.data(), id - 1);
    w += id ? id - 1 : 0;
    if (nCorpo_) std::memcpy(w, corpo_.get(), nCorpo_);
    w[nCorpo_] = static_cast<char>(kFine);
    Tappa(inizio);
    for (const Aggiorna& a : aggiorna_) precedenti_[a.decl] = Testo{w + a.off, a.len, a.ascii};
    Aggiunto(inizio, testa + nCorpo_ + 1);
    diretta_ = false;
  }

  // The items kept so far, in order, in pieces that each hold whole items.
  const std::vector<std::string_view>& Pezzi() const { return pezzi_; }

  // Where the markup of the items can be begun apart from the items before:
  // at the first item of each piece and then every kPassoTappe bytes or so,
  // each with the texts that the items before it left in their places (see
  // kPrecedente), so that stretches of the list can be made into markup
  // each on its own.
  struct Posto {
    std::size_t decl;
    const char* byte;
    std::size_t len;
  };
  struct Inizio {
    const char* voce;
    std::size_t pezzo;          // in Pezzi()
    std::size_t primo, quanti;  // its texts in Posti()
  };
  const std::vector<Inizio>& Tappe() const { return tappe_; }
  const std::vector<Posto>& Posti() const { return posti_; }
  static constexpr std::size_t kPassoTappe = std::size_t{128} << 10;

  // One node read back.
  struct Nodo {
    enum { Inizio, Fine, Testo } tipo;
    const SchemaClass* cls;  // Inizio
    const char* byte;        // Inizio: the ID, or nullptr; Testo: the text
    std::size_t len;
    std::size_t decl;  // Testo
    // Testo: the text is the one the last item held in that place (byte
    // and len are not set).
    bool precedente;
  };
  // Reads the node at r into n; gives where the next one begins.
  static const char* Leggi(const char* r, Nodo& n) {
    const auto segno = static_cast<unsigned char>(*r);
    const char* const qui = r++;
    switch (segno) {
      case kInizio: {
        n.tipo = Nodo::Inizio;
        std::memcpy(&n.cls, r, sizeof n.cls);
        r = Lunghezza(r + sizeof n.cls, n.len);
        n.byte = n.len ? r : nullptr;
        if (n.len) --n.len;
        return r + n.len;
      }
      case kFine: n.tipo = Nodo::Fine; return r;
      case kPrecedente:
        n.tipo = Nodo::Testo;
        n.precedente = true;
        n.decl = static_cast<unsigned char>(*r);
        return r + 1;
      case kUguale: {
        n.tipo = Nodo::Testo;
        n.precedente = false;
        n.decl = static_cast<unsigned char>(*r++);
        std::size_t indietro;
        r = Lunghezza(r, indietro);
        r = Lunghezza(r, n.len);
        n.byte = qui - indietro;
        return r;
      }
      case kPosto: {
        std::uint16_t d;
        std::memcpy(&d, r, 2);
        n.decl = d;
        r += 2;
        break;
      }
      default: n.decl = segno;
    }
    n.tipo = Nodo::Testo;
    n.precedente = false;
    r = Lunghezza(r, n.len);
    n.byte = r;
    return r + n.len;
  }

 private:
  static constexpr unsigned char kInizio = 0xFF;
  static constexpr unsigned char kFine = 0xFE;
  static constexpr unsigned char kPosto = 0xFD;
  static constexpr unsigned char kUguale = 0xFC;
  static constexpr unsigned char kPrecedente = 0xFB;
  static constexpr std::size_t kMinimoUguale = 16;
  static constexpr std::size_t kTestiConfrontati = 32;
  // Places beyond these are not checked for a second text.
  static constexpr int kPostiControllati = 256;

  static const char* Lunghezza(const char* r, std::size_t& n) {
    n = 0;
    for (int s = 0;; s += 7) {
      const auto b = static_cast<unsigned char>(*r++);
      n |= std::size_t{b & 0x7Fu} << s;
      if (!(b & 0x80)) return r;
    }
  }
  static std::size_t MisuraLunghezza(std::size_t n) {
    std::size_t k = 1;
    for (; n >= 0x80; n >>= 7) ++k;
    return k;
  }
  static char* ScriviLunghezza(char* w, std::size_t n) {
    for (; n >= 0x80; n >>= 7) *w++ = static_cast<char>((n & 0x7F) | 0x80);
    *w++ = static_cast<char>(n);
    return w;
  }

  // What the element takes at most (no text in common).
  static std::size_t Massimo(const Elemento* e) {
    const std::size_t id = e->id ? e->idLen + 1 : 0;
    std::size_t n = 1 + sizeof(e->cls) + MisuraLunghezza(id) + (id ? id - 1 : 0) + 1;
    for (const Testa* c = e->first; c; c = c->next)
      n += c->tipo == TipoNodo::Elemento ? Massimo(static_cast<const Elemento*>(c)) : 3 + MisuraLunghezza(c->len) + c->len;
    return n;
  }

  char* Codifica(char* w, const Elemento* e, bool voce) {
    *w++ = static_cast<char>(kInizio);
    std::memcpy(w, &e->cls, sizeof(e->cls));
    w += sizeof(e->cls);
    w = ScriviLunghezza(w, e->id ? e->idLen + 1 : 0);
    if (e->id && e->idLen) {
      std::memcpy(w, e->id, e->idLen);
      w += e->idLen;
    }
    // The longer texts written so far for this element.
    const char* testi[kTestiConfrontati];
    std::size_t quanti = 0;
    for (const Testa* c = e->first; c; c = c->next) {
      if (c->tipo == TipoNodo::Elemento) {
        w = Codifica(w, static_cast<const Elemento*>(c), false);
        continue;
      }
      const auto* f = static_cast<const Foglia*>(c);
      const auto decl = static_cast<std::size_t>(f->decl);
      if (voce && decl < kPrecedente) {
        Testo& prima = precedenti_[decl];
        if (f->len > 0 && prima.byte && prima.len == f->len && std::memcmp(prima.byte, f->Testo(), f->len) == 0) {
          *w++ = static_cast<char>(kPrecedente);
          *w++ = static_cast<char>(decl);
          continue;
        }
        // Where the item's text will stand, for the next item.
        prima.len = f->len;
        prima.byte = nullptr;
        prima.ascii = false;
      }
      if (f->len >= kMinimoUguale && decl < kUguale) {
        const char* uguale = nullptr;
        for (std::size_t i = 0; i < quanti && !uguale; ++i) {
          std::size_t len;
          const char* t = Lunghezza(testi[i], len);
          if (len == f->len && std::memcmp(t, f->Testo(), len) == 0) uguale = t;
        }
        if (uguale) {
          char* qui = w;
          *w++ = static_cast<char>(kUguale);
          *w++ = static_cast<char>(decl);
          w = ScriviLunghezza(w, static_cast<std::size_t>(qui - uguale));
          w = ScriviLunghezza(w, f->len);
          if (voce && decl < kPrecedente) precedenti_[decl].byte = uguale;
          continue;
        }
      }
      if (decl < kPrecedente) {
        *w++ = static_cast<char>(decl);
      } else {
        *w++ = static_cast<char>(kPosto);
        const auto d = static_cast<std::uint16_t>(decl);
        std::memcpy(w, &d, 2);
        w += 2;
      }
      if (f->len >= kMinimoUguale && quanti < kTestiConfrontati) testi[quanti++] = w;
      w = ScriviLunghezza(w, f->len);
      if (voce && decl < kPrecedente) precedenti_[decl].byte = w;
      if (f->len) std::memcpy(w, f->Testo(), f->len);
      w += f->len;
    }
    *w++ = static_cast<char>(kFine);
    return w;
  }

  // The item about to stand at inizio, before its texts change precedenti_.
  void Tappa(const char* inizio) {
    const bool nuovoPezzo = pezzi_.empty() || pezzi_.back().data() + pezzi_.back().size() != inizio;
    if (!nuovoPezzo && static_cast<std::size_t>(inizio - tappe_.back().voce) < kPassoTappe) return;
    // Nothing fails once the stop is noted: the item then stands where it says.
    tappe_.reserve(tappe_.size() + 1);
    if (nuovoPezzo) pezzi_.reserve(pezzi_.size() + 1);
    const std::size_t primo = posti_.size();
    for (std::size_t d = 0; d < kPrecedente; ++d)
      if (precedenti_[d].byte) posti_.push_back({d, precedenti_[d].byte, precedenti_[d].len});
    tappe_.push_back({inizio, pezzi_.size() - (nuovoPezzo ? 0 : 1), primo, posti_.size() - primo});
  }

  // Room for n bytes in the blocks; Aggiunto tells that an item of n bytes
  // now stands at inizio.
  char* Spazio(std::size_t n) {
    if (static_cast<std::size_t>(fine_ - cur_) < n) NuovoBlocco(n);
    return cur_;
  }
  void Aggiunto(char* inizio, std::size_t n) {
    cur_ = inizio + n;
    if (!pezzi_.empty() && pezzi_.back().data() + pezzi_.back().size() == inizio)
      pezzi_.back() = std::string_view(pezzi_.back().data(), pezzi_.back().size() + n);
    else
      pezzi_.emplace_back(inizio, n);
  }

  // An element of the item made straight in compact form.
  struct Livello {
    // Made for each item: what the texts will fill is left as it is.
    Livello() {}
    const SchemaClass* cls = nullptr;
    std::uint64_t presenti[kPostiControllati / 64] = {};
    // Where the longer texts written so far for it stand in corpo_.
    std::size_t testi[kTestiConfrontati];
    std::size_t quanti = 0;
    // Its head waits for its ID.
    bool testaInSospeso = false;
  };
  struct Aggiorna {
    std::size_t decl, off, len;
    bool ascii;
  };

  static void Segna(Livello& l, int k) {
    if (k >= kPostiControllati) return;
    std::uint64_t& parola = l.presenti[static_cast<std::size_t>(k) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (k % 64);
    if (parola & bit) [[unlikely]]
      GiaScritto(l, k);
    parola |= bit;
  }
  [[noreturn, gnu::cold]] static void GiaScritto(const Livello& l, int k) {
    throw TarivoxError(std::string("Elemento \"") + l.cls->children[static_cast<std::size_t>(k)].tag +
                       "\" gia' scritto in " + l.cls->name);
  }

  // corpo_ with room for n bytes more; gives its start.
  char* RiservaCorpo(std::size_t n) {
    if (capCorpo_ - nCorpo_ < n) {
      const std::size_t cap = std::max({2 * capCorpo_, nCorpo_ + n, std::size_t{4096}});
      auto nuovo = std::make_unique_for_overwrite<char[]>(cap);
      if (nCorpo_) std::memcpy(nuovo.get(), corpo_.get(), nCorpo_);
      corpo_ = std::move(nuovo);
      capCorpo_ = cap;
    }
    return corpo_.get();
  }

  void ScriviTestaSospesa() {
    Livello& l = livelli_.back();
    if (!l.testaInSospeso) return;
    l.testaInSospeso = false;
    const std::size_t id = conIdSospeso_ ? idSospeso_.size() + 1 : 0;
    char* const base = RiservaCorpo(1 + sizeof l.cls + 10 + idSospeso_.size());
    char* w = base + nCorpo_;
    *w++ = static_cast<char>(kInizio);
    std::memcpy(w, &l.cls, sizeof l.cls);
    w = ScriviLunghezza(w + sizeof l.cls, id);
    if (id > 1) std::memcpy(w, idSospeso_.data(), id - 1);
    w += id ? id - 1 : 0;
    nCorpo_ = static_cast<std::size_t>(w - base);
    conIdSospeso_ = false;
  }

  void NuovoBlocco(std::size_t n) {
    // The first block is small, for a short list; the next ones large.
    const std::size_t size = ArrotondaPaginaGrande(std::max(n, blocchi_.empty() ? kPaginaGrande : 4 * kPaginaGrande));
    blocchi_.reserve(blocchi_.size() + 1);
    cur_ = static_cast<char*>(MappaBlocco(size));
    fine_ = cur_ + size;
    blocchi_.emplace_back(cur_, size);
  }

  // The text the last item held in each place, as it stands in the blocks.
  struct Testo {
    const char* byte = nullptr;
    std::size_t len = 0;
    // Printable ASCII: its Windows-1252 form is the same bytes.
    bool ascii = false;
  };
  Testo precedenti_[kPrecedente];
  // The item made straight in compact form.
  bool diretta_ = false;
  std::vector<Livello> livelli_;
  std::unique_ptr<char[]> corpo_;
  std::size_t capCorpo_ = 0;
  std::size_t nCorpo_ = 0;
  std::vector<Aggiorna> aggiorna_;
  std::string idVoce_, idSospeso_;
  bool conIdVoce_ = false;
  bool conIdSospeso_ = false;
  std::vector<std::pair<char*, std::size_t>> blocchi_;
  std::vector<std::string_view> pezzi_;
  std::vector<Inizio> tappe_;
  std::vector<Posto> posti_;
  char* cur_ = nullptr;
  char* fine_ = nullptr;
};

// Into a text that changes from one piece of markup to the next.
class UscitaPezzo : public Uscita {
 public:
  std::string* testo = nullptr;

 private:
  void Scarica(std::string_view byte) override { testo->append(byte); }
};

// Which bytes the markup cannot carry as they are: in a text &, < and >, in
// an attribute &, < and the double quote; in both the control bytes (TAB, LF
// and CR are fine in a text), written as character references.
struct Speciali {
  bool testo[256] = {};
  bool attributo[256] = {};
  constexpr Speciali() {
    for (int c = 0; c < 0x20; ++c) testo[c] = attributo[c] = true;
    testo['\t'] = testo['\n'] = testo['\r'] = false;
    for (unsigned char c : {'&', '<', '>'}) testo[c] = true;
    for (unsigned char c : {'&', '<', '"'}) attributo[c] = true;
  }
};
constexpr Speciali kSpeciali;
// The longest form of one byte: "&quot;".
constexpr std::size_t kMassimoPerByte = 6;

char* Entita(char* w, unsigned char c) {
  switch (c) {
    case '&': std::memcpy(w, "&amp;", 5); return w + 5;
    case '<': std::memcpy(w, "&lt;", 4); return w + 4;
    case '>': std::memcpy(w, "&gt;", 4); return w + 4;
    case '"': std::memcpy(w, "&quot;", 6); return w + 6;
    default:
      w[0] = '&';
      w[1] = '#';
      w[2] = static_cast<char>('0' + c / 10);
      w[3] = static_cast<char>('0' + c % 10);
      w[4] = ';';
      return w + 5;
  }
}

// Writes s escaped at w, which has room for kMassimoPerByte bytes per byte
// of s; gives the end.
char* EscapeIn(char* w, const char* s, std::size_t n, const bool* speciale, bool testo) {
  const char* const e = s + n;
#if defined(__SSE2__)
  {
    // Sixteen bytes at a time: a control byte (at most 1F hex, unsigned),
    // "&", "<", or ">" in a text, the double quote in an attribute.
    const __m128i controllo = _mm_set1_epi8(0x1F);
    const __m128i e1 = _mm_set1_epi8('&');
    const __m128i e2 = _mm_set1_epi8('<');
    const __m128i e3 = _mm_set1_epi8(testo ? '>' : '"');
    while (e - s >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i dubbi = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, controllo), v), _mm_cmpeq_epi8(v, e1)),
          _mm_or_si128(_mm_cmpeq_epi8(v, e2), _mm_cmpeq_epi8(v, e3)));
      if (_mm_movemask_epi8(dubbi) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
        w += 16;
        s += 16;
        continue;
      }
      for (const char* f = s + 16; s != f; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (speciale[c])
          w = Entita(w, c);
        else
          *w++ = static_cast<char>(c);
      }
    }
  }
#endif
  while (e - s >= 8) {
    const std::uint64_t x = Parola(s);
    const std::uint64_t dubbi = MinoreDi(x, 0x20) | Contiene(x, '&') | Contiene(x, '<') |
                                (testo ? Contiene(x, '>') : Contiene(x, '"'));
    if (!dubbi) {
      std::memcpy(w, s, 8);
      w += 8;
      s += 8;
      continue;
    }
    for (const char* f = s + 8; s != f; ++s) {
      const auto c = static_cast<unsigned char>(*s);
      if (speciale[c])
        w = Entita(w, c);
      else
        *w++ = static_cast<char>(c);
    }
  }
  for (; s != e; ++s) {
    const auto c = static_cast<unsigned char>(*s);
    if (speciale[c])
      w = Entita(w, c);
    else
      *w++ = static_cast<char>(c);
  }
  return w;
}

void ScriviEscape(Uscita& o, const char* s, std::size_t n, const bool* speciale, bool testo) {
  // In pieces that fit the buffer even when every byte must be escaped.
  constexpr std::size_t kTratto = kBufferUscita / kMassimoPerByte;
  while (n > 0) {
    const std::size_t k = std::min(n, kTratto);
    char* w = o.Riserva(k * kMassimoPerByte);
    o.Fatto(EscapeIn(w, s, k, speciale, testo));
    s += k;
    n -= k;
  }
}

// A piece of tag markup ("<Tag>", "</Tag>", "<Tag/>"), copied as one block.
struct Pezzo {
  char b[kPezzo] = {};
  std::size_t n = 0;
  std::string lungo;  // when the markup does not fit the block
  explicit Pezzo(const std::string& s) {
    n = s.size();
    if (n <= kPezzo)
      std::memcpy(b, s.data(), n);
    else
      lungo = s;
  }
  char* Copia(char* w) const {
    if (n <= kPezzo)
      std::memcpy(w, b, kPezzo);
    else
      std::memcpy(w, lungo.data(), n);
    return w + n;
  }
};

// Writes elements as markup. The tags of a class (its own and those of its
// text children) are turned into ready markup once per class, not per
// element.
class Serializzatore {
 public:
  // In parallel, the long lists of the tree and the items of a list written
  // as it comes are turned into markup on other threads, a stretch of items
  // each, while this one writes the stretches out in their order.
  explicit Serializzatore(Uscita& o, bool parallelo = false) : o_(o), parallelo_(parallelo) {}

  // The list whose items written so far are kept by `voci`, ahead of the
  // item it holds (see ScriviVociSubito).
  void ConFlusso(const Elemento* lista, const ImmaginiVoci* voci) {
    listaFlusso_ = lista;
    vociFlusso_ = voci;
  }

  void Scrivi(const Elemento* e) {
    const Marcature& m = Di(e->cls);
    o_.Put(m.apri);
    if (e->id) {
      o_.Put(" ID=\"");
      ScriviEscape(o_, e->id, e->idLen, kSpeciali.attributo, false);
      o_.Put('"');
    }
    const bool scritte = e == listaFlusso_ && !vociFlusso_->Pezzi().empty();
    if (!e->first && !scritte) {
      o_.Put("/>");
      return;
    }
    o_.Put('>');
    if (scritte) ScriviVociTenute();
    if (parallelo_ && Lungo(e))
      ScriviInParallelo(e);
    else
      ScriviFigli(m, e->first, nullptr);
    o_.Put(m.chiudi);
  }

 private:
  struct Marcature {
    std::string apri, chiudi;  // "<Tag" and "</Tag>"
    struct Figlio {
      Pezzo apri, chiudi, vuoto;  // "<Tag>", "</Tag>", "<Tag/>"
    };
    std::vector<Figlio> figli;  // by declared position
  };

  // The children of an element of m's class from c up to fine (excluded).
  void ScriviFigli(const Marcature& m, const Testa* c, const Testa* fine) {
    for (; c != fine; c = c->next) {
      if (c->tipo == TipoNodo::Elemento) {
        Scrivi(static_cast<const Elemento*>(c));
        continue;
      }
      const auto* f = static_cast<const Foglia*>(c);
      ScriviTesto(m.figli[static_cast<std::size_t>(f->decl)], f->Testo(), f->len);
    }
  }

  // A text child.
  [[gnu::always_inline]] void ScriviTesto(const Marcature::Figlio& t, const char* testo, std::size_t len) {
    // The whole text child at once, straight into the buffer, when it fits.
    const std::size_t massimo = t.apri.n + t.chiudi.n + kPezzo + kMassimoPerByte * len;
    if (char* w = o_.Riserva(massimo)) {
      if (len == 0) {
        w = t.vuoto.Copia(w);
      } else {
        w = t.apri.Copia(w);
        w = EscapeIn(w, testo, len, kSpeciali.testo, true);
        w = t.chiudi.Copia(w);
      }
      o_.Fatto(w);
    } else {
      ScriviPezzo(t.apri);
      ScriviEscape(o_, testo, len, kSpeciali.testo, true);
      ScriviPezzo(t.chiudi);
    }
  }

  // An element kept by ImmaginiVoci, from its start; gives where it ends.
  // The markup is what Scrivi gives for the element it was made from.
  // voce: the element is an item of the list, not one under an item.
  const char* ScriviImmagine(const char* r, bool voce = true) {
    ImmaginiVoci::Nodo n{};
    r = ImmaginiVoci::Leggi(r, n);
    const Marcature& m = Di(n.cls);
    o_.Put(m.apri);
    if (n.byte) {
      o_.Put(" ID=\"");
      ScriviEscape(o_, n.byte, n.len, kSpeciali.attributo, false);
      o_.Put('"');
    }
    const char* dopo = ImmaginiVoci::Leggi(r, n);
    if (n.tipo == ImmaginiVoci::Nodo::Fine) {
      o_.Put("/>");
      return dopo;
    }
    o_.Put('>');
    for (;;) {
      if (n.tipo == ImmaginiVoci::Nodo::Fine) break;
      if (n.tipo == ImmaginiVoci::Nodo::Inizio) {
        r = ScriviImmagine(r, false);
      } else {
        if (voce && n.decl < std::size(precedenti_)) {
          TestoPrecedente& prima = precedenti_[n.decl];
          if (n.precedente) {
            n.byte = prima.byte;
            n.len = prima.len;
          } else {
            prima = {n.byte, n.len};
          }
        }
        ScriviTesto(m.figli[n.decl], n.byte, n.len);
        r = dopo;
      }
      dopo = ImmaginiVoci::Leggi(r, n);
    }
    o_.Put(m.chiudi);
    return dopo;
  }

  // Items in a stretch handed to another thread, and how many an element
  // needs at least for its children to be split so.
  static constexpr std::size_t kPerTratto = 512;
  // Below it the threads' buffers would weigh on a small document's memory
  // more than they save of its time.
  static constexpr std::size_t kMinimoParallelo = 32 * kPerTratto;

  // Likewise for the items kept compact, in stops (ImmaginiVoci::Tappe).
  static constexpr std::size_t kMinimeTappe = 8;

  static bool Lungo(const Elemento* e) {
    std::size_t n = 0;
    for (const Testa* c = e->first; c && n < kMinimoParallelo; c = c->next) ++n;
    return n >= kMinimoParallelo;
  }

  // The children of e, in stretches of kPerTratto.
  void ScriviInParallelo(const Elemento* e) {
    // The stretches, as the first child of each and the one after its last.
    std::vector<std::pair<const Testa*, const Testa*>> tratti;
    for (const Testa* c = e->first; c;) {
      const Testa* inizio = c;
      for (std::size_t n = 0; c && n < kPerTratto; ++n) c = c->next;
      tratti.emplace_back(inizio, c);
    }
    const SchemaClass* cls = e->cls;
    ScriviTratti(tratti.size(), [&](Serializzatore& s, std::size_t j) {
      s.ScriviFigli(s.Di(cls), tratti[j].first, tratti[j].second);
    });
  }

  // The items kept by ImmaginiVoci, in their order: in parallel, a stretch
  // from each stop to the next each.
  void ScriviVociTenute() {
    const auto& pezzi = vociFlusso_->Pezzi();
    const auto& tappe = vociFlusso_->Tappe();
    auto Tratto = [&](Serializzatore& s, std::size_t j) {
      const ImmaginiVoci::Inizio& t = tappe[j];
      const std::string_view pezzo = pezzi[t.pezzo];
      const char* const fine = j + 1 < tappe.size() && tappe[j + 1].pezzo == t.pezzo ? tappe[j + 1].voce
                                                                                       : pezzo.data() + pezzo.size();
      s.DaTappa(t);
      for (const char* r = t.voce; r != fine;) r = s.ScriviImmagine(r);
    };
    if (parallelo_ && tappe.size() >= kMinimeTappe) {
      ScriviTratti(tappe.size(), Tratto);
    } else {
      for (std::size_t j = 0; j < tappe.size(); ++j) Tratto(*this, j);
    }
  }

  // What the items before the stop t left in each place.
  void DaTappa(const ImmaginiVoci::Inizio& t) {
    for (TestoPrecedente& p : precedenti_) p = {};
    const ImmaginiVoci::Posto* posti = vociFlusso_->Posti().data() + t.primo;
    for (std::size_t i = 0; i < t.quanti; ++i) precedenti_[posti[i].decl] = {posti[i].byte, posti[i].len};
  }

  // n stretches of markup, fai(s, j) writing the j-th through the
  // serializer s: made on other threads, each by a serializer of its own,
  // while this one writes them out in their order.
  template <class Fai>
  void ScriviTratti(std::size_t n, const Fai& fai) {
    const unsigned core = std::max(2u, std::min(std::thread::hardware_concurrency(), 5u));
    const std::size_t lavoranti = std::min<std::size_t>(core - 1, n);
    // At most this many stretches made and not yet written: the markup
    // held in memory stays small whatever the size of the list.
    const std::size_t finestra = 4 * lavoranti;

    struct Stato {
      std::mutex m;
      std::condition_variable pronto, spazio;
      std::vector<std::string> testi;
      std::vector<char> fatti;
      std::vector<std::string> liberi;  // written texts, kept for their room
      std::size_t prossimo = 0, scritti = 0;
      bool ferma = false;
      std::exception_ptr errore;
    } st;
    st.testi.resize(n);
    st.fatti.assign(n, 0);

    // Whatever fails on a thread, its own set-up included (memory may run
    // out there too), ends the save with that error on this one.
    auto lavora = [&] {
      try {
        UscitaPezzo uscita;
        Serializzatore s(uscita);
        s.ConFlusso(listaFlusso_, vociFlusso_);
        for (;;) {
          std::size_t j;
          std::string testo;
          {
            std::unique_lock<std::mutex> l(st.m);
            st.spazio.wait(l, [&] { return st.ferma || st.prossimo >= n || st.prossimo < st.scritti + finestra; });
            if (st.ferma || st.prossimo >= n) return;
            j = st.prossimo++;
            if (!st.liberi.empty()) {
              testo = std::move(st.liberi.back());
              st.liberi.pop_back();
            }
          }
          testo.clear();
          uscita.testo = &testo;
          fai(s, j);
          uscita.Svuota();
          std::lock_guard<std::mutex> l(st.m);
          st.testi[j] = std::move(testo);
          st.fatti[j] = 1;
          // The writer waits only for the stretch after those it wrote.
          if (j == st.scritti) st.pronto.notify_one();
        }
      } catch (...) {
        std::lock_guard<std::mutex> l(st.m);
        if (!st.errore) st.errore = std::current_exception();
        st.ferma = true;
        st.pronto.notify_all();
        st.spazio.notify_all();
      }
    };

    // Whatever way this ends, the threads are stopped and waited for before
    // the state they share goes.
    std::vector<std::thread> fili;
    struct Chiusura {
      Stato& st;
      std::vector<std::thread>& fili;
      ~Chiusura() {
        {
          std::lock_guard<std::mutex> l(st.m);
          st.ferma = true;
        }
        st.spazio.notify_all();
        for (std::thread& t : fili) t.join();
      }
    } chiusura{st, fili};
    try {
      for (std::size_t i = 0; i < lavoranti; ++i) fili.emplace_back(lavora);
    } catch (const std::system_error&) {
      // No thread to be had: the threads that started do the work.
    }
    if (fili.empty()) {
      for (std::size_t j = 0; j < n; ++j) fai(*this, j);
      return;
    }

    o_.Svuota();
    for (std::size_t i = 0; i < n; ++i) {
      std::string testo;
      {
        std::unique_lock<std::mutex> l(st.m);
        st.pronto.wait(l, [&] { return st.fatti[i] || st.errore; });
        if (!st.fatti[i]) std::rethrow_exception(st.errore);
        testo = std::move(st.testi[i]);
      }
      o_.Blocco(testo);
      {
        std::lock_guard<std::mutex> l(st.m);
        st.liberi.push_back(std::move(testo));
        st.scritti = i + 1;
      }
      // One stretch written makes room for one more: one thread is woken
      // for it, not every thread that waits.
      st.spazio.notify_one();
    }
  }

  void ScriviPezzo(const Pezzo& p) {
    char* w = o_.Riserva(p.n + kPezzo);
    if (w)
      o_.Fatto(p.Copia(w));
    else
      o_.Put(p.n <= kPezzo ? std::string_view(p.b, p.n) : std::string_view(p.lungo));
  }

  const Marcature& Di(const SchemaClass* cls) {
    if (cls == ultimaClasse_) return *ultime_;
    auto [it, nuovo] = cache_.try_emplace(cls);
    Marcature& m = it->second;
    if (nuovo) {
      m.apri = std::string("<") + cls->tag;
      m.chiudi = std::string("</") + cls->tag + ">";
      m.figli.reserve(cls->children.size());
      for (const SchemaChild& c : cls->children)
        m.figli.push_back({Pezzo(std::string("<") + c.tag + ">"), Pezzo(std::string("</") + c.tag + ">"),
                           Pezzo(std::string("<") + c.tag + "/>")});
    }
    ultimaClasse_ = cls;
    ultime_ = &m;
    return m;
  }

  Uscita& o_;
  const bool parallelo_;
  // The text the last item kept by ImmaginiVoci held in each place.
  struct TestoPrecedente {
    const char* byte = nullptr;
    std::size_t len = 0;
  };
  TestoPrecedente precedenti_[256];
  const Elemento* listaFlusso_ = nullptr;
  const ImmaginiVoci* vociFlusso_ = nullptr;
  std::unordered_map<const SchemaClass*, Marcature> cache_;
  const SchemaClass* ultimaClasse_ = nullptr;
  const Marcature* ultime_ = nullptr;
};

std::string Indice(int i) { return std::to_string(i); }

}  // namespace

namespace xmlbinding_detail {

// A list whose items are written as they come: the one item being filled
// stays in the tree, as the list's only child, in the room of areaVoce;
// those before it are kept in compact form.
struct Flusso {
  explicit Flusso(Elemento* l) : lista(l) {}
  Elemento* const lista;
  ImmaginiVoci voci;

  // The item being filled is kept in compact form, and its room is free for
  // the next.
  void Chiudi(DocumentState& d) {
    if (!lista->first) return;
    voci.Aggiungi(static_cast<const Elemento*>(lista->first));
    lista->first = lista->last = nullptr;
    d.areaVoce.Azzera();
    // Lists kept for Count and Items may be lists of that item.
    d.items.clear();
  }

  // A serializer of the document writes the items before as markup.
  void Prepara(Serializzatore& s) { s.ConFlusso(lista, &voci); }
};

DocumentState::~DocumentState() {
  if (prossimo.base) {
    preparazione.wait();
    RestituisciBlocco(prossimo.base, prossimo.size);
  }
  for (const Blocco& b : blocchi) {
    if (b.mappato)
      RestituisciBlocco(b.base, b.size);
    else
      std::free(b.base);
  }
}

}  // namespace xmlbinding_detail

using xmlbinding_detail::Flusso;

int SchemaClass::ChildIndex(std::string_view t) const {
  for (std::size_t i = 0; i < children.size(); ++i)
    if (t == children[i].tag) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- TXMLNode

TXMLNode::TXMLNode(const TXMLNode& n, const SchemaClass& expected) : TXMLNode(n) {
  if (node_ && cls_ != &expected)
    ErroreInterno(std::string("L'elemento ") + cls_->name + " non e' un " + expected.name);
}

const SchemaClass& TXMLNode::Class() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  return *cls_;
}

std::string TXMLNode::Tag() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  return node_->cls->tag;
}

namespace {

[[gnu::always_inline]] inline const SchemaChild& Dichiarato(const SchemaClass& cls, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cls.children.size())
    ErroreInterno(std::string("Elemento non previsto in ") + cls.name);
  return cls.children[static_cast<std::size_t>(index)];
}

int IndiceDichiarato(const SchemaClass& cls, std::string_view tag) {
  int i = cls.ChildIndex(tag);
  if (i < 0) ErroreInterno("Elemento \"" + std::string(tag) + "\" non previsto in " + cls.name);
  return i;
}

}  // namespace

std::string TXMLNode::TextUtf8At(int index) const {
  const SchemaChild& c = Dichiarato(Class(), index);
  if (c.kind == ChildKind::Attribute) {
    if (!node_->id) ImpostaID(*doc_, node_, {});
    return std::string(node_->id, node_->idLen);
  }
  if (c.kind != ChildKind::Text) ErroreInterno(std::string("\"") + c.tag + "\" non e' un testo in " + cls_->name);
  const Foglia* f = TrovaOCreaFoglia(*doc_, node_, index);
  return std::string(f->Testo(), f->len);
}

std::string TXMLNode::TextAt(int index) const { return Utf8ToCp1252(TextUtf8At(index)); }

namespace {

// Stores a value already checked and cleaned into the declared child c
// (position index) of e.
void Memorizza(DocumentState& d, Elemento* e, const SchemaClass& cls, const SchemaChild& c, int index,
               std::string_view utf8) {
  if (c.kind == ChildKind::Attribute) {
    ImpostaID(d, e, utf8);
    return;
  }
  if (c.kind != ChildKind::Text) ErroreInterno(std::string("\"") + c.tag + "\" non e' un testo in " + cls.name);
  if (Testa* t = TrovaDichiarato(e, index)) {
    auto* f = static_cast<Foglia*>(t);
    if (utf8.size() <= f->len) {
      // The new text fits where the old one was.
      if (!utf8.empty()) std::memmove(f->Testo(), utf8.data(), utf8.size());
      f->len = static_cast<std::uint32_t>(utf8.size());
    } else {
      Collega(e, f, NuovaFoglia(d, e, index, utf8), true);
    }
    return;
  }
  Appendi(e, NuovaFoglia(d, e, index, utf8));
  Segna(e, index);
}

}  // namespace

void TXMLNode::SetTextAt(int index, std::string_view cp1252) const {
  const SchemaChild& c = Dichiarato(Class(), index);
  // Printable ASCII, what most texts are, is the same in UTF-8 and needs no
  // cleaning: stored as it comes.
  if (AsciiStampabile(cp1252)) {
    // A text child not there yet, the common case of an element being
    // filled: the new child goes at the end.
    if (c.kind == ChildKind::Text && index < kBitPresenti && !((node_->presenti >> index) & 1)) {
      Appendi(node_, NuovaFoglia(*doc_, node_, index, cp1252));
      Segna(node_, index);
      return;
    }
    Memorizza(*doc_, node_, *cls_, c, index, cp1252);
    return;
  }
  // Any Windows-1252 text converts to well-formed UTF-8: no check needed.
  std::string& appoggio = doc_->appoggio;
  const std::size_t n = Cp1252InUtf8(cp1252, appoggio);
  Memorizza(*doc_, node_, *cls_, c, index, std::string_view(appoggio.data(), n));
}

void TXMLNode::SetTextUtf8At(int index, std::string_view utf8) const {
  if (!IsValidUtf8(utf8))
    ErroreInterno(std::string("Testo non valido per l'elemento \"") + Dichiarato(Class(), index).tag +
                  "\": non e' UTF-8");
  if (DaPulire(utf8, true))
    StoreAt(index, Pulisci(utf8, true));
  else
    StoreAt(index, utf8);
}

void TXMLNode::StoreAt(int index, std::string_view utf8) const {
  Memorizza(*doc_, node_, *cls_, Dichiarato(Class(), index), index, utf8);
}

TXMLNode TXMLNode::ElementAt(int index) const {
  const SchemaChild& c = Dichiarato(Class(), index);
  switch (c.kind) {
    case ChildKind::Element: {
      auto* e = static_cast<Elemento*>(TrovaDichiarato(node_, index));
      if (!e) {
        e = NuovoElemento(*doc_, node_, c.cls, index);
        Appendi(node_, e);
        Segna(node_, index);
      }
      return TXMLNode(doc_, e, c.cls);
    }
    case ChildKind::HostedList:
      // The list works on this element's own children: nothing is created.
      return TXMLNode(doc_, node_, c.cls);
    default:
      ErroreInterno(std::string("\"") + c.tag + "\" non e' un elemento in " + cls_->name);
  }
}

std::string TXMLNode::Text(std::string_view tag) const { return TextAt(IndiceDichiarato(Class(), tag)); }
void TXMLNode::SetText(std::string_view tag, std::string_view v) const { SetTextAt(IndiceDichiarato(Class(), tag), v); }
std::string TXMLNode::TextUtf8(std::string_view tag) const { return TextUtf8At(IndiceDichiarato(Class(), tag)); }
void TXMLNode::SetTextUtf8(std::string_view tag, std::string_view v) const {
  SetTextUtf8At(IndiceDichiarato(Class(), tag), v);
}
TXMLNode TXMLNode::Child(std::string_view tag) const { return ElementAt(IndiceDichiarato(Class(), tag)); }

std::string TXMLNode::Xml() const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  UscitaTesto o;
  Serializzatore s(o);
  if (doc_->flusso) doc_->flusso->Prepara(s);
  s.Scrivi(node_);
  o.Svuota();
  return std::move(o.testo);
}

void TXMLNode::SaveToFile(const std::string& path) const {
  if (!node_) ErroreInterno("Elemento del documento non valido");
  AtomicFile f(path);
  f.Open();
  // The markup streams straight from the tree to the temporary file: no copy
  // of the whole markup is ever held in memory. A failed write throws at
  // once, and the temporary goes with f.
  UscitaFile o(f);
  Serializzatore s(o, true);
  if (doc_->flusso) doc_->flusso->Prepara(s);
  s.Scrivi(node_);
  o.Svuota();
  f.Commit();
}

TXMLNode NewBoundDocument(const SchemaClass& root) {
  if (root.kind != ClassKind::Node) ErroreInterno(std::string(root.name) + " non puo' essere la radice di un documento");
  auto doc = std::make_shared<DocumentState>();
  doc->radice = NuovoElemento(*doc, nullptr, &root, kVoce);
  return TXMLNode(doc, doc->radice, &root);
}

std::size_t MemoriaDocumento(const TXMLNode& n) { return n.doc_ ? n.doc_->totale : 0; }

// ---------------------------------------------------------------- TXMLNodeCollection

TXMLNodeCollection::TXMLNodeCollection(const TXMLNode& n) : TXMLNode(n) {
  if (node_ && cls_->kind == ClassKind::Node)
    ErroreInterno(std::string("L'elemento ") + cls_->name + " non e' un elenco");
}

TXMLNodeCollection::TXMLNodeCollection(const TXMLNode& n, const SchemaClass& expected) : TXMLNode(n, expected) {}

namespace {

// An item of the list: an element of the list's item class that no class
// declares as a child of its own.
bool EVoce(const Testa* n, const SchemaClass& lista) {
  return n->tipo == TipoNodo::Elemento && n->decl == kVoce && static_cast<const Elemento*>(n)->cls == lista.itemClass;
}

// The items of a list written as they come are kept compact: none can be
// reached.
void RichiediVoci(const DocumentState& d, const Elemento* el) {
  if (d.flusso && d.flusso->lista == el)
    ErroreInterno(std::string("Le voci dell'elenco ") + el->cls->name + " sono gia' scritte");
}

// Items of an ordinary collection, built once and kept up to date by Add and
// Insert; any removal drops every kept list.
std::vector<Elemento*>& Voci(DocumentState& d, Elemento* el, const SchemaClass& lista) {
  auto [it, nuovo] = d.items.try_emplace(el);
  if (nuovo)
    for (Testa* c = el->first; c; c = c->next)
      if (EVoce(c, lista)) it->second.push_back(static_cast<Elemento*>(c));
  return it->second;
}

}  // namespace

int TXMLNodeCollection::Count() const {
  const SchemaClass& cls = Class();
  RichiediVoci(*doc_, node_);
  if (cls.kind == ClassKind::HostedList) {
    int n = 0;
    for (const Testa* c = node_->first; c; c = c->next)
      if (EVoce(c, cls)) ++n;
    return n;
  }
  return static_cast<int>(Voci(*doc_, node_, cls).size());
}

TXMLNode TXMLNodeCollection::ItemNode(int index) const {
  const SchemaClass& cls = Class();
  RichiediVoci(*doc_, node_);
  if (cls.kind == ClassKind::HostedList) {
    int n = 0;
    if (index >= 0)
      for (Testa* c = node_->first; c; c = c->next)
        if (EVoce(c, cls) && n++ == index) return TXMLNode(doc_, static_cast<Elemento*>(c), cls.itemClass);
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  }
  auto& v = Voci(*doc_, node_, cls);
  if (index < 0 || static_cast<std::size_t>(index) >= v.size())
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  return TXMLNode(doc_, v[static_cast<std::size_t>(index)], cls.itemClass);
}

TXMLNode TXMLNodeCollection::AddNode() const {
  const SchemaClass& cls = Class();
  if (doc_->flusso && doc_->flusso->lista == node_) {
    doc_->flusso->voci.Interrompi();
    doc_->flusso->Chiudi(*doc_);
    Elemento* n = NuovoElemento(*doc_, node_, cls.itemClass, kVoce, true);
    Appendi(node_, n);
    return TXMLNode(doc_, n, cls.itemClass);
  }
  Elemento* n = NuovoElemento(*doc_, node_, cls.itemClass, kVoce);
  Appendi(node_, n);
  if (cls.kind == ClassKind::Collection) {
    auto it = doc_->items.find(node_);
    if (it != doc_->items.end()) it->second.push_back(n);
  }
  return TXMLNode(doc_, n, cls.itemClass);
}

TXMLNode TXMLNodeCollection::InsertNode(int index) const {
  const SchemaClass& cls = Class();
  RichiediVoci(*doc_, node_);
  if (cls.kind == ClassKind::HostedList) {
    // The index counts every child element of the host, as the host's own
    // child list does.
    int n = 0;
    Testa* prima = nullptr;
    for (Testa* c = node_->first; c; c = c->next) {
      if (n++ == index) {
        prima = c;
        break;
      }
    }
    if (index < 0 || (!prima && index != n)) ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
    if (!prima) return AddNode();
    Elemento* nuovo = NuovoElemento(*doc_, node_, cls.itemClass, kVoce);
    Collega(node_, prima, nuovo, false);
    return TXMLNode(doc_, nuovo, cls.itemClass);
  }
  auto& v = Voci(*doc_, node_, cls);
  if (index < 0 || static_cast<std::size_t>(index) > v.size())
    ErroreInterno("Indice di elenco fuori dai limiti (" + Indice(index) + ")");
  if (static_cast<std::size_t>(index) == v.size()) return AddNode();
  Elemento* nuovo = NuovoElemento(*doc_, node_, cls.itemClass, kVoce);
  Collega(node_, v[static_cast<std::size_t>(index)], nuovo, false);
  v.insert(v.begin() + index, nuovo);
  return TXMLNode(doc_, nuovo, cls.itemClass);
}

void TXMLNodeCollection::Delete(int index) const {
  TXMLNode item = ItemNode(index);
  Stacca(node_, item.node_);
  doc_->items.clear();
}

void TXMLNodeCollection::Remove(const TXMLNode& item) const {
  const SchemaClass& cls = Class();
  RichiediVoci(*doc_, node_);
  if (!item.node_ || item.doc_ != doc_ || !EVoce(item.node_, cls)) return;
  for (Testa* c = node_->first; c; c = c->next) {
    if (c != item.node_) continue;
    Stacca(node_, c);
    doc_->items.clear();
    return;
  }
}

void TXMLNodeCollection::Clear() const {
  const SchemaClass& cls = Class();
  RichiediVoci(*doc_, node_);
  Testa* ultimo = nullptr;
  for (Testa* c = node_->first; c;) {
    Testa* dopo = c->next;
    if (EVoce(c, cls)) {
      (ultimo ? ultimo->next : node_->first) = dopo;
      c->next = nullptr;
    } else {
      ultimo = c;
    }
    c = dopo;
  }
  node_->last = ultimo;
  doc_->items.clear();
}

void TXMLNodeCollection::ScriviVociSubito() const {
  const SchemaClass& cls = Class();
  if (doc_->flusso && doc_->flusso->lista == node_) return;
  if (cls.kind != ClassKind::Collection || node_->inFlusso)
    ErroreInterno(std::string("Le voci di ") + cls.name + " non possono essere scritte man mano");
  if (doc_->flusso) ErroreInterno("Un solo elenco del documento puo' essere scritto man mano");
  if (node_->first) ErroreInterno(std::string("L'elenco ") + cls.name + " ha gia' delle voci");
  doc_->flusso = std::make_unique<Flusso>(node_);
}

// ---------------------------------------------------------------- TXMLVoceAlbero

void TXMLVoceAlbero::FuoriLivello() const {
  ErroreInterno(aperti_ ? "Troppi elementi aperti sotto la voce" : "Nessun elemento aperto sotto la voce");
}

// ---------------------------------------------------------------- TXMLVoceCompatta

TXMLVoceCompatta::TXMLVoceCompatta(const TXMLNodeCollection& lista) : doc_(lista.doc_) {
  if (!lista.node_ || !doc_->flusso || doc_->flusso->lista != lista.node_)
    ErroreInterno("L'elenco non e' scritto man mano");
}

namespace {

// The open item of a list written as it comes; throws when there is none.
inline ImmaginiVoci& VociAperte(DocumentState& d) {
  ImmaginiVoci& v = d.flusso->voci;
  if (!v.InDiretta()) [[unlikely]]
    ErroreInterno("Nessuna voce iniziata");
  return v;
}

// Any failure drops the open item.
template <class F>
void OInterrompi(ImmaginiVoci& v, F&& f) {
  try {
    f();
  } catch (...) {
    v.Interrompi();
    throw;
  }
}

}  // namespace

void TXMLVoceCompatta::Inizia() const {
  Flusso& f = *doc_->flusso;
  f.Chiudi(*doc_);
  f.voci.IniziaDiretta(f.lista->cls->itemClass);
}

void TXMLVoceCompatta::Testo(int k, std::string_view cp1252) const {
  ImmaginiVoci& v = VociAperte(*doc_);
  const SchemaClass& cls = v.Aperta();
  const SchemaChild* c = nullptr;
  if (cls.kind == ClassKind::Node && k >= 0 && static_cast<std::size_t>(k) < cls.children.size()) [[likely]]
    c = &cls.children[static_cast<std::size_t>(k)];
  OInterrompi(v, [&] {
    if (!c) ErroreInterno(std::string("Testo non previsto in ") + cls.name);
    if (c->kind == ChildKind::Text && v.PrecedenteDiretto(k, cp1252)) return;
    std::string_view utf8 = cp1252;
    const bool ascii = AsciiStampabile(cp1252);
    if (!ascii) utf8 = std::string_view(doc_->appoggio.data(), Cp1252InUtf8(cp1252, doc_->appoggio));
    if (c->kind == ChildKind::Text) [[likely]]
      v.TestoDiretto(k, utf8, ascii);
    else if (c->kind == ChildKind::Attribute)
      v.IdDiretto(utf8);
    else
      ErroreInterno(std::string("\"") + c->tag + "\" non e' un testo in " + cls.name);
  });
}

void TXMLVoceCompatta::Apri(int k) const {
  ImmaginiVoci& v = VociAperte(*doc_);
  OInterrompi(v, [&] {
    const SchemaClass& cls = v.Aperta();
    if (cls.kind != ClassKind::Node) ErroreInterno(std::string(cls.name) + " non ha elementi figli");
    const SchemaChild& c = Dichiarato(cls, k);
    if (c.kind != ChildKind::Element) ErroreInterno(std::string("\"") + c.tag + "\" non e' un elemento in " + cls.name);
    v.ApriDiretto(k, c.cls);
  });
}

void TXMLVoceCompatta::ApriVoce() const {
  ImmaginiVoci& v = VociAperte(*doc_);
  OInterrompi(v, [&] {
    const SchemaClass& cls = v.Aperta();
    if (cls.kind != ClassKind::Collection) ErroreInterno(std::string(cls.name) + " non e' un elenco");
    v.ApriDiretto(-1, cls.itemClass);
  });
}

void TXMLVoceCompatta::Chiudi() const {
  ImmaginiVoci& v = VociAperte(*doc_);
  OInterrompi(v, [&] { v.ChiudiDiretto(); });
}

void TXMLVoceCompatta::Fine() const {
  ImmaginiVoci& v = VociAperte(*doc_);
  OInterrompi(v, [&] { v.FineDiretta(); });
}

}  // namespace tarivox
