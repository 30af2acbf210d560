// Cleaning of a FIEBDC-3 (".bc3") database before its records are split:
// code page, comments and blank lines, continuation lines, the marking of the
// decomposition lines of parametric descriptions.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ES/bc3memoria.h"

namespace tarivox {

// Progress and stop flag of a load. The flag may be set from another thread;
// every long loop tests it before each element and ends the load with
// OperazioneAnnullata.
struct ControlloCaricamento {
  const std::atomic<bool>* interrompi = nullptr;
  // Step name, elements done, elements in the step.
  std::function<void(std::string_view fase, size_t fatto, size_t totale)> progresso;

  bool Interrotto() const { return interrompi && interrompi->load(std::memory_order_relaxed); }
  // Throws OperazioneAnnullata when the stop flag is set.
  void Verifica() const;
};

// Reports progress in steps of a share of a step's element count (a share
// that rounds to 0 reports nothing) and tests the stop flag at every element.
class Avanzamento {
 public:
  Avanzamento(const ControlloCaricamento& c, std::string_view fase, size_t totale, double quota);
  // Before each element.
  void Passo() {
    if (c_.interrompi) c_.Verifica();
    if (++fatto_ == prossimo_) Segnala();
  }
  // After work of `n` elements' worth done in one piece (a sort, an index).
  void Salta(size_t n) {
    if (c_.interrompi) c_.Verifica();
    fatto_ += n;
    if (prossimo_ == 0) return;
    c_.progresso(fase_, fatto_, totale_);
    while (prossimo_ <= fatto_) prossimo_ += passo_;
  }

 private:
  void Segnala();
  const ControlloCaricamento& c_;
  std::string_view fase_;
  size_t totale_, passo_, fatto_ = 0, prossimo_ = 0;
};

// Whether two codes are the same with letter case aside (ASCII letters).
bool UgualeIgnorandoMaiuscole(std::string_view a, std::string_view b);
// Whether s begins with p, letter case aside.
bool IniziaIgnorandoMaiuscole(std::string_view s, std::string_view p);
// Whether a percentage's mask covers a row: its code as written or its
// concept's code (which the row may write in another letter case) begins
// with the mask as written where `esatta` (some row's does), else letter
// case aside, either code alike ("mo%" for rows of "MO1", also a row
// written "X1" for its synonym MO1; "MO%" beside concepts "MO1" and "mo1"
// covers "MO1" alone).
inline bool CopreMaschera(std::string_view scritto, std::string_view concetto, std::string_view maschera, bool esatta) {
  if (esatta) return scritto.substr(0, maschera.size()) == maschera || concetto.substr(0, maschera.size()) == maschera;
  return IniziaIgnorandoMaiuscole(scritto, maschera) || IniziaIgnorandoMaiuscole(concetto, maschera);
}

// The code page a database is written in.
enum class CodificaBC3 { Ansi, Oem, Utf8 };

// Real files from current programs declare "ANSI" but are UTF-8, and old ones
// declare nothing and are in the DOS page, so the bytes decide first. A
// byte-order mark says UTF-8. Otherwise a text is UTF-8 when it holds
// well-formed multi-byte sequences and its bytes that are not UTF-8 are no
// more than those, read from the start and given up as soon as those bytes
// are clearly the majority (more than the sequences, and kSpuriResaUtf8 of
// them): a text in a code page seldom holds a sequence, and is told after a
// few of its letters. Any other text is in its declared code page.
inline constexpr size_t kSpuriResaUtf8 = 8;
CodificaBC3 RilevaCodifica(std::string_view testo);
// The declaration alone: field 5 of the first "~V" record, wherever it
// stands, any case, blanks around. "ANSI" or a name of Windows-1252 ("1252",
// "CP1252", "WINDOWS-1252", "WINDOWS1252", "WIN1252") for Windows-1252, and
// so is "UTF-8" or "UTF8" (what a text that declares UTF-8 and is not holds
// comes from a Windows program); anything else, or no "~V" record at all, the
// DOS page. `ignota`, when given, receives the value (trimmed) when it is none
// of those names, nor a name of the DOS page ("850", "437", "CP850", "CP437",
// "IBM850", "IBM437") nor empty, and is emptied otherwise; `utf8` the value
// when it names UTF-8.
CodificaBC3 CodificaDichiarata(std::string_view testo, std::string* ignota = nullptr, std::string* utf8 = nullptr);
// The text in Windows-1252. A UTF-8 text's bytes that are not UTF-8 are each
// read in its declared code page.
std::string ConvertiInAnsi(std::string_view testo, CodificaBC3 codifica);
// How a text was read, for the load to say what the bytes did not say alone.
struct LetturaCodifica {
  CodificaBC3 codifica = CodificaBC3::Oem;
  // The bytes that are not UTF-8: in a UTF-8 text, each read in the declared
  // code page `dichiarata`, how many, and where the first stands in the
  // result; in a text read in its declared page, how many the whole text
  // holds.
  size_t spuri = 0;
  size_t primoSpurio = 0;
  CodificaBC3 dichiarata = CodificaBC3::Oem;
  // A text read in its declared page that holds well-formed UTF-8 sequences
  // all the same (each read as the characters of its bytes): how many, and
  // where the first stands in the result.
  size_t sequenze = 0;
  size_t primaSequenza = 0;
  // The declared value, as written, when it names UTF-8 and the text was
  // read in Windows-1252 because its bytes are not UTF-8; empty otherwise.
  std::string utf8;
  // The declared value, as written (cut when long), when the text was read
  // in the DOS page because the value names no code page the format knows;
  // empty otherwise: a UTF-8 text is told by its bytes, and one of ASCII
  // alone reads alike in any page.
  std::string ignota;
};
// The whole text of a database converted to Windows-1252 where it lies, in
// one pass, with the result of RilevaCodifica and ConvertiInAnsi: ASCII runs
// are crossed a word at a time and UTF-8 sequences decoded as they are met;
// when the bytes prove the text is not UTF-8, what was converted is restored
// and the text read in its declared code page. The result is a view into
// the same bytes (never longer: no Windows-1252 character is longer than its
// UTF-8 form); `lettura`, when given, receives how the text was read.
std::string_view ConvertiInPosto(char* testo, size_t n, LetturaCodifica* lettura = nullptr);

// Blanks, TABs and control bytes off both ends.
inline std::string_view Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}
// The first c in s from `da` on, or npos. Fields and codes are short: their
// first bytes are looked at in place, and only a longer text goes to the
// library's search (a call costs more than a short field).
inline size_t TrovaBC3(std::string_view s, char c, size_t da = 0) {
  const size_t n = s.size();
  const size_t breve = da + 16 < n ? da + 16 : n;
  for (size_t i = da; i < breve; ++i)
    if (s[i] == c) return i;
  if (breve >= n) return std::string_view::npos;
  const void* p = std::memchr(s.data() + breve, c, n - breve);
  return p ? static_cast<size_t>(static_cast<const char*>(p) - s.data()) : std::string_view::npos;
}
inline bool ContieneBC3(std::string_view s, char c) { return TrovaBC3(s, c) != std::string_view::npos; }
// A line that opens a record: "~" and the letter of its tag. A "~" followed
// by anything else is a character of a text.
inline bool ApreRecordBC3(std::string_view riga) {
  return riga.size() >= 2 && riga[0] == '~' && ((riga[1] >= 'A' && riga[1] <= 'Z') || (riga[1] >= 'a' && riga[1] <= 'z'));
}
// Field k of a record ("|"-separated, field 0 the tag). A field counts only
// when a separator follows it, as the format requires of every field that
// holds something.
std::string_view CampoBC3(std::string_view riga, size_t k);
// The children of a "~D" (or "~Y") record: its third field where the file
// gives one (code, factor, yield and percentage codes: four sub-fields a
// child), otherwise its second (three a child); a third field of blanks and
// "\" alone gives none. `passo` is set to that count. The record's last
// field need not be closed.
std::string_view FigliScomposizione(std::string_view record, size_t& passo);
// A record as a message names it: its tag and code as the file writes them
// ("~C|P2"), or its first 40 bytes where no second "|" follows.
std::string_view TagECodiceBC3(std::string_view record);
// Sub-field k of a field ("\"-separated); the closing separator is optional.
std::string_view SottoCampoBC3(std::string_view campo, size_t k);
// The pieces of a line that begins with "\\" (a parameter or a section), each
// trimmed, from one "\\" to the next: a line ending with "\\" gives an empty
// last piece, a doubled "\\" an empty one between.
std::vector<std::string_view> PezziDopoBarra(std::string_view riga);

// The comment rule of parametric descriptions: the line cut before its "#"
// unless the "#" belongs to a code or stands inside quotes or fields.
// `seguente` is the line that follows, or null for the last line.
std::string_view TogliCommento(std::string_view riga, const std::string_view* seguente);
bool IsParolaChiave(std::string_view s);
// "COMENTARIO", "RESUMEN", "TEXTO" and their letters: the sections of a
// parametric description that hold one text (the others hold pieces).
bool SezioneDiUnTesto(std::string_view rotulo);
// Any section label of a parametric description, "COMENTARIO" to "COMERCIAL"
// and their letters, whatever the case.
bool SezioneDescrizione(std::string_view rotulo);
// The same, by a label's whole name ("RESUMEN", not "R").
bool SezioneConNomeIntero(std::string_view rotulo);
bool IniziaConParolaChiave(std::string_view riga);
bool IsRigoScomposizione(std::string_view riga);
// A piece of an option list that reads as a statement: an assignment or a
// keyword, a price or percentage statement, a row whose code holds a letter,
// or one whose quantity names a variable. "1:3" stays an option.
bool EnunciatoInElencoP(std::string_view pezzo);
// A line of a parametric record made compact: blanks dropped outside quotes
// and around the "\"-separated pieces.
std::string CompattaRigaP(std::string_view riga);

// Buffers that texts of a database are views into. Each buffer is allocated
// on its own, so the views stay valid when the list grows or moves.
using MemoriaBC3 = std::vector<std::shared_ptr<const void>>;

// Bytes and the buffer that holds them.
struct TestoBC3 {
  std::shared_ptr<const void> proprietario;
  std::string_view byte;
  // The same bytes when their holder owns them alone and they may be
  // rewritten where they lie (converted in place); null otherwise.
  char* scrivibile = nullptr;
};

// The mark put in front of the decomposition lines of parametric descriptions.
inline constexpr std::string_view kRigoAnalisi = "[RIGO_ANALISI]";

// The lines of a database file: views into its text, copied only when a line
// changes. Lines are never deleted while they are cleaned, only emptied
// (PulisciFile drops the empty ones when it is done).
class RigheBC3 {
 public:
  RigheBC3() = default;
  // Splits into lines at CR LF, LF or a lone CR, and in front of every "~"
  // that opens a record: followed by a letter, at the start of a line or
  // after the "|" closing the record before it (records that share one
  // physical line are lines of their own). Any other "~" is a character of
  // a text.
  explicit RigheBC3(std::string testo);
  explicit RigheBC3(TestoBC3 testo);

  size_t Conta() const { return righe_.size(); }
  // How many records of this tag ("~" and the tag) the text held when it
  // was split: at least as many as the lines that still begin so.
  size_t RecordDiTipo(char tag) const { return perTipo_[static_cast<unsigned char>(tag)]; }
  std::string_view operator[](size_t i) const { return righe_[i].v; }
  void Imposta(size_t i, std::string_view nuova);
  // Appends line i to line s after `separatore` and empties line i. Where
  // the text may be rewritten, the joined line is made there when it can be.
  void Unisci(size_t s, size_t i, std::string_view separatore);
  void Svuota(size_t i) {
    righe_[i].v = {};
    cambiate_ = true;
  }
  std::vector<std::string> ComeStringhe() const;
  // Hands the text and the changed lines over to `memoria`, so that views of
  // the lines stay valid there, and forgets the lines.
  void CediMemoria(MemoriaBC3& memoria);

  // "Inizializzazione": comments of parametric records removed, lines trimmed,
  // empty lines deleted.
  void Inizializza(const ControlloCaricamento& c);
  // "Pulisci file": continuation lines joined, decomposition lines of
  // parametric descriptions marked, parametric lines compacted; the lines
  // left empty are dropped at the end.
  void PulisciFile(const ControlloCaricamento& c);
  // What the cleaning took one way where the file may mean another, one
  // text each, in the edition's language.
  const std::vector<std::string>& Avvisi() const { return avvisi_; }

 private:
  // A line is a view of the text or, once it has changed, of a text of its
  // own among proprie_. Plain views, so that the table of lines (one entry
  // per physical line of the file) stays small and moves as bytes.
  struct Riga {
    std::string_view v;
  };
  // A text of its own for line i, holding the line as it is now, to be
  // changed by the caller (its view is set again after).
  std::string& Propria(size_t i);
  bool NelTesto(std::string_view v) const {
    return v.data() >= testo_.byte.data() && v.data() < testo_.byte.data() + testo_.byte.size();
  }
  void Dividi();
  // What joins a line of a long text to the text before it: as many line
  // breaks as stand before the line in the file (its empty lines kept),
  // nothing before the closing "|". A view of separatore_ or a constant.
  std::string_view SeparatoreTesto(std::string_view riga);
  std::string separatore_;
  TestoBC3 testo_;
  VettoreBC3<Riga> righe_;
  // The texts of the lines that changed; one no longer viewed stays until
  // the lines go (lines change seldom, most only once).
  std::vector<std::unique_ptr<std::string>> proprie_;
  std::array<size_t, 256> perTipo_{};
  std::vector<std::string> avvisi_;
  bool cambiate_ = false;  // a line changed since the text was split
};

// Both cleaning steps over a text already in Windows-1252; the non-empty lines.
std::vector<std::string> PulisciTesto(std::string testo);

}  // namespace tarivox
