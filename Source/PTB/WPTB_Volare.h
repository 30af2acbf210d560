// The Volare import run, without its window: the chosen budget's records
// turned into items, compositions and composition rows, and the XQXE
// document written from its text template. The wizard (forms/WPTB_Volare)
// and the test driver both run it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PTB/V2K_DMProgramma.h"
#include "Shared/core/messaggi.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/registro.h"

namespace tarivox::msg::ptb {
inline constexpr Messaggio RigaOrfana{
    "VolareRigaOrfana",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 non \xE8 scritta: la sua composizione \"%3\" non \xE8 "
    "tra quelle del preventivo (componente \"%4\")."};
inline constexpr Messaggio RigaSenzaComposizione{
    "VolareRigaSenzaComposizione",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 non \xE8 scritta: la sua composizione non \xE8 in "
    "TV1_ITOR (componente \"%3\")."};
inline constexpr Messaggio ComponenteMancante{
    "VolareComponenteMancante",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 non \xE8 scritta: il suo componente non \xE8 in TV1_ITOR."};
inline constexpr Messaggio NonCreaFile{"VolareNonCreaFile", "Impossibile creare il file \"%1\": %2"};
inline constexpr Messaggio NonScriveFile{"VolareNonScriveFile", "Impossibile scrivere il file \"%1\": %2"};
}  // namespace tarivox::msg::ptb

namespace tarivox {
// The messages of the Volare reader that the language files translate (the
// others are written in the edition's language).
inline const std::vector<Messaggio>& MessaggiPTB_Volare() {
  static const std::vector<Messaggio> tutti = {msg::ptb::RigaOrfana, msg::ptb::ComponenteMancante,
                                               msg::ptb::RigaSenzaComposizione, msg::ptb::NonCreaFile,
                                               msg::ptb::NonScriveFile};
  return tutti;
}
}  // namespace tarivox

namespace tarivox::v2k {

// A row of a composition's cost analysis.
struct TRigoAnalisi {
  int Tipo = -1;    // the component's kind
  int IDVoce = 0;   // the component's document ID
  std::string Codice;
  std::string Quantita;
};

// An item of the document: elementary (1) or composition (2).
struct TVoceEP {
  int Tipo = -1;
  int ID = 0;
  std::array<int, 3> IdxLivelli{-1, -1, -1};
  std::string Codice, Descrizione, DesEstesa, UnMisura, Prezzo;
  int TipoRisorsa = 0;
  std::vector<TRigoAnalisi> Righi;
};

// The work lists of one run.
struct ListeVolare {
  std::vector<TVoceEP> VociComposte;    // sorted by code (case ignored) after step 2
  std::vector<TVoceEP> VociElementari;  // in the order they were met
  std::array<std::vector<std::string>, 3> Livelli;  // "code|$|description" per level
  // Look-ups by code with case ignored, and by level element.
  std::unordered_map<std::string, size_t> idxComposte, idxElementari;
  std::array<std::unordered_map<std::string, int>, 3> idxLivelli;

  ListeVolare();
  int IndiceLivello(int livello, const std::string& elemento);
};

// The steps of a run: the step's caption and the warnings go to the caller.
struct PassiVolare {
  std::function<void(const std::string&)> MostraPasso;
};

// Steps 2 to 4 on the data module's open budget (items and compositions
// open). `livelloVoci` is the budget's item level (ESTR1_NIV_ITEM).
// Throws TarivoxError with the importer's message.
void LeggiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx);
void LeggiRighiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx);
void LeggiVociElementari(TDMPrg_V2K& dm, long long livelloVoci, ListeVolare& l, ContestoConversione& ctx);

// The whole XQXE document (UTF-8 bytes).
std::string TestoXQXE(const ListeVolare& l, const std::string& descrizioneCatalogo, ContestoConversione& ctx);

// The five steps for a budget of the list; the document is written
// atomically to `percorso` (an existing file is replaced only when the new
// one is complete). Throws TarivoxError with the importer's message, or
// OperazioneAnnullata.
void Converti(TDMPrg_V2K& dm, const Opera& opera, const std::string& descrizioneCatalogo, const std::string& percorso,
              ContestoConversione& ctx, const PassiVolare& passi = {});

// The proposed catalogue description: "name - Região: region - Mês: month".
std::string CalcolaDescrizioneCatalogo(const Opera& o);

// The output path for a typed file name (Windows-1252 text) in a folder
// (a path as the file system spells it): ".XQXE" appended unless the name
// ends with it; the name spelt in UTF-8 on disk. Returns the message to
// show ("" when the name is good).
std::string PercorsoUscitaVolare(const std::string& cartella, const std::string& nomeFile, std::string& percorso);
// A path of the file system as text of the messages (Windows-1252).
std::string TestoPercorso(const std::string& percorso);

// The saved server and login (never the password), in the user's config
// folder.
std::string FileIniVolare();
void LeggiIniVolare(std::string& server, std::string& utente);
void SalvaIniVolare(const std::string& server, const std::string& utente);

// The registry's entry: the driver's run of the import.
EsitoConversione EseguiVolare(const RichiestaLettura& r, const DestinazioneDocumento& dest, ContestoConversione& ctx);

// The texts of the run.
extern const char* const kMessaggioNomeVuoto;
extern const char* const kMessaggioNomeNonValido;
extern const char* const kDomandaSostituisci;  // "%s": the path

}  // namespace tarivox::v2k
