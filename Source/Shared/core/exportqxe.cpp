#include "Shared/core/exportqxe.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/realexml.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

constexpr const char* kSenzaRidotta = "senza_ridotta";
constexpr const char* kScriviSubVoce = "scrivi_sub_voce";

// "Not blank": something is left once blanks and control characters are
// taken off both ends.
bool NonVuoto(const std::string& s) { return !TrimTesto(s).empty(); }

// Trims in place what TrimTesto trims (blanks and control characters at both
// ends), without copying the text.
[[gnu::noinline]] void SpuntaDavvero(std::string& s) {
  std::size_t b = s.size();
  while (b > 0 && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  s.resize(b);
  std::size_t a = 0;
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  if (a > 0) s.erase(0, a);
}

inline void Spunta(std::string& s) {
  // Most values have nothing to trim.
  if (!s.empty() && (static_cast<unsigned char>(s.front()) <= ' ' || static_cast<unsigned char>(s.back()) <= ' '))
    SpuntaDavvero(s);
}

// The field separator, and what a "|" inside a value becomes: the broken
// bar, Windows-1252 byte A6.
constexpr char kSeparatore = '|';
constexpr char kBarraInterrotta = '\xA6';

// The bytes a value cannot carry as they are.
constexpr auto kDaCambiare = [] {
  std::array<bool, 256> t{};
  t['\r'] = t['\n'] = t[static_cast<unsigned char>(kSeparatore)] = true;
  return t;
}();

// Whether a word holds a CR, an LF or a "|" (a zero byte in the word xored
// with each: exact as a yes or no).
inline bool Sporco(std::uint64_t x) {
  constexpr std::uint64_t kUni = 0x0101010101010101ull;
  constexpr std::uint64_t kAlti = kUni * 0x80;
  auto zeri = [](std::uint64_t v) { return (v - kUni) & ~v & kAlti; };
  constexpr std::uint64_t kBarre = kUni * static_cast<unsigned char>(kSeparatore);
  return (zeri(x ^ (kUni * '\r')) | zeri(x ^ (kUni * '\n')) | zeri(x ^ kBarre)) != 0;
}

// Copies the n bytes of a value from s to d; true when none is a byte that a
// value cannot carry as it is (see Rammenda). Each byte is tested as it is read,
// in blocks of sixteen (the last one overlapping the one before) or, for a
// short value, two overlapping words: no library call, and nothing read
// back from the buffer just written (a load spanning fresh stores of other
// sizes waits for them).
[[gnu::always_inline]] inline bool CopiaPulita(char* d, const char* s, std::size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), barra = _mm_set1_epi8(kSeparatore);
    __m128i dubbi = _mm_setzero_si128();
    auto blocco = [&](std::size_t i) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), x);
      dubbi = _mm_or_si128(dubbi, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                                               _mm_cmpeq_epi8(x, barra)));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) blocco(i);
    if (i < n) blocco(n - 16);
    return _mm_movemask_epi8(dubbi) == 0;
  }
#endif
  if (n >= 8) {
    bool pulito = true;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t a;
      std::memcpy(&a, s + i, 8);
      std::memcpy(d + i, &a, 8);
      pulito = pulito && !Sporco(a);
    }
    if (i < n) {
      std::uint64_t b;
      std::memcpy(&b, s + n - 8, 8);
      std::memcpy(d + n - 8, &b, 8);
      pulito = pulito && !Sporco(b);
    }
    return pulito;
  }
  if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
    return !Sporco(a | static_cast<std::uint64_t>(b) << 32);
  }
  if (n == 0) return true;
  // One to three bytes: the first, the middle and the last cover them all.
  const auto a = static_cast<unsigned char>(s[0]), b = static_cast<unsigned char>(s[n / 2]),
             c = static_cast<unsigned char>(s[n - 1]);
  d[0] = static_cast<char>(a);
  d[n / 2] = static_cast<char>(b);
  d[n - 1] = static_cast<char>(c);
  return !(kDaCambiare[a] | kDaCambiare[b] | kDaCambiare[c]);
}

// The items of a list as they stand in its line: a "|" inside one is a
// broken bar, so that the line keeps one field per item.
std::vector<std::string> VociDellaRiga(const std::vector<std::string>& lista) {
  std::vector<std::string> voci = lista;
  for (std::string& v : voci) std::replace(v.begin(), v.end(), kSeparatore, kBarraInterrotta);
  return voci;
}

}  // namespace

TExportQXE::TExportQXE(ProprietarioExport* owner) : TExportSuper(owner) {}

TExportQXE::~TExportQXE() = default;

std::string TExportQXE::FileRisultato() const {
  std::string cartella = PathRisultato;
  if (!cartella.empty() && cartella.back() != '/') cartella += '/';
  return cartella + NomeRisultato + ".qxe";
}

bool TExportQXE::ConfermaSovrascrittura() { return ControllaUscita(".qxe"); }

std::int32_t TExportQXE::AggiungiSuperCapitolo(const std::string& Descrizione) {
  ListaSuperCapitoli.push_back(FormConv ? FormConv->PulisciTesto(Descrizione) : Descrizione);
  return static_cast<std::int32_t>(ListaSuperCapitoli.size());
}

std::int32_t TExportQXE::AggiungiCapitolo(const std::string& Descrizione) {
  ListaCapitoli.push_back(FormConv ? FormConv->PulisciTesto(Descrizione) : Descrizione);
  return static_cast<std::int32_t>(ListaCapitoli.size());
}

char* TExportQXE::Allarga(char* w, std::size_t n) {
  const auto usati = static_cast<std::size_t>(w - buffer_.data());
  buffer_.resize(std::max({buffer_.size() * 2, usati + n, kBlocco + 4096}));
  return buffer_.data() + usati;
}

void TExportQXE::Svuota() {
  if (pos_ == 0) return;
  try {
    file_->Write(std::string_view(buffer_.data(), pos_));
  } catch (const TarivoxError& e) {
    // The temporary is already gone; the target keeps what it held.
    file_.reset();
    pos_ = 0;
    throw TarivoxError("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.\r\n" + e.Messaggio());
  }
  pos_ = 0;
}

void TExportQXE::NonAperto() const {
  throw TarivoxError("Il file \"" + FileRisultato() + "\" non e' aperto per la scrittura");
}

namespace {

// A value never breaks the line structure: a CR LF pair, a lone CR or a
// lone LF becomes one blank, and a "|" the broken bar, so that every line
// keeps its number of fields (the reader splits at every "|") and every
// reference to a list item points to its own item. The value is copied whole
// and mended in place only when it needs it, which few do: the value's
// bytes from inizio to fine are mended, and the new end returned.
[[gnu::noinline]] char* Rammenda(char* const inizio, char* const fine) {
  char* w = inizio;
  for (char* p = inizio; p != fine; ++p) {
    if (*p == '\r' && p + 1 != fine && p[1] == '\n') ++p;
    *w++ = (*p == '\r' || *p == '\n') ? ' ' : (*p == kSeparatore ? kBarraInterrotta : *p);
  }
  return w;
}

[[gnu::noinline]] char* InteroLungo(char* w, long long n) {
  if (n < 10 || n > 999999) return std::to_chars(w, w + 24, n).ptr;
  // IDs and counts, most of them below a million: the digits two by two,
  // from the last, at the place their count gives.
  static constexpr char kCoppie[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto u = static_cast<std::uint32_t>(n);
  const int cifre = u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : u < 100000 ? 5 : 6;
  char* const fine = w + cifre;
  char* q = fine;
  while (u >= 100) {
    q -= 2;
    std::memcpy(q, kCoppie + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10)
    std::memcpy(q - 2, kCoppie + 2 * u, 2);
  else
    q[-1] = static_cast<char>('0' + u);
  return fine;
}

}  // namespace

// Lines built in place: Riga checks that the file is open and, given a tag,
// begins the line; Inizia puts "@" and the tag, Campo a text value (mended as
// Rammenda says), Intero and Reale a number, Sep the field separator "|",
// ACapo the CR LF; Fine ends the line and Chiudi hands the lines to pos_,
// and a full block goes to the file. The write position and the end of the
// buffer are locals, kept in registers: a position kept in pos_ would be read
// back after every byte stored (a byte store may change any member, as far
// as the compiler knows).
class TExportQXE::Riga {
 public:
  [[gnu::always_inline]] explicit Riga(TExportQXE& e) : e_(e) {
    if (!e.file_ || !e.file_->IsOpen()) e.NonAperto();
    w_ = e.buffer_.data() + e.pos_;
    fine_ = e.buffer_.data() + e.buffer_.size();
  }
  [[gnu::always_inline]] Riga(TExportQXE& e, std::string_view tag) : Riga(e) { Inizia(tag); }
  [[gnu::always_inline]] Riga& Inizia(std::string_view tag) {
    Spazio(1 + tag.size());
    *w_++ = '@';
    for (char c : tag) *w_++ = c;
    return *this;
  }
  [[gnu::always_inline]] Riga& Campo(std::string_view valore) {
    Spazio(valore.size());
    w_ = CopiaPulita(w_, valore.data(), valore.size()) ? w_ + valore.size()
                                                        : Rammenda(w_, w_ + valore.size());
    return *this;
  }
  [[gnu::always_inline]] Riga& Intero(long long n) {
    Spazio(24);
    // Flags and small IDs, most of the numbers written: one digit.
    if (static_cast<unsigned long long>(n) < 10)
      *w_++ = static_cast<char>('0' + n);
    else
      w_ = InteroLungo(w_, n);
    return *this;
  }
  [[gnu::always_inline]] Riga& Reale(double x) {
    Spazio(kSpazioRealeXML);
    // Zero, most of the prices but the first, without a call.
    if (x == 0)
      *w_++ = '0';
    else
      w_ = ScriviRealeXML(x, w_);
    return *this;
  }
  [[gnu::always_inline]] Riga& Sep() {
    Spazio(1);
    *w_++ = kSeparatore;
    return *this;
  }
  [[gnu::always_inline]] Riga& ACapo() {
    Spazio(2);
    w_[0] = '\r';
    w_[1] = '\n';
    w_ += 2;
    return *this;
  }
  [[gnu::always_inline]] void Chiudi() {
    e_.pos_ = static_cast<std::size_t>(w_ - e_.buffer_.data());
    if (e_.pos_ >= kBlocco) e_.Svuota();
  }
  [[gnu::always_inline]] void Fine() {
    ACapo();
    Chiudi();
  }

 private:
  [[gnu::always_inline]] void Spazio(std::size_t n) {
    if (static_cast<std::size_t>(fine_ - w_) >= n) return;
    w_ = e_.Allarga(w_, n);
    fine_ = e_.buffer_.data() + e_.buffer_.size();
  }

  TExportQXE& e_;
  char* w_;
  char* fine_;
};

void TExportQXE::ScriviRiga(std::string_view tag, std::string_view valore) { Riga(*this, tag).Campo(valore).Fine(); }

void TExportQXE::NumeroRiga(std::string_view tag, long long n) { Riga(*this, tag).Intero(n).Fine(); }

void TExportQXE::ScriviLista(std::string_view tag, const std::vector<std::string>& voci) {
  Riga riga(*this, tag);
  for (std::size_t i = 0; i < voci.size(); ++i) {
    if (i > 0) riga.Sep();
    riga.Campo(voci[i]);
  }
  riga.Fine();
}

void TExportQXE::ScriviIntestazione() {
  if (!file_ || !file_->IsOpen()) NonAperto();
  constexpr std::string_view kIntestazione = "QXE (Calcora EXCHANGE) - by Kavro\r\n2.00\r\nANSI\r\n";
  char* w = buffer_.data() + pos_;
  if (buffer_.size() - pos_ < kIntestazione.size()) w = Allarga(w, kIntestazione.size());
  std::memcpy(w, kIntestazione.data(), kIntestazione.size());
  pos_ += kIntestazione.size();
}

bool TExportQXE::ApriDocumento(std::int16_t, FlagsRicalcolo) {
  if (!ConfermaSovrascrittura()) return false;
  try {
    completato_ = false;
    ContaVoci = 0;
    pos_ = 0;
    file_ = std::make_unique<AtomicFile>(FileRisultato());
    file_->Open();
    ScriviIntestazione();
    ListaSuperCapitoli.clear();
    ListaCapitoli.clear();
    AzzeraRecord(0);
    AzzeraRecord(1);
    AzzeraRecord(2);
    AzzeraRecord(3);
    return true;
  } catch (const TarivoxError& e) {
    file_.reset();
    MostraErrore(TarivoxError(e.Messaggio()));
    return false;
  }
}

bool TExportQXE::SalvaDocumento() {
  if (completato_) return true;
  // The file is put in place by ScriviDatiGenerali; without it nothing was
  // saved, and the user must be told so rather than left with no file and no
  // word.
  MostraAvviso("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.", Didascalia::Errore,
               mb::ICONERROR);
  return false;
}

std::int32_t TExportQXE::ScriviVoceEP(const TRecEP&) {
  ++ContaVoci;
  TRecEP& r = RecEP;
  // The item's lines are built one after the other and reach pos_ together.
  Riga riga(*this);
  Spunta(r.Tariffa);
  if (!r.Tariffa.empty()) riga.Inizia("V").Campo(r.Tariffa).ACapo();
  Spunta(r.Gruppo);
  if (!r.Gruppo.empty()) riga.Inizia("G").Campo(r.Gruppo).ACapo();
  Spunta(r.SubVoce);
  if (!r.SubVoce.empty()) {
    if (r.SubVoce == kScriviSubVoce) r.SubVoce.clear();
    riga.Inizia("S").Campo(r.SubVoce).ACapo();
  }
  Spunta(r.Articolo);
  if (!r.Articolo.empty()) riga.Inizia("A").Campo(r.Articolo).ACapo();
  Spunta(r.DesRidotta);
  Spunta(r.DesEstesa);
  if (r.DesRidotta != kSenzaRidotta && (!r.DesRidotta.empty() || !r.DesEstesa.empty())) {
    const std::string& breve = r.DesRidotta.empty() ? r.DesEstesa : r.DesRidotta;
    riga.Inizia("R").Campo(FormConv ? FormConv->PulisciDesRidotta(breve, copia_) : breve).ACapo();
  }
  if (!r.DesEstesa.empty())
    riga.Inizia("D").Campo(FormConv ? FormConv->PulisciTesto(r.DesEstesa, copia_) : r.DesEstesa).ACapo();
  riga.Inizia("U").Campo(r.UnMisura).ACapo();
  riga.Inizia("P").Reale(r.Prezzo1).Sep().Reale(r.Prezzo2).Sep().Reale(r.Prezzo3).Sep().Reale(r.Prezzo4).Sep();
  riga.Reale(r.Prezzo5).ACapo();
  riga.Inizia("I").Intero(ContaVoci).ACapo();
  if (r.FlagBit12) riga.Inizia("F").Campo("1").ACapo();
  if (r.IDSpCap > 0) riga.Inizia("H").Intero(r.IDSpCap).ACapo();
  if (r.IDCap > 0) riga.Inizia("J").Intero(r.IDCap).ACapo();
  if (r.IDSbCap > 0) riga.Inizia("K").Intero(r.IDSbCap).ACapo();
  if (r.Analisi) riga.Inizia("N").Campo("1").ACapo();
  if (r.IsCapitolo) {
    riga.Inizia("O").Campo("1").ACapo();
    r.IsCapitolo = false;
  }
  if (r.Data != 0) riga.Inizia("Y").Campo(DataXML(r.Data)).ACapo();
  Spunta(r.DesBreve);
  if (!r.DesBreve.empty())
    riga.Inizia("0B").Campo(FormConv ? FormConv->PulisciTesto(r.DesBreve, copia_) : r.DesBreve).ACapo();
  Spunta(r.Campo0U);
  if (!r.Campo0U.empty()) riga.Inizia("0U").Campo(r.Campo0U).ACapo();
  riga.Chiudi();
  return ContaVoci;
}

void TExportQXE::ScriviDatiGeneraliAnalisi() {
  const TRecDGAN& g = RecDGAN;
  if (RecAN.IDAnalisi == 0 && g.Spese == "0" && g.Utili == "0" && g.Oneri == 0 && !NonVuoto(g.CnfQT)) return;
  Riga riga(*this, "0L");
  riga.Intero(RecAN.IDAnalisi);
  riga.Sep();
  riga.Campo(g.Spese);
  riga.Sep();
  riga.Campo(g.Utili);
  riga.Sep();
  riga.Intero(g.Oneri);
  riga.Sep();
  riga.Campo(g.CnfQT);
  riga.Fine();
}

void TExportQXE::ScriviRigoAnalisi() {
  const TRecAN& a = RecAN;
  const std::string& descrizione = FormConv ? FormConv->PulisciTesto(a.Descrizione, copia_) : a.Descrizione;
  Riga riga(*this, "L");
  riga.Intero(a.IDVoce);
  riga.Sep();
  riga.Intero(a.Tipo);
  riga.Sep();
  riga.Intero(a.IDEP);
  riga.Sep();
  riga.Campo(descrizione);
  riga.Sep();
  riga.Campo(a.Misura);
  riga.Sep();
  riga.Campo(a.Qt);
  riga.Sep();
  riga.Campo(a.Prezzo);
  riga.Sep();
  // The five flags are digits side by side, with no separator between them.
  riga.Intero(a.FieldCTL ? 1 : 0);
  riga.Intero(a.Flag1);
  riga.Intero(a.Flag2);
  riga.Intero(a.Flag3);
  riga.Intero(a.Flag4);
  riga.Fine();
}

void TExportQXE::ScriviDatiGenerali() {
  // The file is complete once the general data are in it; a second call has
  // nothing left to write.
  if (completato_) return;
  TRecDG& d = RecDG;
  if (NonVuoto(d.Comune)) ScriviRiga("a", d.Comune);
  if (NonVuoto(d.Provincia)) ScriviRiga("b", d.Provincia);
  if (NonVuoto(d.Committente)) ScriviRiga("c", d.Committente);
  if (NonVuoto(d.Oggetto)) ScriviRiga("d", d.Oggetto);
  if (NonVuoto(d.CampoE)) ScriviRiga("e", d.CampoE);
  if (NonVuoto(d.Impresa)) ScriviRiga("f", d.Impresa);
  d.ElencoG.clear();
  d.ElencoH.clear();
  d.ElencoJ.clear();
  d.ElencoL.clear();
  const std::vector<std::string> superCapitoli = VociDellaRiga(ListaSuperCapitoli);
  const std::vector<std::string> capitoli = VociDellaRiga(ListaCapitoli);
  d.SuperCapitoli = UnisciListaAncheVuota(superCapitoli, "|");
  d.Capitoli = UnisciListaAncheVuota(capitoli, "|");
  if (NonVuoto(d.SuperCapitoli)) ScriviLista("i", superCapitoli);
  if (NonVuoto(d.Capitoli)) ScriviLista("k", capitoli);
  Riga riga(*this, "m");
  riga.Intero(d.ParametroM1);
  riga.Sep();
  riga.Intero(d.ParametroM2);
  riga.Sep();
  riga.Reale(d.ParametroM3);
  riga.Fine();
  if (d.PercPrezzi != 0) Riga(*this, "n").Reale(d.PercPrezzi).Fine();
  const std::pair<const char*, const std::string*> finali[] = {
      {"9a", &d.PartiUguali}, {"9b", &d.Lunghezza}, {"9c", &d.Larghezza}, {"9d", &d.HPeso},
      {"9e", &d.Campo9e},     {"9f", &d.Campo9f},   {"9g", &d.Campo9g},   {"9h", &d.Campo9h},
      {"9i", &d.Campo9i},     {"9j", &d.Campo9j},   {"9k", &d.Valuta},    {"9l", &d.Campo9l},
  };
  for (const auto& [tag, valore] : finali)
    if (NonVuoto(*valore)) ScriviRiga(tag, *valore);

  if (!file_ || !file_->IsOpen()) NonAperto();
  Svuota();
  try {
    file_->Commit();
  } catch (const TarivoxError& e) {
    file_.reset();
    throw TarivoxError("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.\r\n" + e.Messaggio());
  }
  file_.reset();
  completato_ = true;
}

void TExportQXE::ScriviVoceComputo() {
  const TRecVC& v = RecVC;
  const TRigoMis& m = v.RigoMis;
  if (v.IDSpCat > 0) NumeroRiga("W", v.IDSpCat);
  if (v.IDCat > 0) NumeroRiga("B", v.IDCat);
  if (v.IDSbCat > 0) NumeroRiga("E", v.IDSbCat);
  Riga riga(*this, "M");
  riga.Campo(m.Descrizione);
  riga.Sep();
  riga.Campo(m.PartiUguali);
  riga.Sep();
  riga.Campo(m.Lunghezza);
  riga.Sep();
  riga.Campo(m.Larghezza);
  riga.Sep();
  riga.Campo(m.HPeso);
  riga.Sep();
  // Tipo, FlagVC and three flags as digits side by side.
  riga.Intero(m.Tipo);
  riga.Intero(m.FlagVC);
  riga.Intero(m.Flag1);
  riga.Intero(m.Flag2);
  riga.Intero(m.Flag3);
  riga.Sep();
  riga.Reale(m.Quantita);
  riga.Fine();
  if (v.Quantita != 0) Riga(*this, "Q").Reale(v.Quantita).Fine();
  if (v.DataMis != 0) ScriviRiga("T", DataXML(v.DataMis));
  if (v.ID != 0) NumeroRiga("0I", v.ID);
}

void TExportQXE::AnnullaDocumento() {
  AzzeraRecord(0);
  AzzeraRecord(1);
  AzzeraRecord(2);
  AzzeraRecord(3);
  ContaVoci = 0;
  pos_ = 0;
  if (file_) {
    file_->Abort();  // the temporary goes; the target was never touched
    file_.reset();
  } else if (completato_) {
    // The cancelled conversion had already completed its file: it goes too,
    // so that a cancel never leaves a document behind.
    std::remove(FileRisultato().c_str());
    completato_ = false;
  }
}

void TExportQXE::ChiudiDocumento() {
  try {
    ContaVoci = 0;
    pos_ = 0;
    if (file_) {
      // Closed before the general data: the document is incomplete and the
      // target keeps what it held.
      file_->Abort();
      file_.reset();
    }
    if (FormConv) {
      try {
        FormConv->ChiudiFileTesto();
      } catch (...) {
        // A source file that was never opened cannot be closed; that is not an error here.
      }
    }
    ListaSuperCapitoli.clear();
    ListaCapitoli.clear();
  } catch (const std::exception& e) {
    MostraErrore(e);
  }
}

}  // namespace tarivox
