// Batiprix, the French construction price database. An edition is a folder
// of twelve '|'-separated ".seq" tables described by an XML manifest
// ("manifest-*.xml") that names its work packages (lots) and the trades
// (corps d'etat) of each. A run reads the tables of one work package (or of
// the full base), builds chapters, materials, hourly-rate items, finished
// works or macro works with their cost analyses, and writes the whole XQXE
// document itself from fixed text templates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Shared/core/conversione.h"
#include "Shared/core/messaggi.h"
#include "Shared/core/registro.h"

namespace tarivox {

class ContestoConversione;

// --- Tables ------------------------------------------------------------------

// One ".seq" table in memory. Records are kept in the order of the edition's
// sorted lists (case-insensitive, field by field, so that the records of one
// key are adjacent); lookups go through a hash index by the exact text of
// field 0, whose first match is the first such record in that order.
class TabellaBatiprix {
 public:
  using Record = std::vector<std::string>;

  // The table of the bytes of a ".seq" file: a record per line (a line ends
  // at CR, LF or CR LF), empty lines skipped, fields split at "|". `nome`
  // names the table in errors. Each line lets `ctx` check for a cancel.
  // `file` is the path messages name.
  static TabellaBatiprix DaTesto(std::string_view testo, const std::string& nome = {},
                                 ContestoConversione* ctx = nullptr, const std::string& file = {});

  const std::string& Nome() const { return nome_; }
  const std::string& File() const { return file_; }
  std::size_t Conta() const { return righe_.size(); }
  // Field `campo` of record `riga`; "" for a field the record does not have.
  const std::string& Campo(std::size_t riga, std::size_t campo) const;
  // The line of the file the record came from (from 1), for messages.
  long Riga(std::size_t riga) const { return linee_[riga]; }
  // The first record whose field 0 is `chiave` (exact text); -1 when none.
  long Trova(const std::string& chiave) const;
  // Every record whose field 0 is `chiave`, in list order.
  const std::vector<std::size_t>& Tutti(const std::string& chiave) const;

 private:
  std::string nome_, file_;
  std::vector<Record> righe_;
  std::vector<long> linee_;
  std::unordered_map<std::string, std::vector<std::size_t>> indice_;
};

// The twelve tables of an edition, by their file names.
struct TabelleBatiprix {
  TabellaBatiprix CE, MACR_MACR, MACR_OUVR, MATE, MATE_FAMI, MATE_GENR, OUVR_COMPO, OUVR_FAMI, OUVR_LIST_MAT,
      OUVR_OUVR, TEXT_FAMI, TEXT_CE;
};

// Reads `<nome>.seq` of the folder, its name found ignoring letter case.
// Throws TarivoxError naming the file when it is missing or unreadable.
TabellaBatiprix CaricaTabellaBatiprix(const std::string& cartella, const std::string& nome,
                                      ContestoConversione* ctx = nullptr);

// Loads every table but CE (read when the edition is chosen); the two macro
// tables only for the full base, so that a single work package does not need
// them.
void CaricaTabelleBatiprix(const std::string& cartella, bool baseCompleta, TabelleBatiprix& t,
                           ContestoConversione& ctx);

// --- Editions and work packages -----------------------------------------------

// The entry of the full base in the list of work packages.
extern const char* const kBaseCompleta;

// A `lot` of the manifest: its name and its trade codes, in manifest order.
struct LottoBatiprix {
  std::string nome;
  std::vector<std::string> codici;
};

// An entry of the work-package list: its text and the lot it stands for;
// `baseCompleta` for the full base (it stands at the last lot).
struct VoceLottoBatiprix {
  std::string testo;
  std::size_t lotto = 0;
  bool baseCompleta = false;
};

// The manifests ("manifest-*.xml", letter case ignored) of the folders, in
// the folders' order, each folder's sorted; full paths. A manifest with the
// name (case ignored) and the bytes of one listed before is left out.
std::vector<std::string> ElencaManifesti(const std::vector<std::string>& cartelle);
// A manifest's text, without the byte-order mark an editor may put first.
// Throws TarivoxError when it cannot be read.
std::string LeggiManifestoBatiprix(const std::string& percorso);
// The row of an edition in the edition list: "<titre> ( <debut> - <fin> )";
// "" when the manifest has no `edition` element.
std::string DescrizioneEdizione(std::string_view manifesto);
// The lots of the manifest, in order.
std::vector<LottoBatiprix> LeggiLotti(std::string_view manifesto);
// One (name, description) pair per lot: the labels of its trades joined by
// ", "; the last lot has no name and the description ", " + kBaseCompleta.
std::vector<std::pair<std::string, std::string>> DescriviLotti(const std::vector<LottoBatiprix>& lotti,
                                                               std::string_view manifesto);
// The entries offered for the folder's trades: each lot whose trade codes
// are all in CE (a lot named "BASE COMPLETE" never by that name), and the
// full base at the last lot when every earlier lot was offered. Entry texts
// are unique: a lot named like an earlier entry is "<name> (2)", "(3)"...
std::vector<VoceLottoBatiprix> CaricaLotti(const std::vector<LottoBatiprix>& lotti, const TabellaBatiprix& ce);
// The text describing an entry under the list ("LOT 1: gros oeuvre").
std::string DescrizioneLotto(const VoceLottoBatiprix& voce,
                             const std::vector<std::pair<std::string, std::string>>& descrizioni);
// The edition's comment: the CDATA section of `commentaire`, CR LF removed.
std::string CommentoEdizione(std::string_view manifesto);

// --- Imports -------------------------------------------------------------------

// One chapter level: records in order (ID = position + 1) and their keys.
class LivelloBatiprix {
 public:
  struct Voce {
    std::string Codice, DesSintetica, DesEstesa;
  };
  // Adds the record under `chiave` unless the key is there; the first record
  // added for a key stays. Returns the key's ID.
  int Aggiungi(const std::string& chiave, Voce v);
  // The key's ID; 0 when it is not in the list.
  int ID(const std::string& chiave) const;
  const std::vector<Voce>& Voci() const { return voci_; }

 private:
  std::vector<Voce> voci_;
  std::unordered_map<std::string, int> id_;
};

struct RigoBatiprix {
  int Tipo = 1;  // a row referring to an item of the list
  int IDEP = 0;  // the referred item's ID
  std::string Misura, Qt, Prezzo = "0";
};

// An item of the document. A fresh one per item: nothing carries over.
struct VoceBatiprix {
  std::string Tariffa, DesRidotta, DesEstesa, UnMisura;
  double Prezzo1 = 0;
  int IDSpCap = 0, IDCap = 0, IDSbCap = 0;
  double Data = 0;  // days from 30/12/1899
  int TipoRisorsa = 0;
  bool Analisi = false;
  std::vector<RigoBatiprix> Righi;
  int SpeseDef = -1, UtiliDef = -1;
  std::string Spese = "0", Utili = "0";
};

struct ImportazioneBatiprix {
  LivelloBatiprix SuperCapitoli, Capitoli, SubCapitoli;
  std::vector<VoceBatiprix> Voci;  // ID = position + 2
  // The widest integer and decimal parts of the analysis quantities.
  int CifreIntere = 0, CifreDecimali = 0;
};

// Which trades a run takes: those of one lot, or all of them.
struct FiltroLottoBatiprix {
  const LottoBatiprix* lotto = nullptr;  // nullptr: every trade
  bool Passa(const std::string& codice) const;
};

// A number of a table: "." as the decimal point ("12.50"), or written the
// French way, "," as the decimal comma and blanks or no-break spaces between
// groups of three digits ("1 234,50" is 1234.5); blanks around and a
// leading euro sign are ignored.
// The number's text as the document writes it ("1234.50") goes to `testo`.
// Empty for a text that is no finite number.
std::optional<double> NumeroBatiprix(std::string_view s, std::string* testo = nullptr);

// Overheads or profit of a trade coefficient: (c - 1) x 100, "1.15" gives
// "15". Throws TarivoxError when the text is not a number.
std::string PercentualeCoefficiente(const std::string& coefficiente);
// Widens the quantity widths by the quantity text `qt` and gives the
// quantity as the document writes it; throws TarivoxError when it is not a
// number.
std::string MisuraQuantita(const std::string& qt, int& cifreIntere, int& cifreDecimali);

// Every import step of a run: chapters, materials, rate items, then the
// finished works of the lot or, for the full base, the macro works.
void ImportaBatiprix(const TabelleBatiprix& t, const FiltroLottoBatiprix& filtro, bool baseCompleta,
                     ImportazioneBatiprix& imp, ContestoConversione& ctx);

// --- The document ----------------------------------------------------------------

// The whole document as UTF-8 bytes; `lotto` is the entry text of the run.
std::string TestoXQXEBatiprix(const ImportazioneBatiprix& imp, const std::string& lotto,
                              ContestoConversione& ctx);

// --- The run --------------------------------------------------------------------

// The run's choices, as the driver's options give them.
struct OpzioniFR_Batiprix {
  std::string lotto;      // the entry text, as the list offers it
  std::string edizione;   // the manifest's file name, letter case ignored
  std::string manifesti;  // the folder of the manifests; "" = the source folder
};

// The edition and work package of a run, checked against the folder.
struct SceltaBatiprix {
  std::string manifesto;  // path
  std::vector<LottoBatiprix> lotti;
  VoceLottoBatiprix voce;
};
// Throws TarivoxError, in the program's words, when no manifest or several
// without a choice are found, or the work package is not offered.
SceltaBatiprix ScegliBatiprix(const OpzioniFR_Batiprix& o, const std::string& cartella, TabellaBatiprix& ce);

// The whole run: the document goes to the destination's folder and name with
// ".XQXE" (or where the estimating product said), written atomically;
// nothing is left after an error or a cancel.
EsitoConversione EseguiFR_Batiprix(const RichiestaLettura& r, const DestinazioneDocumento& d,
                                   ContestoConversione& ctx);

namespace msg::fr {
inline constexpr Messaggio TabellaMancante{
    "BatiprixTabellaMancante", "Nella cartella \"%1\" manca la tabella \"%2\" dell'edizione Batiprix."};
inline constexpr Messaggio NonNumero{"BatiprixNonNumero", "\"%1\" non \xE8 un numero valido"};
inline constexpr Messaggio QuantitaTroppoGrande{"BatiprixQuantitaTroppoGrande",
                                                "La quantit\xE0 \"%1\" \xE8 troppo grande"};
inline constexpr Messaggio CampoNonNumero{"BatiprixCampoNonNumero",
                                          "Il valore \"%1\" della voce \"%2\" non \xE8 un numero: \xE8 letto come 0."};
inline constexpr Messaggio QuantitaNonValida{
    "BatiprixQuantitaNonValida",
    "La quantit\xE0 \"%1\" di una riga della voce \"%2\" non \xE8 valida: la riga \xE8 scritta con quantit\xE0 0."};
inline constexpr Messaggio DataNonValida{
    "BatiprixDataNonValida", "La data \"%1\" della voce \"%2\" non \xE8 una data valida: la voce \xE8 scritta senza data."};
inline constexpr Messaggio BooleanoNonValido{
    "BatiprixBooleanoNonValido",
    "Il valore \"%1\" dell'opera \"%2\" non \xE8 un valore vero/falso: l'opera \xE8 letta senza sotto-opere."};
inline constexpr Messaggio CoefficienteNonNumero{
    "BatiprixCoefficienteNonNumero",
    "Il coefficiente \"%1\" del corpo di stato \"%2\" non \xE8 un numero: la sua percentuale \xE8 0."};
inline constexpr Messaggio CaratteriFuoriCodePage{
    "BatiprixCaratteriFuoriCodePage",
    "La riga %1 di %2 contiene caratteri che il programma non sa scrivere: sono scritti come \"?\"."};
inline constexpr Messaggio RigaSenzaOpera{
    "BatiprixRigaSenzaOpera", "La riga %1 di %2 non \xE8 scritta: l'opera \"%3\" di cui fa parte non \xE8 in OUVR_OUVR.seq."};
inline constexpr Messaggio RigaSenzaMacro{
    "BatiprixRigaSenzaMacro",
    "La riga %1 di MACR_OUVR non \xE8 scritta: il macro-lavoro \"%2\" di cui fa parte non \xE8 in MACR_MACR.seq."};
inline constexpr Messaggio SottoOperaNonAmmessa{
    "BatiprixSottoOperaNonAmmessa",
    "La riga %1 di OUVR_COMPO non \xE8 scritta: l'opera \"%2\" non ha sotto-opere (campo 3 di OUVR_OUVR)."};
inline constexpr Messaggio OreSenzaMestiere{
    "BatiprixOreSenzaMestiere",
    "Le ore di manodopera dell'opera \"%1\" (riga %2 di OUVR_OUVR) non sono scritte: il corpo di stato della sua "
    "famiglia \"%3\" non \xE8 in CE.seq."};
inline constexpr Messaggio OreSenzaFamiglia{
    "BatiprixOreSenzaFamiglia",
    "Le ore di manodopera dell'opera \"%1\" (riga %2 di OUVR_OUVR) non sono scritte: la sua famiglia \"%3\" non "
    "\xE8 in OUVR_FAMI.seq."};
inline constexpr Messaggio OperaSenzaFamiglia{
    "BatiprixOperaSenzaFamiglia",
    "L'opera \"%1\" (riga %2 di OUVR_OUVR) non \xE8 scritta: la sua famiglia \"%3\" non \xE8 in OUVR_FAMI.seq."};
inline constexpr Messaggio MaterialeMancante{
    "BatiprixMaterialeMancante",
    "La riga %1 di OUVR_LIST_MAT non \xE8 scritta: il materiale \"%2\" dell'opera \"%3\" non \xE8 in MATE.seq."};
inline constexpr Messaggio SottoOperaMancante{
    "BatiprixSottoOperaMancante",
    "La riga %1 di OUVR_COMPO non \xE8 scritta: l'opera \"%2\", parte dell'opera \"%3\", non \xE8 in "
    "OUVR_OUVR.seq."};
inline constexpr Messaggio OperaMacroMancante{
    "BatiprixOperaMacroMancante",
    "La riga %1 di MACR_OUVR non \xE8 scritta: l'opera \"%2\" del macro-lavoro \"%3\" non \xE8 in OUVR_OUVR.seq."};
inline constexpr Messaggio NessunaEdizione{
    "BatiprixNessunaEdizione",
    "Nessuna edizione Batiprix trovata: nella cartella \"%1\" non c'\xE8 nessun file \"manifest-*.xml\"."};
inline constexpr Messaggio EdizioneNonInstallata{"BatiprixEdizioneNonInstallata",
                                                 "L'edizione Batiprix \"%1\" non \xE8 installata."};
inline constexpr Messaggio PiuEdizioni{"BatiprixPiuEdizioni",
                                       "Sono installate pi\xF9 edizioni Batiprix (%1): indicare quale convertire."};
inline constexpr Messaggio SelezionareLotto{"BatiprixSelezionareLotto", "Selezionare il LOT da importare."};
inline constexpr Messaggio LottoNonOfferto{"BatiprixLottoNonOfferto",
                                           "Il LOT \"%1\" non \xE8 tra quelli offerti dall'edizione (%2)."};
inline constexpr Messaggio LottoSenzaCorpi{
    "BatiprixLottoSenzaCorpi",
    "Il LOT \"%1\" non \xE8 tra quelli offerti dall'edizione: nessun LOT ha tutti i suoi corpi di stato nella "
    "cartella."};
}  // namespace msg::fr

// The messages the Batiprix reader can raise.
inline const std::vector<Messaggio>& MessaggiFR_Batiprix() {
  static const std::vector<Messaggio> tutti = {
      msg::fr::TabellaMancante,    msg::fr::NonNumero,           msg::fr::QuantitaTroppoGrande,
      msg::fr::CampoNonNumero,     msg::fr::QuantitaNonValida,   msg::fr::DataNonValida,
      msg::fr::BooleanoNonValido,  msg::fr::CoefficienteNonNumero, msg::fr::RigaSenzaOpera,
      msg::fr::RigaSenzaMacro,     msg::fr::SottoOperaNonAmmessa, msg::fr::CaratteriFuoriCodePage,
      msg::fr::OreSenzaMestiere,
      msg::fr::OreSenzaFamiglia,   msg::fr::OperaSenzaFamiglia,  msg::fr::MaterialeMancante,
      msg::fr::SottoOperaMancante, msg::fr::OperaMacroMancante,  msg::fr::NessunaEdizione,
      msg::fr::EdizioneNonInstallata, msg::fr::PiuEdizioni,      msg::fr::SelezionareLotto,
      msg::fr::LottoNonOfferto,    msg::fr::LottoSenzaCorpi,
  };
  return tutti;
}

}  // namespace tarivox
