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
inline constexpr Messaggio ComposizioneSeStessa{
    "VolareComposizioneSeStessa",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 non \xE8 scritta: la composizione \"%3\" elenca se "
    "stessa tra i suoi componenti."};
inline constexpr Messaggio ComposizioneInCiclo{
    "VolareComposizioneInCiclo",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 non \xE8 scritta: la composizione \"%3\" avrebbe tra "
    "i suoi componenti \"%4\", che gi\xE0 la contiene (%5), e la sua analisi sarebbe un ciclo."};
inline constexpr Messaggio ComponenteCompostoAltraOpera{
    "VolareComponenteCompostoAltraOpera",
    "La riga di TV1_COMP con ITOR1_COD %1 e ITOR1_COD0 %2 ha per componente \"%3\", una composizione del "
    "preventivo con OBRA2_COD %4: nella composizione \"%5\" \xE8 scritto come elemento, senza la sua analisi."};
inline constexpr Messaggio CoefficienteNonNumero{
    "VolareCoefficienteNonNumero",
    "Il coefficiente \"%1\" (COMP1_COE) della riga di TV1_COMP con ITOR1_COD %2 e ITOR1_COD0 %3 non \xE8 un "
    "numero: la riga della composizione \"%4\" per il componente \"%5\" \xE8 scritta con quantit\xE0 0."};
inline constexpr Messaggio LivelloNonVoce{
    "VolareLivelloNonVoce",
    "La voce \"%1\" di TV1_ITOR con ITOR1_COD %2 ha il prezzo %3 ma il livello %4 (NIVE1_COD), che non \xE8 "
    "quello delle voci: non \xE8 scritta."};
inline constexpr Messaggio TestoNonIntero{
    "VolareTestoNonIntero",
    "Il codice, il testo o l'unit\xE0 della voce \"%1\" di TV1_ITOR con ITOR1_COD %2 contiene caratteri che la "
    "code page Windows-1252 non ha: sono scritti come \"?\"."};
inline constexpr Messaggio NonCreaFile{"VolareNonCreaFile", "Impossibile creare il file \"%1\": %2"};
inline constexpr Messaggio NonScriveFile{"VolareNonScriveFile", "Impossibile scrivere il file \"%1\": %2"};

// The importer's own texts: the Brazilian edition's words are the program's
// own here, so they stand as the texts given without a language file.
inline constexpr Messaggio CadeiaSemIgual{"VolareCadeiaSemIgual", "Cadeia de conex\xE3o ODBC inv\xE1lida: falta \"=\" depois de \"%1\"."};
inline constexpr Messaggio CadeiaSemChave{"VolareCadeiaSemChave", "Cadeia de conex\xE3o ODBC inv\xE1lida: falta \"}\" no valor de %1."};
inline constexpr Messaggio CadeiaSemDriver{"VolareCadeiaSemDriver", "Cadeia de conex\xE3o ODBC inv\xE1lida: falta DRIVER."};
inline constexpr Messaggio ServidorNaoIndicado{"VolareServidorNaoIndicado", "Servidor n\xE3o indicado."};
inline constexpr Messaggio ErroConexao{"VolareErroConexao", "Ocorreu um erro ao tentar conectar ao Servidor SQL!"};
inline constexpr Messaggio SemConexao{"VolareSemConexao", "Sem conex\xE3o."};
inline constexpr Messaggio ErroLeituraBancos{"VolareErroLeituraBancos", "Ocorreu um erro durante a leitura dos BANCOS a serem importados."};
inline constexpr Messaggio ErroLeituraEstrutura{"VolareErroLeituraEstrutura", "Ocorreu um erro durante a leitura da estrutura de dados."};
inline constexpr Messaggio OdbcNaoIniciado{"VolareOdbcNaoIniciado", "O gerenciador ODBC (unixODBC) n\xE3o p\xF4" "de ser iniciado."};
inline constexpr Messaggio FreeTdsAusente{"VolareFreeTdsAusente", "O driver ODBC \"FreeTDS\" n\xE3o est\xE1 registrado (odbcinst -q -d)."};
inline constexpr Messaggio NomeVuoto{"VolareNomeVuoto", "Especifique o nome de um arquivo existente."};
inline constexpr Messaggio NomeNonValido{"VolareNomeNonValido", "O nome do arquivo/diret\xF3rio n\xE3o \xE9 v\xE1lido.\r" "S\xE3o permitidos somente: LETRAS (mai\xFAsculas e min\xFAsculas), ESPA\xC7O, N\xDAMEROS, PAR\xCANTESES, H\xCD" "FEN [-], UNDERSCORE [_]."};
inline constexpr Messaggio DomandaSostituisci{"VolareDomandaSostituisci", "ATEN\xC7\xC3O!!!\r\nO arquivo %1 j\xE1 existe: voc\xEA deseja substitu\xED-lo?"};
inline constexpr Messaggio Passo{"VolarePasso", "Passo %1/5..."};
inline constexpr Messaggio ErroComposicoes{"VolareErroComposicoes", "Ocorreu um erro durante a leitura das Composi\xE7\xF5" "es."};
inline constexpr Messaggio ErroDadosComposicoes{"VolareErroDadosComposicoes", "Ocorreu um erro durante a leitura dos dados das Composi\xE7\xF5" "es."};
inline constexpr Messaggio ErroItensElementares{"VolareErroItensElementares", "Ocorreu um erro durante a leitura de dados de itens elementares n\xE3o inclu\xED" "dos nas Composi\xE7\xF5" "es."};
inline constexpr Messaggio ErroGravacao{"VolareErroGravacao", "Ocorreu um erro durante a grava\xE7\xE3o do documento XQXE."};
inline constexpr Messaggio SemItens{"VolareSemItens", "O Banco de Dados escolhido n\xE3o cont\xE9m itens: nenhum documento foi gravado."};
inline constexpr Messaggio NenhumBanco{"VolareNenhumBanco", "Nenhum Banco de Dados encontrado no Servidor SQL."};
inline constexpr Messaggio BancoNaoEncontrado{"VolareBancoNaoEncontrado", "O Banco de Dados %1 n\xE3o foi encontrado."};
inline constexpr Messaggio SemSQLDMO{"VolareSemSQLDMO", "A dll SQLDMO n\xE3o est\xE1 presente ou n\xE3o est\xE1 registrada: o programa n\xE3o pode ser usado!"};
inline constexpr Messaggio SalvarAutenticacao{"VolareSalvarAutenticacao", "Voc\xEA deseja salvar os dados de conex\xE3o ao Servidor SQL do qual deseja obter os dados a serem exportados?"};
inline constexpr Messaggio ErroSalvarAutenticacao{"VolareErroSalvarAutenticacao", "Ocorreu um erro ao salvar os dados de autentica\xE7\xE3o."};
inline constexpr Messaggio ErroInesperado{"VolareErroInesperado", "Erro inesperado"};
inline constexpr Messaggio SelecioneBanco{"VolareSelecioneBanco", "Selecione um Banco de Dados na lista."};
}  // namespace tarivox::msg::ptb

namespace tarivox {
// The messages of the Volare importer, each a text of the language file.
inline const std::vector<Messaggio>& MessaggiPTB_Volare() {
  static const std::vector<Messaggio> tutti = {msg::ptb::RigaOrfana, msg::ptb::ComponenteMancante,
                                               msg::ptb::RigaSenzaComposizione, msg::ptb::ComposizioneSeStessa,
                                               msg::ptb::ComposizioneInCiclo,
                                               msg::ptb::ComponenteCompostoAltraOpera,
                                               msg::ptb::CoefficienteNonNumero, msg::ptb::LivelloNonVoce,
                                               msg::ptb::TestoNonIntero,
                                               msg::ptb::NonCreaFile,
                                               msg::ptb::NonScriveFile,
                                               msg::ptb::CadeiaSemIgual,
                                               msg::ptb::CadeiaSemChave,
                                               msg::ptb::CadeiaSemDriver,
                                               msg::ptb::ServidorNaoIndicado,
                                               msg::ptb::ErroConexao,
                                               msg::ptb::SemConexao,
                                               msg::ptb::ErroLeituraBancos,
                                               msg::ptb::ErroLeituraEstrutura,
                                               msg::ptb::OdbcNaoIniciado,
                                               msg::ptb::FreeTdsAusente,
                                               msg::ptb::NomeVuoto,
                                               msg::ptb::NomeNonValido,
                                               msg::ptb::DomandaSostituisci,
                                               msg::ptb::Passo,
                                               msg::ptb::ErroComposicoes,
                                               msg::ptb::ErroDadosComposicoes,
                                               msg::ptb::ErroItensElementares,
                                               msg::ptb::ErroGravacao,
                                               msg::ptb::SemItens,
                                               msg::ptb::NenhumBanco,
                                               msg::ptb::BancoNaoEncontrado,
                                               msg::ptb::SemSQLDMO,
                                               msg::ptb::SalvarAutenticacao,
                                               msg::ptb::ErroSalvarAutenticacao,
                                               msg::ptb::SelecioneBanco,
                                               msg::ptb::ErroInesperado,
  };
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
  std::string Record;  // its ITOR1_COD in TV1_ITOR, in decimal
  std::vector<TRigoAnalisi> Righi;
};

// The work lists of one run.
struct ListeVolare {
  std::vector<TVoceEP> VociComposte;    // sorted by code (case ignored) after step 2
  std::vector<TVoceEP> VociElementari;  // in the order they were met
  std::array<std::vector<std::string>, 3> Livelli;  // "code|$|description" per level
  // Look-ups by record (ITOR1_COD in decimal): two records are two items,
  // whatever their codes; and by level element.
  std::unordered_map<std::string, size_t> idxComposte, idxElementari;
  std::array<std::unordered_map<std::string, int>, 3> idxLivelli;

  ListeVolare();
  int IndiceLivello(int livello, const std::string& elemento);
};

// Steps 2 to 4 on the data module's open budget (items and compositions
// open). `livelloVoci` is the budget's item level (ESTR1_NIV_ITEM).
// Throws TarivoxError with the importer's message.
void LeggiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx);
void LeggiRighiComposizioni(TDMPrg_V2K& dm, ListeVolare& l, ContestoConversione& ctx);
void LeggiVociElementari(TDMPrg_V2K& dm, long long livelloVoci, ListeVolare& l, ContestoConversione& ctx);

// The whole XQXE document (UTF-8 bytes).
std::string TestoXQXE(const ListeVolare& l, const std::string& descrizioneCatalogo, ContestoConversione& ctx);

// The five steps for a budget of the list, each announced to the context
// ("Passo n/5..."); the document is written atomically to `percorso` (an
// existing file is replaced only when the new one is complete). Throws
// TarivoxError with the importer's message, or OperazioneAnnullata.
void Converti(TDMPrg_V2K& dm, const Opera& opera, const std::string& descrizioneCatalogo, const std::string& percorso,
              ContestoConversione& ctx);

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

// Connects the data module as a request of the row says: its odbc=
// connection string when given, else the server (the request's source) with
// utente= and password=. Texts in UTF-8 (the command line's, the form's) are
// turned into the code page's. Throws TarivoxError.
void ConnettiRichiesta(TDMPrg_V2K& dm, const RichiestaLettura& r);

// The registry's entry, run by the wizard and by the test driver: the
// connection, the budget of opera= (the first one listed when not given),
// the catalogue description of descrizione= (the proposal when not given)
// and the document written where `dest` says. Its errors and questions are
// shown here, once.
EsitoConversione EseguiVolare(const RichiestaLettura& r, const DestinazioneDocumento& dest, ContestoConversione& ctx);


}  // namespace tarivox::v2k
