// The browser's reading of a processed FIEBDC-3 database, without any window:
// the parametric interpreter (parameters, options and their exclusion,
// variables, vectors, functions, text sections, instantiation of codes) and
// the analysis rows and prices of items. Every rule works on plain text the
// way the database's statements are written; each loop that rewrites a text
// is bounded, so a statement that never reduces ends with its reference left
// as text.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ES/bc3database.h"

namespace tarivox {

// The lines of a concept as the browser reads them: code, unit, summary, then
// for an ordinary concept price, date, type and an empty line before its
// records; for a parametric family the pieces of its description.
std::vector<std::string> RigheConcetto(const DatabaseBC3& db, const Concetto& c);

// Whether a line of a parametric description is the section of this label
// or its letter ("RESUMEN" or "R", given in capitals): its first label is,
// in any case ("\\resumen\\..."). A label standing further on
// ("\\SECCION\\C\\R\\") is an option of a parameter, never a section.
bool RigaDiSezione(std::string_view riga, std::string_view rotulo, std::string_view lettera);

// The family an instance code is of: the longest family code before "$" that
// begins it and whose parameters its other characters name, one option
// character each; null when no family names it so.
const Concetto* FamigliaDellIstanza(const DatabaseBC3& db, std::string_view codice);
// The instance code as its family's code spells it, when a family names it
// with its code in any letter case ("fam001a" of FAM001$ is "FAM001a": the
// option characters stay as written, their case tells options apart);
// empty when no family names it so.
std::string IstanzaDellaFamiglia(const DatabaseBC3& db, std::string_view codice);
// A row's code as its concept spells it (the row may write it in another
// letter case, as a synonym or with a chapter's mark, as rows reach their
// concepts); the code as written where no concept has it.
std::string_view CodiceDelConcetto(const DatabaseBC3& db, std::string_view scritto);

// One row of an analysis.
struct RigoAnalisi {
  std::string Tariffa;
  // The component's code as the analysis names it; differs from Tariffa only
  // for a bare "%", which is shown under a code of its own.
  std::string Componente;
  std::string Descrizione;
  std::string UnMisura;
  double Quantita = 0;
  double PrezzoUN = 0;
  double Prezzo = 0;  // the amount, Quantita x PrezzoUN rounded to the amount decimals
};

// The analysis of one item: its rows, its price text and, when it could not
// be completed, why (the rows then hold what was computed before the error).
struct AnalisiBC3 {
  std::vector<RigoAnalisi> Righe;
  std::string Prezzo;
  std::string Errore;
  bool Completa() const { return Errore.empty(); }
};

// A row of a "~D" record: the component's code, its factor and its yield
// (each 1 when the record does not give it).
struct RigaScomposizione {
  std::string Codice;
  double Fattore = 1, Rendimento = 1;
  // The percentage concepts that apply to this row (third field only).
  std::vector<std::string> Percentuali;
  // A row before this one names this row's code as its percentage.
  bool Nominata = false;
};
// The rows of a "~D" record line, in order: its third field (four
// sub-fields a row) where it holds anything, else its second (three); a
// factor or a yield that is no number is an error naming the component, a
// row with no component code but something else an error naming the
// record's concept and the row; a row left blank is none.
std::vector<RigaScomposizione> RigheScomposizione(std::string_view record);
// A concept priced from its decomposition: its "~D" record has a row. An
// empty one ("~D|X||", or only blank rows, as an update file clears a
// decomposition) gives no amount: the concept keeps the price of its "~C".
bool Scomposto(const DatabaseBC3& db, const Concetto& c);
// Row k is a percentage that rows before it name (third field): its base
// is those rows, whatever its code.
bool PercentualeNominata(const std::vector<RigaScomposizione>& righe, size_t k);
// Row r names the percentage concept `codice`.
bool NominaPercentuale(const RigaScomposizione& r, std::string_view codice);

// The names of a family's parameters in the order of their lines: up to ten,
// A to K without E, which is the error condition.
inline constexpr std::string_view kNomiParametri = "ABCDFGHIJK";
inline constexpr size_t kMassimoParametri = kNomiParametri.size();

// A parametric family's parameters.
struct ParametriBC3 {
  std::array<std::vector<std::string>, kMassimoParametri> Opzioni;  // trimmed, in file order
  // Each option's character in codes and texts, one per option: the one an
  // option written "!p plastica" names, else the letter of its place.
  std::array<std::string, kMassimoParametri> Caratteri;
  std::array<std::string, kMassimoParametri> Titoli;
  std::array<std::string, kMassimoParametri> Righe;  // the parameter lines as written
  std::string Errore;  // why the family's options cannot be offered (more than 26)
  int Numero() const;                // parameters with at least one option, from A on
};

// A node of the parameter tree: an allowed option of the parameter of its level.
struct NodoParametro {
  int Livello = 0;  // the parameter: 0 = A, 1 = B ... in kNomiParametri's order
  int Opzione = 0;  // 1-based
  std::string Testo;
  NodoParametro* Padre = nullptr;
  std::vector<std::unique_ptr<NodoParametro>> Figli;
  bool FigliCaricati = false;
};

// The item panel of a parametric combination (or of the family itself).
struct VoceParametrica {
  std::string Codice;
  std::string Riassunto;
  std::string Testo;
  std::string Prezzo;
  std::string UnMisura;
  AnalisiBC3 Analisi;
};

// The interpreter's limits (nesting, steps, the length of a text, a vector's
// indexes) and a definition that refers to itself are errors (TarivoxError)
// naming what could not be resolved: the analysis and the item panel carry
// them as the error of the analysis. A condition of exclusion that cannot be
// computed for a combination is such an error too, naming its statement:
// the choice of options (selection, the parameter tree, the search for an
// admitted combination) leaves it in Parametri().Errore.
class InterpreteBC3 {
 public:
  explicit InterpreteBC3(const DatabaseBC3& db);

  const DatabaseBC3& Database() const { return db_; }
  // The stop flag of the window: every loop ends at its next element when set.
  void ImpostaInterrompi(const std::atomic<bool>* flag) { interrompi_ = flag; }
  // Called now and then while a combination is searched for, so that the
  // window can take the user's stop (the flag above) meanwhile.
  void ImpostaAttesa(std::function<void()> attesa) { attesa_ = std::move(attesa); }

  // Tests of the exclusion condition (complete combinations and ranges of
  // them) that one search for an admitted combination may make: one that
  // needs more ends with an error naming the family.
  static constexpr size_t kProveMassime = 50000;

  // ---- Parameters, options and exclusion ----
  static ParametriBC3 CaricaParametri(const std::vector<std::string>& righe);
  static std::string LeggiEsclusione(const std::vector<std::string>& righe);
  static std::string LettereInNumeri(std::string testo);
  static std::string LettereInElenco(std::string testo);
  static bool IsVariabileParametro(std::string_view testo, size_t posizione1);
  // Whether the combination of option numbers (1-based, one per parameter
  // taking part, from A on) passes the family's exclusion condition; a
  // condition that cannot be computed for it is an error (TarivoxError).
  bool CombinazioneAmmessa(const std::vector<std::string>& righe, const ParametriBC3& p,
                           const std::vector<int>& opzioni) const;
  // Whether some completion of the fixed options passes it. Parameters
  // that the condition cannot depend on are tried with one option only; a
  // condition that is an expression of the parameters alone is also
  // evaluated over the ranges of the free ones, so that a choice all of
  // whose completions are excluded (or admitted) is known at once. More
  // than kProveMassime tests, or a condition that cannot be computed for a
  // combination tested, are an error (TarivoxError); the stop flag ends the
  // search with OperazioneAnnullata.
  bool EsisteCombinazioneValida(const std::vector<std::string>& righe, const ParametriBC3& p,
                                std::vector<int> fissate) const;

  // The current family's lines and parameters, with an empty tree.
  void CaricaFamiglia(std::string_view codice);
  // The parameter tree of the current family: built by CostruisciAlberoParametri
  // (which selects the first allowed complete combination), grown by Seleziona.
  // A search that passes its limit or meets a condition that cannot be
  // computed leaves the tree empty and its error in Parametri().Errore (when
  // the options below a node are added, that node's alone stay empty); a
  // stopped one throws OperazioneAnnullata.
  void CostruisciAlberoParametri(std::string_view codice);
  void AggiungiOpzioniFiglie(NodoParametro& nodo);
  // Selects the complete combination of these letters, one per parameter,
  // after one test of the exclusion condition and no search: the tree then
  // holds that combination's path alone. False when a letter names no
  // option or the combination is excluded, or when a condition cannot be
  // computed for it (its error is then in Parametri().Errore).
  bool SelezionaCombinazione(std::string_view lettere);
  // Selects a node (its children are added the first time).
  void Seleziona(NodoParametro* nodo);
  // Selects the combination of these letters ("ba": option b of A, a of B);
  // false when a letter names no allowed node.
  bool SelezionaLettere(std::string_view lettere);
  const std::vector<std::unique_ptr<NodoParametro>>& Radici() const { return radici_; }
  NodoParametro* Selezionato() const { return selezionato_; }
  const ParametriBC3& Parametri() const { return parametri_; }
  // Combinations tested against the exclusion condition so far.
  size_t CombinazioniProvate() const { return provate_; }
  const std::vector<std::string>& RigheFamiglia() const { return righeFamiglia_; }
  std::string LettereSelezione() const;
  std::string SelezioneParametri() const;
  // The selected combination's option characters, one per parameter.
  std::string CaratteriSelezione() const;
  // The family's own error text for the combination of these letters: the
  // "$E" assignment written before the first condition that excludes it;
  // empty when none excludes it or that condition has no text. A condition
  // that cannot be computed for it is an error (TarivoxError).
  std::string TestoEsclusione(std::string_view lettere) const;
  // The same for the family of these lines.
  std::string TestoEsclusione(std::string_view lettere, const std::vector<std::string>& righe) const;
  // An instance code that rows name (`dove`: the item whose rows name it)
  // must be a combination its family offers, as if its options were chosen:
  // one character a parameter, each an option's character, a combination
  // the exclusion admits. Any other is an error (TarivoxError) naming both
  // and why; the family's own code names no combination when it has
  // parameters.
  void VerificaIstanza(std::string_view codice, std::string_view dove, const std::vector<std::string>& righe) const;
  // Empties the tree (an item that is not a family became current).
  void SvuotaAlbero();

  // ---- Variables, vectors and functions ----
  std::string SostituisciParametriScelti(std::string testo) const;
  std::string SostituisciLettere(const std::string& testo, std::string_view lettere) const;
  std::string SostituisciParametriTesto(std::string testo, std::string_view lettere,
                                        const std::vector<std::string>* righe) const;
  static std::string SostituisciLettereCodice(std::string testo, std::string_view lettere);
  static std::string NumeriDaLettere(std::string testo, std::string_view lettere);
  // The characters of an instance code for the combination of these
  // letters: each option's own ("!p plastica" gives "p"), else its letter.
  static std::string CaratteriCombinazione(std::string_view lettere, const std::vector<std::string>& righe);
  // The letters of the combination an instance code names: the characters
  // after the family code's part before "$", each read back to the place of
  // the option it stands for.
  static std::string LettereIstanza(std::string_view codice, const std::vector<std::string>& righe);
  std::string RisolviVariabili(const std::vector<std::string>& righe, const std::string& testo, bool valuta,
                               std::string_view lettere) const;
  std::string LeggiVettore(std::string_view definizione, std::string_view indici) const;
  static std::string SceltaCondizionale(const std::string& testo);
  std::string RisolviFunzioni(const std::vector<std::string>& righe, const std::string& testo, bool valuta,
                              std::string_view lettere) const;
  std::string CalcolaFunzione(const std::string& chiamata) const;
  // The number a text begins with, written as the file writes numbers:
  // a sign, digits, "." and the decimals; a unit may follow after a blank
  // or a letter. Nothing when the text does not begin with one or the
  // number runs on into "," or "." ("2,5", "1.000,5").
  static std::optional<double> ValoreATOF(std::string_view testo);
  static std::string EstraiChiamata(size_t da, std::string_view testo);

  // ---- Text sections and instantiation ----
  std::string EspandiTesto(std::string_view lettere, const std::vector<std::string>& righe, std::string corpo) const;
  // Whether a line defines the reference that begins at p of testo ("%V",
  // "%V(%A)"), as a scalar or with as many indexes as it has; the
  // reference is given back in `rif`.
  static bool RiferimentoDefinito(const std::vector<std::string>& righe, std::string_view testo, size_t p,
                                  std::string& rif);
  // A numeric reference or formula of the family for the options `scelte`,
  // made a number where it can be: the options' numbers, the variables and
  // elements it names (and those their definitions name) and its calls.
  std::string ValoreNumerico(const std::vector<std::string>& righe, std::string v, const std::string& scelte) const;
  // A text's words with its parameters and numeric variables put in: "%%" a
  // "%", "%A" its option's character, "%K" the letter of its value; in an
  // expression of texts or a call's brackets, after "(", "," or an
  // operator, a "%A" stays for its number.
  std::string ParoleDiTesto(std::string_view lettere, const std::vector<std::string>& righe, const std::string& corpo,
                            bool espressioneDiTesti) const;
  static std::string ValutaTestoCondizionale(std::string testo);
  std::string IstanziaCodice(const std::string& testo, std::string_view lettere,
                             const std::vector<std::string>& righe) const;
  // Summary and text of an instance of a family, as its item panel shows
  // them: the summary section, else the family's "~C" summary; the "~T"
  // record, else the text section.
  std::pair<std::string, std::string> TestiIstanza(const std::string& codice) const;
  // The item panel of the selected combination of the current family.
  VoceParametrica MostraVoceParametrica();

  // ---- Analysis rows and prices ----
  // The analysis of an item: `lettere` are the chosen combination's letters,
  // or the item's code when it has none; `righe` its concept lines.
  AnalisiBC3 CaricaRighiAnalisi(const std::string& lettere, const std::vector<std::string>& righe);
  // Unit, description and price of a component joined by "|"; nothing when
  // it cannot be computed (`errore` then says why).
  std::optional<std::string> DatiComponente(const std::string& codice, const std::string& quantita,
                                            std::string* errore = nullptr);
  // Those three read back: the unit before the first "|", the price after
  // the last, the description between them, "|" it may hold included.
  struct PartiComponente {
    std::string unita, descrizione, prezzo;
  };
  static PartiComponente LeggiDatiComponente(std::string_view dati);
  std::string DescrizioneConcetto(const std::string& codice) const;
  std::string ValutaQuantita(const std::string& codice, const std::string& espressione, bool completa,
                             const std::vector<std::string>& righe);
  // Forgets the computed component prices (the selection or the scope changed).
  void AzzeraPrezziCalcolati() { memo_.clear(); }
  // Prices components in this price scope (1-based) instead of the first
  // price column's; 0 goes back to the first column's. Forgets the computed prices.
  void ImpostaAmbito(int ambito) {
    if (ambito != ambito_) memo_.clear();
    ambito_ = ambito;
  }
  size_t PrezziCalcolati() const { return memo_.size(); }
  // The decimal counts of the scope components are priced in.
  DecimaliBC3 Decimali() const { return db_.DecimaliAmbito(ambito_ > 0 ? ambito_ : db_.IndiciPrezzi[0]); }

  // A rendimiento statement (an analysis row of a parametric description):
  // the code as written and its quantity expression; two yields "a:b" are
  // one quantity, their product.
  static std::pair<std::string, std::string> LeggiRigaAnalisi(const std::string& riga);
  // The component code of a rendimiento statement, its placeholders
  // replaced; "%%" stands for a "%" (the code of a percentage concept,
  // "%%CIND" for "%CIND", "MO%%AUX" for "MO%AUX"). An unknown letter is an error.
  std::string CodiceRigaAnalisi(const std::string& scritto, std::string_view lettere,
                                const std::vector<std::string>& righe) const;
  // Every statement of a parametric description is one that a rule reads:
  // a parameter or section line, an assignment with its value, a row with
  // its code and one or two yields, a price line. The first that is none
  // of these, or whose quotes never close, is an error naming it
  // (TarivoxError).
  static void VerificaEnunciati(const std::vector<std::string>& righe);
  // The quantity of a "~D" row: factor x yield, each and their product at
  // the yield decimals; a percentage row's rate (per unit) keeps every decimal.
  double QuantitaRiga(const RigaScomposizione& r) const;

  // fmt(n, x) and round(n, x) of the database's decimal counts.
  static std::string Fmt(int decimali, double x);
  static double Round(int decimali, double x);

 private:
  const std::atomic<bool>* interrompi_ = nullptr;
  std::function<void()> attesa_;
  bool Fermo() const { return interrompi_ && interrompi_->load(std::memory_order_relaxed); }

  std::string RisolviVariabiliIn(const std::vector<std::string>& righe, const std::string& testo, bool valuta,
                                 std::string_view lettere, int profondita) const;
  std::string RisolviFunzioniIn(const std::vector<std::string>& righe, const std::string& testo, bool valuta,
                                std::string_view lettere, int profondita) const;
  std::string ValoreVariabile(const std::vector<std::string>& righe, const std::string& riferimento, bool valuta,
                              std::string_view lettere, int profondita) const;
  // `padre` is the concept whose row names the component, `riga` the
  // statement of a family's row (empty for a "~D" row): a component that
  // does not exist is an error naming them.
  std::string DatiComponenteIn(const std::string& codice, const std::string& quantita, const std::string& padre = {},
                               const std::string& riga = {});
  std::string PrezzoConcetto(const std::string& codice, const std::string& quantita, const std::string& base);
  std::string PrezzoCalcolato(const std::string& codice, const std::string& quantita);
  std::string PrezzoDiRiga(const Concetto& c) const;
  std::string ValutaQuantitaIn(const std::string& codice, const std::string& espressione, bool completa,
                               const std::vector<std::string>& righe);
  std::vector<std::string> RigheDi(const std::string& codice) const;
  std::pair<std::string, std::string> TestiCombinazione(std::string_view lettere, const std::vector<std::string>& righe,
                                                       bool scelta, const std::string*& corrente) const;
  // The exclusion conditions of a family ("%E=" statements, in the order
  // of their lines), ready for their tests, and which parameters they can
  // depend on. A combination is excluded by the first condition that holds.
  struct Condizione {
    std::string testo;
    size_t riga = 0;  // its line in the family's lines
    // The condition's expression when it names the parameters and nothing
    // else (no variable, vector or function): it can then be evaluated over ranges.
    std::optional<std::string> espressione;
  };
  struct Esclusione {
    std::vector<Condizione> condizioni;
    std::array<bool, kMassimoParametri> conta{};
  };
  static Esclusione PreparaEsclusione(const std::vector<std::string>& righe);
  bool Ammessa(const Esclusione& e, const std::vector<std::string>& righe, const std::vector<int>& opzioni) const;
  // A condition's comparisons of texts ("$A=\"dos\"", "$I=$A") as 1 or 0:
  // each text reference is expanded for the combination of these letters.
  std::string ConfrontaTesti(const std::string& condizione, std::string_view lettere,
                             const std::vector<std::string>& righe) const;
  // A numeric expression's texts: each text reference expanded, each
  // comparison of texts 1 or 0 (ConfrontaTesti), then each text left
  // outside ATOF's argument its number; a text that is no number ("a-b",
  // "h=10", even a lone "c") is an error (TarivoxError), never its letters
  // read as the constants a to z.
  std::string TestiComeNumeri(const std::string& espressione, std::string_view lettere,
                              const std::vector<std::string>& righe) const;
  // A text definition's conditions that compare texts ("alto"*($A="dos")):
  // each such group in parentheses as its comparisons' 1s and 0s.
  std::string CondizioniSuTesti(const std::string& definizione, std::string_view lettere,
                                const std::vector<std::string>& righe) const;
  // The condition that excludes the combination (one test of it), or none.
  std::optional<size_t> Escludente(const Esclusione& e, const std::vector<std::string>& righe,
                                   const std::vector<int>& opzioni) const;
  bool Esiste(const Esclusione& e, const std::vector<std::string>& righe, const ParametriBC3& p,
              std::vector<int>& fissate) const;
  // Whether every completion of the fixed options is excluded (false),
  // every one admitted (true), or the condition's ranges do not tell.
  std::optional<bool> Completamenti(const Esclusione& e, const ParametriBC3& p, const std::vector<int>& fissate) const;
  // One more test of the search running now: the limit, the stop flag and
  // the waiting callback are looked at here.
  void Prova() const;
  void IniziaRicerca() const { inizioRicerca_ = provate_; }
  mutable size_t provate_ = 0;
  mutable size_t inizioRicerca_ = 0;
  std::unique_ptr<NodoParametro> NuovoNodo(size_t parametro, int opzione, NodoParametro* padre) const;
  void AggiungiFiglie(NodoParametro* padre, std::vector<std::unique_ptr<NodoParametro>>& dove,
                      const std::vector<int>& sopra);
  std::vector<int> Percorso(const NodoParametro* nodo) const;

  const DatabaseBC3& db_;
  int ambito_ = 0;
  ParametriBC3 parametri_;
  std::vector<std::string> righeFamiglia_;
  std::string codiceFamiglia_;
  std::vector<std::unique_ptr<NodoParametro>> radici_;
  NodoParametro* selezionato_ = nullptr;
  // Computed prices of components by code: each component is priced once per
  // selection, so an item's price costs as much as its decomposition's size.
  std::unordered_map<std::string, std::string> memo_;
  // Codes being priced now: a code met again is a decomposition that contains itself.
  std::vector<std::string> inCorso_;
  std::unordered_set<std::string> inCorsoSet_;
  mutable bool avvisoVettore_ = false;
  // Names whose definitions are being resolved: one met again refers to itself.
  mutable std::vector<std::string> nomiInCorso_;
  // The definition standing for a section's body written as an expression
  // of texts while it is read term by term (see EspandiTesto).
  mutable const std::string* corpoATermini_ = nullptr;
  // The steps of the outermost operation running now, and how many
  // operations are nested in it: a resolution that would not end in
  // reasonable time is an error, whatever path it takes.
  mutable long passi_ = 0;
  mutable int operazioni_ = 0;
  struct Operazione {
    const InterpreteBC3& in;
    explicit Operazione(const InterpreteBC3& i) : in(i) {
      if (in.operazioni_++ == 0) in.passi_ = 0;
    }
    ~Operazione() { --in.operazioni_; }
    Operazione(const Operazione&) = delete;
    Operazione& operator=(const Operazione&) = delete;
  };
  void Passo(std::string_view cosa) const;
};

// The error of a decomposition that contains itself.
std::string MessaggioScomposizioneCiclica(std::string_view codice);

}  // namespace tarivox
