// The processed FIEBDC-3 database: its concepts, indexed by code, with their
// records already split out, and the two tables the browser shows (items and
// chapter tree) as plain structures.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ES/bc3pulizia.h"

namespace tarivox {

// Texts of concepts and records are views into the buffers of their
// DatabaseBC3 (DatabaseBC3::Memoria) and live as long as it does.

// One record of a concept other than its "~C": the whole record line, tag
// included, with its continuation lines.
struct RegistroBC3 {
  char Tag = 0;  // 'T', 'Y', 'Q', ...
  std::string_view Testo;
};

// The records of one concept: a piece of DatabaseBC3::RegistriConcetti.
// Packed, so that the concept's other fields fill the place a span would
// leave empty.
class [[gnu::packed]] RegistriDelConcetto {
 public:
  RegistriDelConcetto() = default;
  RegistriDelConcetto(std::span<const RegistroBC3> s) : primo_(s.data()), quanti_(static_cast<uint32_t>(s.size())) {}
  const RegistroBC3* begin() const { return primo_; }
  const RegistroBC3* end() const { return primo_ + quanti_; }
  size_t size() const { return quanti_; }
  bool empty() const { return quanti_ == 0; }
  const RegistroBC3& operator[](size_t i) const { return primo_[i]; }

 private:
  const RegistroBC3* primo_ = nullptr;
  uint32_t quanti_ = 0;
};

// Everything the database says about one code.
struct Concetto {
  // The fields of its "~C" record; for a parametric family only the first three.
  std::string_view Codice, Unita, Riassunto, Prezzo, Data, Tipo;
  // Description of its "~P" record cut into pieces, one per line (CR LF);
  // empty when the concept is not parametric.
  std::string_view Parametrica;
  // The "~T", "~Y", "~Q", "~J", "~W", "~G", "~E", "~O", "~X", "~M", "~N",
  // "~A", "~B" and "~F" records, in this order, at most one of each: a
  // piece of DatabaseBC3::RegistriConcetti.
  RegistriDelConcetto Registri;
  // Its "~D" record in DatabaseBC3::RegD (-1: none, or a parametric record used instead).
  int32_t IndiceD = -1;

  // A parametric family: a code holding "$" (six characters and "$" in the
  // coding by parameters, or "$" elsewhere) that has a "~P" description.
  // Without one, "$" is a character of its code like any other (the
  // standard allows it): an ordinary concept, priced by its own "~C".
  bool IsPar() const { return !Parametrica.empty() && ContieneBC3(Codice, '$'); }
  // A chapter or root: its code ends in "#" or "##". A "#" inside a code
  // joins an entity's code to a concept's ("ENTIDAD#CONCEPTO"): an item.
  bool IsCapitolo() const { return !Codice.empty() && Codice.back() == '#'; }
  const RegistroBC3* Registro(char tag) const;
  // The text of its "~T" record, whole.
  std::string_view TestoEsteso() const;
};

// A "~D" record: the parent code and the whole record line.
struct RegistroD {
  std::string_view Chiave;
  std::string_view Testo;
};

// A row of the item table. Code, unit and texts are those of its concept,
// shown where the concept holds them.
// The date of an item row, "DD/MM", "DD/MM/YY" or "DD/MM/YYYY", kept in the
// row itself: the item table is as long as the list of concepts.
class DataVoce {
 public:
  static constexpr size_t kMassimo = 10;
  DataVoce() = default;
  // Longer texts than any date above are no date: they are refused.
  static std::optional<DataVoce> Da(std::string_view testo) {
    if (testo.size() > kMassimo) return std::nullopt;
    DataVoce d;
    std::copy(testo.begin(), testo.end(), d.testo_.begin());
    d.lunghezza_ = static_cast<uint8_t>(testo.size());
    return d;
  }
  operator std::string_view() const { return {testo_.data(), lunghezza_}; }
  std::string_view Testo() const { return *this; }
  bool empty() const { return lunghezza_ == 0; }
  size_t size() const { return lunghezza_; }
  friend bool operator==(const DataVoce& a, const DataVoce& b) { return a.Testo() == b.Testo(); }
  friend bool operator==(const DataVoce& a, std::string_view b) { return a.Testo() == b; }

 private:
  std::array<char, kMassimo> testo_{};
  uint8_t lunghezza_ = 0;
};

struct VoceEP {
  const Concetto* Origine = nullptr;
  std::array<double, 5> Prezzo{};  // Prezzo, Prezzo2 ... Prezzo5
  std::optional<int> Tipo;
  DataVoce Data;
  bool IsPar = false;
  // The chapter code of a row: no step fills it.
  static constexpr std::string_view CodCap{};

  std::string_view Tariffa() const { return Origine->Codice; }
  std::string_view DesRidotta() const { return Origine->Riassunto; }
  std::string_view DesEstesa() const { return Origine->TestoEsteso(); }  // whole
  std::string_view UnMisura() const { return Origine->Unita; }
};

// A row of the chapter tree.
struct CapitoloBC3 {
  std::string ID;         // the chapter's code with its "#" or "##"
  std::string ID_Parent;  // "-1" for a root
  std::string Descrizione;
  int IdxCap = 0;         // running number within levels 0, 1 and 2; 0 for deeper ones
};

// A price scope named in the "~V" record.
struct AmbitoPrezzo {
  std::string Nome;  // the label, upper-cased
  int Indice = 0;    // 1, 2, ...
};

// Chooses the scopes shown in the five price columns: gets the labels as
// written and the current choice (scope numbers, column order), returns the
// new choice (1 to 5 scope numbers) or nothing when the user cancels.
using SceltaAmbiti =
    std::function<std::optional<std::vector<int>>(const std::vector<std::string>& etichette, const std::vector<int>& scelti)>;

// Decimal counts used when the "~K" record does not give them: 2 for prices
// and amounts, 3 for the yields and factors of a decomposition.
inline constexpr int kDecimaliPredefiniti = 2;
inline constexpr int kDecimaliRendimentoPredefiniti = 3;

// The decimal counts of one currency group of the "~K" record (see
// DatabaseBC3 for each count).
struct DecimaliBC3 {
  int Prezzo = kDecimaliPredefiniti;
  int Rendimento = kDecimaliRendimentoPredefiniti;
  int Importo = kDecimaliPredefiniti;
  int Fattore = kDecimaliRendimentoPredefiniti;
  int Semplici = kDecimaliPredefiniti;
  int Composti = kDecimaliPredefiniti;
  int Diretti = kDecimaliPredefiniti;
};

class DatabaseBC3 {
 public:
  // The buffers every text view of the database points into.
  MemoriaBC3 Memoria;
  // Sorted by code, letter case ignored (ties in byte order).
  VettoreBC3<Concetto> Concetti;
  // Every "~D" record, sorted by parent code the same way.
  VettoreBC3<RegistroD> RegD;
  // The other records of the concepts, concept after concept (what each
  // concept's Registri views).
  VettoreBC3<RegistroBC3> RegistriConcetti;
  std::string RegV;                // the first "~V" record line
  std::vector<std::string> RegK;   // the "~K" record lines
  std::vector<std::string> EtichetteAmbiti;  // the scope labels as written
  std::vector<AmbitoPrezzo> AmbitiPrezzo;
  // The most prices one "~C" line gives ("\"-separated), at least 1: the
  // number of scopes of a database whose "~V" record names none.
  int PrezziPerConcetto = 1;
  // How many price scopes the database has: its labels, or the prices its
  // concepts give where it has none.
  int NumeroAmbiti() const { return std::max(1, static_cast<int>(AmbitiPrezzo.size())); }
  // The scope number shown in each price column, 0 for none.
  std::array<int, 5> IndiciPrezzi{1, 0, 0, 0, 0};
  // Decimal counts: the cost of an item that is a unit of work (its
  // decomposition's total), the yield of a decomposition row and the
  // product of factor and yield, the amount of a row (yield times price)
  // and the sums of amounts, the factor of a row, the price of a simple
  // element (no decomposition) and of a composite one used in a row, the
  // sum of an item's direct costs (its rows before the percentages). They
  // are those of the scope in the first price column.
  int DecimaliPrezzo = kDecimaliPredefiniti;
  int DecimaliRendimento = kDecimaliRendimentoPredefiniti;
  int DecimaliImporto = kDecimaliPredefiniti;
  int DecimaliFattore = kDecimaliRendimentoPredefiniti;
  int DecimaliSemplici = kDecimaliPredefiniti;
  int DecimaliComposti = kDecimaliPredefiniti;
  int DecimaliDiretti = kDecimaliPredefiniti;
  // One group of counts per currency the "~K" record lists, in its order:
  // the k-th price scope of the "~V" record takes the k-th group, a scope
  // past the last group the last one. Empty without a "~K" record.
  std::vector<DecimaliBC3> GruppiDecimali;
  // The counts a price in this scope (1, 2, ...) is computed with.
  DecimaliBC3 DecimaliAmbito(int ambito) const;
  VettoreBC3<VoceEP> Cds_EP;
  std::vector<CapitoloBC3> CDS_Capitoli;
  // The synonym codes of "~C" records ("CODA\CODB": CODB names the concept
  // of CODA, the code it is shown and written by), as (synonym, code)
  // pairs sorted by synonym; Esatto and the lookups built on it find a
  // concept by any of its codes.
  std::vector<std::pair<std::string, std::string>> Sinonimi;
  // Sorts the pairs and indexes them by code.
  void ImpostaSinonimi(std::vector<std::pair<std::string, std::string>> sinonimi);
  // The code a synonym stands for, or null.
  const std::string* CodiceDelSinonimo(std::string_view sinonimo) const;
  // The synonyms of a concept's code, in byte order.
  std::vector<std::string_view> SinonimiDi(std::string_view codice) const;

  // What the load gathers for the chapter walk while it reads the records in
  // file order: the codes of the chapter concepts and, in order, the places
  // in RegD of the "~D" records whose parent may be a chapter. Unset in a
  // database made otherwise: the walk then reads every concept and record.
  struct TracciaCapitoli {
    std::vector<std::string_view> codici;
    std::vector<uint32_t> decomposizioni;
  };
  std::optional<TracciaCapitoli> PerCapitoli;
  // What the load took otherwise than the file says (a price that is no
  // number read as 0), one text each, in the edition's language: the
  // browser shows them once the database is loaded.
  std::vector<std::string> Avvisi;
  // How many of them the records gave (the first ones): those of the item
  // table follow, made again with it.
  size_t AvvisiRecord = 0;

  DatabaseBC3() = default;
  DatabaseBC3(const DatabaseBC3&) = delete;
  DatabaseBC3& operator=(const DatabaseBC3&) = delete;
  // Moving keeps the concepts where they are, so item rows stay valid.
  DatabaseBC3(DatabaseBC3&&) = default;
  DatabaseBC3& operator=(DatabaseBC3&&) = default;

  // The concept of exactly this code (trimmed), else the one whose code
  // equals it ignoring letter case; null when there is none.
  const Concetto* CercaCodice(std::string_view codice) const;
  // The concept whose own code is this one (trimmed), letter case aside:
  // the one of exactly this code first; no synonym. Null when none.
  const Concetto* StessoCodice(std::string_view codice) const;
  // The concept of exactly this code, letter case included (not trimmed).
  const Concetto* Esatto(std::string_view codice) const;
  // The concept a reference names (a record's key, a row's code): the code
  // as written, also as a synonym, then with letter case aside; else the
  // code with or without its chapter marks ("C1", "C1#" and "C1##" name one
  // concept) likewise. Trimmed; null when none.
  const Concetto* Riferimento(std::string_view codice) const;
  // Where a reference reaches the concept `preso` by another spelling than
  // its code, another concept that answers to it as well (a code differing
  // in letter case alone, "Ab" beside "AB" and "ab"; another spelling of its
  // marks, "C1" beside an item "c1" and a chapter "C1#"), or null.
  const Concetto* AltraLettura(std::string_view codice, const Concetto* preso) const;
  // The chapter a code names where a chapter is looked for (a row of a
  // chapter's decomposition, a chapter asked for): Riferimento's, or where
  // that is no chapter and the code has no "#", the chapter of the code with
  // one "#" ("C1" beside an item "C1" and a chapter "C1#"); null when none.
  const Concetto* RiferimentoCapitolo(std::string_view codice) const;
  // The concept lookup of the browser: a code beginning with "%" finds its
  // concept or the first percentage concept; any other code finds its own
  // concept first (a chapter also without its marks), then its parametric family (first six characters and
  // "$", or a family with a parametric description whose "$" stands at
  // another place), so that an instance code resolves to its family.
  const Concetto* CercaConcetto(std::string_view codice) const;
  // The "~D" record of a concept, or null.
  const RegistroD* Decomposizione(const Concetto& c) const;
  // The pieces of a concept's text, in order: code, unit, summary; price,
  // date, type and an empty piece for a concept that is no family; its
  // parametric description or its decomposition; each of its records.
  // f(piece, whole): `whole` for the summary and the records, whose line
  // breaks are their own texts' (a long text over several lines), where
  // those of the other pieces part lines.
  template <class F>
  void PartiConcetto(const Concetto& c, F&& f) const {
    f(c.Codice, false);
    f(c.Unita, false);
    f(c.Riassunto, true);
    if (!c.IsPar()) {
      for (std::string_view x : {c.Prezzo, c.Data, c.Tipo}) f(x, false);
      f(std::string_view(), false);
    }
    if (!c.Parametrica.empty()) {
      f(c.Parametrica, false);
    } else if (const RegistroD* d = Decomposizione(c)) {
      f(d->Testo, false);
    }
    for (const auto& r : c.Registri) f(r.Testo, true);
  }
  // The concept as one text: its pieces, each after a CR LF but the first.
  std::string TestoConcetto(const Concetto& c) const;

  // Keeps a text in the database's buffers and returns its view.
  std::string_view Conserva(std::string testo);

  // Builds the code index; needed after Concetti is filled or reordered.
  // `hash`, when given, holds the index's hash of each concept's code, made
  // where the code was read anyway: the codes, scattered over the text, are
  // then not read again.
  void Indicizza(const std::vector<uint64_t>* hash = nullptr);
  // The decimal counts from the "~K" records: field 3 where it gives them
  // (DFS, DRS, DUO, DI, DES, DEC), else field 1 (DR for factors and
  // yields, DI, DP for the sum of direct costs, DC for prices), one group
  // per currency in each field; a later record replaces an earlier one;
  // missing or non-numeric: the defaults; a negative count, a most number
  // of decimals, is taken as that number. The counts of the first price
  // column's scope are then those in force. `avvisi`, when given, receives
  // a warning for each count that is no integer.
  void LeggiDecimali(std::vector<std::string>* avvisi = nullptr);
  // Puts the counts of the first price column's scope in force.
  void ApplicaDecimali();
  // The decimals of a concept's own price: a simple element's (an empty
  // "~D" included), or the cost of a decomposed item.
  int DecimaliPrezzoDi(const Concetto& c) const;
  // The scopes of the "~V" record (field 4: a header and the labels,
  // "\"-separated, the last one's closing "\" optional; the first empty label
  // ends them). Without labels, a database whose concepts give several
  // prices has as many scopes, numbered "1", "2", ...
  void LeggiAmbiti();
  // Sets the price columns from a choice of scope numbers (at most five).
  void ImpostaIndiciPrezzi(const std::vector<int>& scelti);
  std::vector<int> SceltaCorrente() const;

  // "Carica CAPITOLI" and its numbering, then "Carica EP".
  void CaricaCapitoli(const ControlloCaricamento& c);
  void NumeraCapitoli();
  void CaricaVociEP(const ControlloCaricamento& c);

 private:
  const Concetto* IgnorandoMaiuscole(std::string_view codice) const;
  // The concept whose code equals this one ignoring letter case, by code
  // alone (the index made on first use).
  const Concetto* CodiceIgnorandoMaiuscole(std::string_view codice) const;
  // Open addressing over the positions of Concetti, one table matching codes
  // exactly and one ignoring letter case; the first concept in order wins.
  struct Indice {
    static constexpr uint64_t Vuoto = ~0ull;
    VettoreBC3<uint64_t> posti;
    size_t maschera = 0;
  };
  Indice indice_;
  // Positions of Sinonimi sorted by code, and by synonym with letter case aside.
  std::vector<uint32_t> sinonimiPerCodice_;
  std::vector<uint32_t> sinonimiMaiuscole_;
  // The concept of a synonym written in another letter case, or null.
  const Concetto* SinonimoIgnorandoMaiuscole(std::string_view sinonimo) const;
  // The letter-case-free table serves only lookups that miss the exact one:
  // it is built at the first of them (from any thread, once), not by the load.
  mutable Indice indiceMaiuscole_;
  mutable std::unique_ptr<std::once_flag> maiuscolePronto_ = std::make_unique<std::once_flag>();
};

// "Riorganizza Dati": the cleaned lines (already in Windows-1252) split by
// tag and gathered into concepts. Asks for the price scopes when the "~V"
// record names more than one (no chooser: the first five in their order);
// a cancel throws OperazioneAnnullata. The text of the lines passes to the
// database, whose concepts are views into it.
// A "~C" line whose last field lacks its closing "|" gets it first, so that
// the field is read. When a "~C" line lists synonyms after its code, the
// database receives them (Sinonimi) and every record keyed by a synonym is
// keyed by the code instead, so that it joins its concept. Records of one
// code are read in sequence, as the format reads them: a later "~C" line
// replaces the fields it gives (an empty field gives nothing, "NUL" empties
// it), a later "~D" of a concept replaces its decomposition, a later "~T"
// its text; the rows of "~Y" records are added to the decomposition that
// stands when they are read (a later "~D" replaces them with the rest). A
// "~C" line without a code makes no concept; one that holds something is
// named in Avvisi.
DatabaseBC3 RiorganizzaDati(RigheBC3& righe, const SceltaAmbiti& scelta, const ControlloCaricamento& c);

// The display format of a count of decimals.
std::string FormatoDecimali(int n);

// A price or number of the database: "," read as "."; 0 when it is not a number.
double NumeroBC3(std::string_view s);

// The price text of price scope `ambito` (1, 2, ...) in a concept's price
// field ("\"-separated, one price per scope of the "~V" record): a scope
// past the last price given takes that last price, as the format says.
std::string_view PrezzoDellAmbito(std::string_view prezzo, int ambito);
// A price text as a number: "," read as "."; empty is 0; nothing when it is
// no finite number.
std::optional<double> NumeroPrezzoBC3(std::string_view testo);

}  // namespace tarivox
