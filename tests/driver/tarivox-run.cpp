// tarivox-run --caption "<tree caption>" --source <path> --output-dir <dir>
//             --output-name <name> [key=value ...]
//
// Runs the procedure of a tree node without its window: the same reader, the
// same exporter and the same run as its form, with the messages printed
// instead of shown. Exit status: 0 when the document was written, 1 on an
// error or an empty result, 2 on a usage error.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/routines.h"
#include "tabellaletture.h"

using namespace tarivox;

namespace {

int Uso(const std::string& perche) {
  std::cerr << "tarivox-run: " << perche << "\n"
            << "uso: tarivox-run --caption \"<caption>\" --source <sorgente> --output-dir <cartella> "
               "--output-name <nome> [chiave=valore ...]\n";
  return 2;
}

// The captions are Windows-1252 in the table; the command line is UTF-8.
const Procedura* TrovaProcedura(const std::string& caption) {
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB})
    for (const Procedura& p : TabellaProcedure(e))
      if (p.caption == caption) return &p;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string caption, sorgente, cartella, nome;
  bool haCaption = false, haSorgente = false, haCartella = false, haNome = false;
  OpzioniRiga opzioni;
  for (int i = 1; i < argc; ++i) {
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
      return Uso("argomento non riconosciuto: " + a);
    if (!ok) return Uso("manca il valore di " + a);
  }
  if (!haCaption || !haSorgente || !haCartella || !haNome)
    return Uso("servono --caption, --source, --output-dir e --output-name");

  std::string captionCp = IsValidUtf8(caption) ? Utf8ToCp1252(caption) : caption;
  const Procedura* proc = TrovaProcedura(captionCp);
  if (!proc) return Uso("nessuna procedura con la caption \"" + caption + "\"");
  if (proc->azione != AzioneProcedura::Convertitore) return Uso("\"" + caption + "\" non apre un convertitore");
  const LetturaDriver* lettura = TrovaLettura(proc->form);
  if (!lettura) return Uso("la procedura \"" + caption + "\" (" + proc->form + ") non \xC3\xA8 ancora disponibile");
  for (const auto& [chiave, v] : opzioni) {
    bool nota = false;
    for (const std::string& k : lettura->chiavi) nota = nota || k == chiave;
    if (!nota) return Uso("opzione sconosciuta per " + proc->form + ": " + chiave);
  }

  // Every message the run would show is printed; a question is answered as
  // a user who agrees would answer it.
  SetMessageSink([](const std::string& testo, const std::string& titolo, unsigned flags) {
    std::cout << Cp1252ToUtf8(titolo) << ": " << Cp1252ToUtf8(testo) << std::endl;
    return (flags & 0xF) == mb::YESNO || (flags & 0xF) == mb::YESNOCANCEL ? id::YES : id::OK;
  });

  // Paths reach the file system as the command line gave them; messages show
  // them in the program's code page, as the form does.
  auto mostrato = [](const std::string& p) { return IsValidUtf8(p) ? Utf8ToCp1252(p) : p; };
  try {
    // Several files joined by ";" (the procedures that ask for two tables):
    // each must be readable before anything is written.
    size_t inizio = 0;
    while (inizio <= sorgente.size()) {
      size_t fine = sorgente.find(';', inizio);
      if (fine == std::string::npos) fine = sorgente.size();
      const std::string parte = sorgente.substr(inizio, fine - inizio);
      ControllaFileLeggibile(parte, mostrato(parte));
      inizio = fine + 1;
    }
  } catch (const TarivoxError& e) {
    MostraMessaggio(e.TestoCompleto(), TestoDidascalia(Didascalia::Errore), mb::ICONERROR);
    return 1;
  }

  ProprietarioExportStandard proprietario;
  proprietario.CaricaTabSostituzioni();
  if (lettura->sostituzioni) proprietario.TabSostituzioni0 = lettura->sostituzioni();

  TExportFormatoXQXE exp(&proprietario);
  exp.PathRisultato = CartellaConBarra(cartella);
  exp.NomeRisultato = nome;
  exp.FileSorgente = sorgente;
  exp.ContaVociEP = 1;

  ContestoConversione ctx;
  EsitoConversione esito = EseguiConversioneExport(
      exp, 0, 0, [&] { lettura->leggi(opzioni, sorgente, exp, ctx); }, ctx);
  if (esito == EsitoConversione::Riuscita) {
    std::cout << Cp1252ToUtf8(TestoConversioneRiuscitaXQXE(false, mostrato(exp.PathRisultato + exp.NomeRisultato)))
              << std::endl;
    return 0;
  }
  if (esito == EsitoConversione::Annullata || esito == EsitoConversione::Rifiutata)
    std::cout << Cp1252ToUtf8(TestoConversioneInterrottaStandard()) << std::endl;
  return 1;
}
