// The converter registry: one descriptor per converter form class, read by
// the form factory, the converter forms, the test driver and the tests. A
// descriptor holds what the form and the driver must agree on: the kind of
// source and its browse filter, the options with the values the form can
// express, the converter's own substitution pairs, the form's policy at the
// ends of a run, its success text and the entry of its reader.
//
// The rows are lists included with two meanings (the converters'
// `convertitori.inc` of each edition): the GUI-free table of descriptors
// (Source/App/registro.cpp) and the form factory, which builds a form by the
// row's class name and hands it its row.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"

namespace tarivox {

// What the form's source edit holds.
enum class TipoSorgente {
  File,          // one file
  Cartella,      // a folder (the reader looks for its files there)
  FileMultipli,  // several files joined by ";", in the order the form asks for them
  Server,        // a database server's name, not a path
};

// Where the form's browse for its source starts. The lists' own folders
// were Windows drive paths; the last folder chosen stands in for them.
enum class CartellaIniziale {
  // The last folder chosen in a browse of any converter form; the home
  // folder while none has been chosen.
  Ultima,
  // The dialog's own start: the home folder.
  Casa,
  // The source is not browsed for (a server's name).
  Nessuna,
};

// The document a converter writes.
enum class TipoDocumento {
  XQXE,     // through TExportFormatoXQXE, with the reader entry `leggi`
  Proprio,  // its own writer (QXE text files, templates), with the entry `esegui`
};

// The whole numbers a spin or a number edit of the form can hold.
struct IntervalloNumeri {
  long long minimo = 0;
  long long massimo = 0;
};

// An option of the form, as key=value: the key in lower-case Italian after
// the form's label, the values the form can express and its design-time
// default.
struct OpzioneConvertitore {
  std::string chiave;
  // The values the form can express; empty: any text (a name read from the
  // source, a path), which the reader checks itself, or a number.
  std::vector<std::string> valori = {};
  // std::nullopt: no default. An option without a default that is not given
  // stays out of the request, so that the reader tells "not given" (keep
  // what the source or a preset says) from "given, empty".
  std::optional<std::string> predefinito = std::nullopt;
  // A comma-separated list in the order the user ticks or adds (see
  // UnisciLista); every element must be one of `valori` (when given). An
  // empty list is allowed.
  bool lista = false;
  // A whole number within these bounds, written in digits (`valori` empty).
  std::optional<IntervalloNumeri> numero = std::nullopt;
};

// key=value choices, as the form's controls give them.
using OpzioniRiga = std::map<std::string, std::string>;

// The value of a list option: its elements joined by ",", where a "," inside
// an element is written "\," and a "\" is written "\\" (a table's name may
// hold either). DividiLista reads it back; an empty value is an empty list.
std::string UnisciLista(const std::vector<std::string>& elementi);
std::vector<std::string> DividiLista(const std::string& valore);

struct DescrittoreConvertitore;

// What a reader entry receives: the tree node's caption (some forms choose
// their edition from it), the source as the form's edit holds it, and every
// option of the row that was given or has a default.
struct RichiestaLettura {
  std::string caption;
  std::string sorgente;
  OpzioniRiga opzioni;
  // The row the options belong to (a run of the form or of the driver sets
  // it): asking for a key the row does not declare is a fault of the
  // program, thrown as std::logic_error, never read as an empty text.
  const DescrittoreConvertitore* riga = nullptr;

  // The value of an option; an option that was not given and has no default
  // is absent and reads as an empty string (Data() tells the two apart).
  const std::string& Opzione(const std::string& chiave) const;
  // True when the option was given (or filled with its default).
  bool Data(const std::string& chiave) const;
  // A list option's elements (DividiLista); empty for an empty value.
  std::vector<std::string> Lista(const std::string& chiave) const;
  // The parts of a FileMultipli source, in order.
  std::vector<std::string> ParteSorgente() const;
};

// Where a converter with its own writer puts its documents.
struct DestinazioneDocumento {
  std::string cartella;  // ends with "/"
  std::string nome;      // without extension
  ProprietarioExport* proprietario = nullptr;
  // The caller has settled the document's name and agreed to replace a
  // document already there (a form that asked, or the estimating product
  // that named it): a converter that checks names or asks before replacing
  // does neither again, and writes `<cartella><nome>` with its extension.
  bool confermata = false;
};

using LettoreXQXE = void (*)(const RichiestaLettura&, TExportLivelli&, ContestoConversione&);

// The entry of a row whose reader has no choices: the reader with its
// options' defaults on the request's source. A row names it as
// `.leggi = LeggiSenzaOpzioni<OpzioniX, LeggiPrezzarioX>`.
template <typename Opzioni,
          void (*Leggi)(const Opzioni&, const std::string&, TExportLivelli&, ContestoConversione&)>
void LeggiSenzaOpzioni(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  Leggi(Opzioni{}, r.sorgente, exp, ctx);
}
using EsecuzionePropria = EsitoConversione (*)(const RichiestaLettura&, const DestinazioneDocumento&,
                                               ContestoConversione&);
// The success text: started by the estimating product or not, the path of
// the written document as the user chose it, and the run's result (the
// documents it put in place).
using TestoRiuscita = std::string (*)(bool avviatoDaCalcora, const std::string& nomeFileRisultato,
                                      const RisultatoConversione& risultato);

struct DescrittoreConvertitore {
  const char* form = "";
  TipoSorgente sorgente = TipoSorgente::File;
  // The filter of the source's open dialog, as "Text|*.txt|All|*.*";
  // nullptr: the form browses a folder, or sets a filter of its own.
  const char* filtro = nullptr;
  // Where the browse for the source starts. Every row declares it (the
  // registry test checks that it does, and that it fits the source).
  std::optional<CartellaIniziale> cartellaIniziale = std::nullopt;
  TipoDocumento documento = TipoDocumento::XQXE;
  std::vector<OpzioneConvertitore> opzioni = {};
  // The converter's own (search, replacement) pairs, applied before the
  // generic ones to every description the exporter writes.
  std::vector<std::pair<std::string, std::string>> sostituzioni = {};
  // The form's policy at the ends of a run: a cancel request made before
  // the run is cleared when it starts; after an error shown by the run the
  // form closes (false: it goes back to its settings page for another try).
  bool azzeraInterrompiAllAvvio = true;
  bool chiudiDopoErrore = true;
  TestoRiuscita testoRiuscita = nullptr;  // nullptr: the standard text
  LettoreXQXE leggi = nullptr;
  EsecuzionePropria esegui = nullptr;
};

// Every registered converter, in the order of the editions' lists.
const std::vector<DescrittoreConvertitore>& Convertitori();
// nullptr when no converter of that form class is registered.
const DescrittoreConvertitore* TrovaConvertitore(const std::string& form);

// An option the form cannot express: an unknown key or a value outside the
// row's values. The driver reports it as a usage error.
class ErroreOpzione : public std::runtime_error {
 public:
  explicit ErroreOpzione(const std::string& testo) : std::runtime_error(testo) {}
};

// The given options checked against the row and completed with the
// defaults; an option without a default that is not given stays absent.
// Throws ErroreOpzione naming the key and the allowed values.
OpzioniRiga CompletaOpzioni(const DescrittoreConvertitore& d, const OpzioniRiga& date);

// The success text of a run of this converter.
std::string TestoRiuscitaConvertitore(const DescrittoreConvertitore& d, bool avviatoDaCalcora,
                                      const std::string& nomeFileRisultato, const RisultatoConversione& risultato);

// The owner of the exporter gets the row's substitution pairs.
void ApplicaSostituzioni(const DescrittoreConvertitore& d, ProprietarioExportStandard& proprietario);

// A run of the row without its window, as the test driver makes it: the
// owner gets the base and the row's substitution pairs, an XQXE row is read
// into an XQXE exporter writing `<cartella><nome>.XQXE`, a row with its own
// writer runs `esegui`. `cartella` ends with "/". The result names the
// document as the exporter names it, with what the run wrote and warned of.
RisultatoConversione EseguiConvertitoreSenzaForm(const DescrittoreConvertitore& d, const RichiestaLettura& richiesta,
                                                 const std::string& cartella, const std::string& nome,
                                                 ProprietarioExportStandard& proprietario, ContestoConversione& ctx);

}  // namespace tarivox
