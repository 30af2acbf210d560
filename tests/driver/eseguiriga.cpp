// A run of a procedure without its window, as tarivox-run makes it from its
// command line: the arguments after the program's name, what it prints on
// standard output and on standard error, and its exit status. The
// integration tests call it in their own process; tarivox-run wraps it.
#include <cstdio>
#include <ostream>
#include <vector>
#include <iostream>
#include <memory>
#include <string>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/traduzioni.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/conversione.h"
#include "Shared/core/messaggi.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "eseguiriga.h"

using namespace tarivox;

namespace {

// A usage error, in the language of the procedure's edition once the
// caption is known (Italian before); `perche` is a text of the code page.
int Uso(std::ostream& err, const std::string& perche) {
  err << "tarivox-run: " << Cp1252ToUtf8(perche) << "\n"
      << Cp1252ToUtf8(TestoMessaggio(msg::UsoRiga)) << "\n"
      << "  " << Cp1252ToUtf8(TestoMessaggio(msg::UsoLista)) << "\n";
  return 2;
}

// The captions are Windows-1252 in the table; the command line is UTF-8.
const Procedura* TrovaProceduraInTutte(const std::string& caption, Edizione& edizione) {
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB})
    if (const Procedura* p = TrovaProcedura(e, caption)) {
      edizione = e;
      return p;
    }
  return nullptr;
}

// Paths reach the file system as the command line gave them; messages show
// them in the program's code page, as the form does.
std::string Mostrato(const std::string& p) { return IsValidUtf8(p) ? Utf8ToCp1252(p) : p; }

// The source must be what the form's edit would accept before anything is
// written: a readable file, a folder, or readable files joined by ";".
void ControllaSorgente(const DescrittoreConvertitore& d, const std::string& sorgente) {
  switch (d.sorgente) {
    case TipoSorgente::File:
      ControllaFileLeggibile(sorgente, Mostrato(sorgente));
      break;
    case TipoSorgente::FileMultipli: {
      size_t inizio = 0;
      while (inizio <= sorgente.size()) {
        size_t fine = sorgente.find(';', inizio);
        if (fine == std::string::npos) fine = sorgente.size();
        const std::string parte = sorgente.substr(inizio, fine - inizio);
        ControllaFileLeggibile(parte, Mostrato(parte));
        inizio = fine + 1;
      }
      break;
    }
    case TipoSorgente::Cartella:
      if (!EsisteCartella(sorgente))
        throw TarivoxError(TestoMessaggio(msg::CartellaNonEsiste, {Mostrato(sorgente)})).Proprio(mb::ICONERROR);
      break;
    case TipoSorgente::Server:
      break;
  }
}

}  // namespace

int tarivox::EseguiRiga(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const size_t argc = argv.size();
  std::string caption, sorgente, cartella, nome;
  bool haCaption = false, haSorgente = false, haCartella = false, haNome = false;
  OpzioniRiga opzioni;
  for (size_t i = 0; i < argc; ++i) {
    std::string a = argv[i];
    auto valore = [&](std::string& dove, bool& visto) {
      if (i + 1 >= argc) return false;
      dove = argv[++i];
      visto = true;
      return true;
    };
    bool ok = true;
    if (a == "--caption") ok = valore(caption, haCaption);
    else if (a == "--source") ok = valore(sorgente, haSorgente);
    else if (a == "--output-dir") ok = valore(cartella, haCartella);
    else if (a == "--output-name") ok = valore(nome, haNome);
    else if (a.rfind("--", 0) != 0 && a.find('=') != std::string::npos && a.find('=') > 0)
      opzioni[a.substr(0, a.find('='))] = a.substr(a.find('=') + 1);
    else
      return Uso(err, TestoMessaggio(msg::UsoArgomento, {Mostrato(a)}));
    if (!ok) return Uso(err, TestoMessaggio(msg::UsoMancaValore, {Mostrato(a)}));
  }
  if (!haCaption || !haSorgente || !haCartella || !haNome) return Uso(err, TestoMessaggio(msg::UsoServono));

  std::string captionCp = IsValidUtf8(caption) ? Utf8ToCp1252(caption) : caption;
  Edizione edizione = Edizione::IT;
  const Procedura* proc = TrovaProceduraInTutte(captionCp, edizione);
  if (!proc) return Uso(err, TestoMessaggio(msg::UsoNessunaProcedura, {captionCp}));
  // The run speaks the language of the procedure's edition, as the program
  // started in that edition does; the texts of before come back at the end,
  // so that runs made one after the other in one process stay apart.
  struct RipristinaTesti {
    TraduttoreTesti prima;
    bool cambiato = false;
    ~RipristinaTesti() {
      if (cambiato) ImpostaTraduttoreTesti(std::move(prima));
    }
  } testi;
  if (edizione != Edizione::IT) {
    const std::string codice = CodiceEdizione(edizione);
    testi.prima = ImpostaTraduttoreTesti(nullptr);
    testi.cambiato = true;
    try {
      CaricaFileLingua(std::string(TARIVOX_RESOURCES) + "/" + codice + "/Tarivox." + codice + ".LSYS");
    } catch (const TarivoxError& e) {
      return Uso(err, e.Messaggio());
    }
  }
  if (proc->azione != AzioneProcedura::Convertitore) return Uso(err, TestoMessaggio(msg::UsoNonConvertitore, {captionCp}));
  const DescrittoreConvertitore* d = TrovaConvertitore(proc->form);
  if (!d) return Uso(err, TestoMessaggio(msg::UsoNonDisponibile, {captionCp, proc->form}));
  RichiestaLettura richiesta{captionCp, sorgente, {}};
  try {
    richiesta.opzioni = CompletaOpzioni(*d, opzioni);
  } catch (const ErroreOpzione& e) {
    return Uso(err, e.what());
  }

  // Every message the run would show is printed; a question is answered as
  // a user who agrees would answer it.
  struct RipristinaSink {
    MessageSink prima;
    ~RipristinaSink() { SetMessageSink(std::move(prima)); }
  } ripristina{SetMessageSink([&out](const std::string& testo, const std::string& titolo, unsigned flags) {
    out << Cp1252ToUtf8(titolo) << ": " << Cp1252ToUtf8(testo) << std::endl;
    return (flags & 0xF) == mb::YESNO || (flags & 0xF) == mb::YESNOCANCEL ? id::YES : id::OK;
  })};

  // The exporter gives the document its extension: a name that already
  // ends with it would be written NAME.XQXE.XQXE.
  if (nome.size() >= 5 && nome.compare(nome.size() - 5, 5, ".XQXE") == 0) nome.resize(nome.size() - 5);
  try {
    ControllaNomeRisultato(nome);
    ControllaSorgente(*d, sorgente);
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return 1;
  }

  ProprietarioExportStandard proprietario;
  ContestoConversione ctx;
  const RisultatoConversione risultato =
      EseguiConvertitoreSenzaForm(*d, richiesta, CartellaConBarra(cartella), nome, proprietario, ctx);
  const EsitoConversione esito = risultato.esito;
  if (esito == EsitoConversione::Riuscita) {
    // The end-of-conversion box as the form shows it: the warnings, one a
    // line, on standard error, then the success text.
    out << std::flush;
    // Written some at a time, not one call each: a large source may give
    // thousands.
    std::string avvisi;
    for (const std::string& a : risultato.avvisi) {
      avvisi += Cp1252ToUtf8(a);
      avvisi += "\r\n";
      if (avvisi.size() >= 64 * 1024) {
        err << avvisi << std::flush;
        avvisi.clear();
      }
    }
    err << avvisi << std::flush;
    out << Cp1252ToUtf8(TestoRiuscitaConvertitore(*d, false, Mostrato(risultato.nome), risultato))
              << std::endl;
    return 0;
  }
  if (esito == EsitoConversione::Annullata || esito == EsitoConversione::Rifiutata)
    out << Cp1252ToUtf8(TestoConversioneInterrottaStandard()) << std::endl;
  return 1;
}
