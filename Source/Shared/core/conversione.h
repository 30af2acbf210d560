// The run that every converter writing through an exporter shares: open the
// exporter, let the reader fill it, save and close it. It is the one place
// where a run's errors are caught and shown; the wizard form and the test
// driver both call it, so a procedure behaves alike with and without its
// window.
//
// A reader is a function of its own file taking an options struct, the
// source, the exporter and a ContestoConversione. It reads row by row, calls
// ctx.ControllaAnnullamento() before each row, hands each item to the
// exporter with ScriviVoce, and returns normally at the end of the source.
// It never shows a message: errors are thrown as TarivoxError, a cancel as
// OperazioneAnnullata.
//
// This is also the edge where every outcome reaches the user: errors and the
// program's own messages through MostraErrore and MostraAvviso, a run's
// warnings with its success text through TestoRiuscitaConAvvisi. Nothing
// else in the program shows a message box but the questions the forms ask.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"

namespace tarivox {

enum class EsitoConversione {
  Riuscita,   // the document was saved
  Annullata,  // the user stopped the run: nothing written, no message
  Rifiutata,  // the exporter did not open (overwrite declined, folder missing): it showed why
  Errore,     // an error was shown: nothing written
};

// What a run hands back to whoever started it.
struct RisultatoConversione {
  EsitoConversione esito = EsitoConversione::Errore;
  // The output folder and name the run wrote to, as its success text names
  // it (the writer adds its extension).
  std::string nome;
  // The documents put in place, as the file system names them, in the order
  // they were written.
  std::vector<std::string> scritti;
  // The reader's warnings: shown with the success text.
  std::vector<std::string> avvisi;

  bool Riuscita() const { return esito == EsitoConversione::Riuscita; }
};

// The result of a run that ended with `esito`: the documents and warnings
// the context gathered.
RisultatoConversione RisultatoDi(EsitoConversione esito, const ContestoConversione& ctx, std::string nome);

// Hands the exporter's item record to it, counts the item and moves the
// progress one step. Returns the exporter's ID of the item.
std::int32_t ScriviVoce(TExportSuper& exp, ContestoConversione& ctx);

// Opens the exporter (kind 0 for a price list), runs the reader, and saves
// and closes the document. A cancel discards the document; an error or a
// source that gave no item is shown ("ERRORE") and discards it as well. The
// exporter is closed on every way out.
EsitoConversione EseguiConversioneExport(TExportSuper& exp, std::int16_t tipo, FlagsRicalcolo ricalcolo,
                                         const std::function<void()>& leggi, ContestoConversione& ctx);

// Points the exporter at its document `<cartella><nome>` (cartella ends with
// "/") and names the source it is converted from.
void ImpostaUscita(TExportSuper& exp, const std::string& cartella, const std::string& nome,
                   const std::string& sorgente);

// The run of a converter that writes its document itself through `exp`:
// `prepara` reads what must be known before the exporter opens (kind
// `tipo`), `scrivi` writes the document, then the exporter is closed. An
// exporter that does not open ends the run (Rifiutata, it showed why); a
// cancel or an error discards the document and closes the exporter, the
// error being shown; so does any other exception (a std::bad_alloc while
// reading is a failure shown, not a crash).
EsitoConversione EseguiScritturaPropria(TExportSuper& exp, std::int16_t tipo, FlagsRicalcolo ricalcolo,
                                        const std::function<void()>& prepara, const std::function<void()>& scrivi);

// Shows an error through the message sink, the one way every operation
// renders one: a failure under "Errore imprevisto" and a line break, a
// message of the program's own as it stands; each with its caption.
void MostraErrore(const TarivoxError& e);
// Any other exception is a failure: "Errore imprevisto" and its text.
void MostraErrore(const std::exception& e);

// A message of the program's own that is no question (a form refusing a
// choice, a piece of information): shown as written, with its caption and
// the icon of `flags`. The caption is one of the program's, or a text of
// the edition's language file.
void MostraAvviso(const std::string& testo, Didascalia didascalia, unsigned flags);
void MostraAvviso(const std::string& testo, const std::string& didascalia, unsigned flags);

// The text of the end-of-conversion box: the run's warnings, one a line,
// ahead of its success text; past the first kAvvisiMostrati, one line says
// how many more there are, so that the box fits the screen.
inline constexpr size_t kAvvisiMostrati = 20;
std::string TestoRiuscitaConAvvisi(const std::vector<std::string>& avvisi, const std::string& testo);

// The run warning for a price that is no number (or too large to hold): the
// item `voce` is written at price 0; the warning names it, the text as the
// source writes it and where it stands.
void AvvisaPrezzoNonNumero(ContestoConversione& ctx, std::string_view testo, std::string_view voce,
                           const Luogo& dove);

// The message of an error that ends a run: "Errore imprevisto", a line
// break and the error's own text.
std::string TestoErroreImprevisto(const std::string& dettaglio);

// The success text of the end-of-conversion box: with a start by the
// estimating product, the request to close the program; otherwise the name
// of the written document as written, with its ".XQXE".
std::string TestoConversioneRiuscitaXQXE(bool avviatoDaCalcora, const std::string& nomeFileRisultato);

// The output path and name with ".XQXE" appended unless it ends with it.
std::string NomeDocumentoXQXE(const std::string& nomeFileRisultato);

// "ATTENZIONE!!!", a line break and "Conversione interrotta!!!".
std::string TestoConversioneInterrottaStandard();

// The text shown when the reader found no item in the source.
extern const char* const kMsgNessunaVoce;

// The error of a source in which the reader found no item: the program's own
// message in the edition's language, shown as it stands (never as an
// unexpected failure). Every reader that tells it itself throws this one.
TarivoxError ErroreNessunaVoce();

// The message of the wizard for a file or folder name with a refused
// character (caption "Messaggio").
extern const char* const kMsgNomeNonValido;

// The wizard's message when the output folder or name is missing
// (caption "INFORMAZIONE").
extern const char* const kMsgMancaUscita;

// The output name is a file name, not a path: one holding "/" ("../x")
// would write into another folder; an empty one, and one beginning with "."
// or "-", are refused too. Throws TarivoxError with the wizard's message
// for a bad name (kMsgMancaUscita for an empty one). The form and the test
// driver refuse names through this one check.
void ControllaNomeRisultato(const std::string& nome);

// Throws TarivoxError when the file cannot be opened for reading, so that a
// form can refuse a source before anything else happens. The message names
// the file as `nomeMostrato` (the path itself when empty): a form passes the
// text of its edit, the path being in the file system's own bytes.
void ControllaFileLeggibile(const std::string& path, const std::string& nomeMostrato = {});

}  // namespace tarivox
