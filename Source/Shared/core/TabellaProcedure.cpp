/*
 * Holds one fixed table of procedure entries per edition and looks entries up by edition, edition
 * code and caption. Each entry pairs a caption with a number, an AzioneProcedura and a target. G
 * and F build the two common shapes, and the remaining entries are written out in full.
 * TabellaProcedure selects a table, TrovaProcedura searches it, and EdizioneDaCodice and
 * CodiceEdizione convert between editions and their codes.
 */
#include "Shared/core/TabellaProcedure.h"

namespace tarivox {

namespace {

using A = AzioneProcedura;

// Builds a group heading with 0, Generale and an empty target.
Procedura G(const char* caption) { return {caption, 0, A::Generale, ""}; }
// Builds a converter entry with 1, Convertitore and the form name as target. Several captions
// share one form, for example TWinCCIAABergamo95 or TWinSTRLin32SoftXML.
Procedura F(const char* caption, const char* form) { return {caption, 1, A::Convertitore, form}; }

// Captions are Windows-1252 bytes. The request node's caption is the
// edition's own text of "Richiesta di conversione formati", as its language
// file gives it.
const std::vector<Procedura> kItaliano = {
    G("INFORMAZIONI GENERALI"),
    G("Regioni"),
    F("Prezzario Regione Piemonte seconda Edizione", "TWinPiemonte2001"),
    F("Prezzario OO.PP. Regione MARCHE", "TWinMarche2002"),
    F("Elenco prezzi della Regione UMBRIA", "TWinUmbria"),
    F("Prezzario della Regione MOLISE", "TWinMolise2000"),
    F("Prezzario OO.PP. Regione SARDEGNA Secondo Aggiornamento", "TWinSardegna2000"),
    G("C.C.I.A.A."),
    F("Prezzari dell'UNIONCAMERE LIGURI", "TWinUnionCamereLiguri"),
    F("Prezzi informativi opere edili C.C.I.A.A. MILANO", "TWinCCIAAMilano2004"),
    F("Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO", "TWinCCIAACuneo"),
    F("Prezzario edile C.C.I.A.A. Provincia di PAVIA", "TWinPavia99"),
    F("Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012", "TWinPavia99"),
    F("Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2012", "TWinPavia"),
    F("Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2013", "TWinPavia2013_2"),
    F("Prezzi informativi opere edili C.C.I.A.A. PADOVA", "TWinCCIAAPadovaXLS"),
    F("Prezzi informativi opere edili C.C.I.A.A. COMO", "TWinCCIAAComo"),
    F("Prezzi informativi opere edili C.C.I.A.A. MANTOVA", "TWinCCIAABergamo95"),
    F("Prezzi informativi opere edili C.C.I.A.A. BERGAMO", "TWinCCIAABergamo95"),
    F("Prezzi informativi opere edili C.C.I.A.A. VERONA", "TWinCCIAABergamo95"),
    F("Prezzi informativi opere edili C.C.I.A.A. VERONA II semestre 2004", "TWinSTRLin32SoftXML"),
    F("Prezzi informativi opere edili C.C.I.A.A. BOLOGNA", "TWinBologna97"),
    F("Prezzi informativi opere edili C.C.I.A.A. PARMA", "TWinParma2002"),
    F("Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA", "TWinSTRLin32SoftXML"),
    F("Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA 2010", "TWinReggioEmilia2010"),
    F("Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA", "TWinCCIAAForli02"),
    F("Prezzi informativi delle opere edili C.C.I.A.A. PIACENZA", "TWinArchCuneo2000"),
    F("Prezzi dei materiali e delle opere edili in Ferrara", "TWinCCIAA_Ferrara"),
    F("Prezzi dei materiali e delle opere edili in Ferrara 2011", "TWinCCIAA_Ferrara2011"),
    F("Prezzi dei materiali e delle opere edili in Ferrara 2013", "TWinCCIAA_Ferrara2013"),
    G("Comuni e Province"),
    F("Elenco prezzi prov. di BOLZANO in formato FXT", "TWinBolzano"),
    F("Elenco prezzi prov. di BOLZANO in formato MDB", "TWinBolzano2002"),
    F("Prezzi delle opere edili ed affini TREVISO", "TWinCCIAABergamo95"),
    F("Prezzi informativi Provincia autonoma di TRENTO", "TWinTrento98"),
    F("Prezzi informativi Provincia autonoma di TRENTO 2012", "TWinTrento"),
    F("Aggiornamento ecologico Opere Edili Bioarchitettura Prov. Firenze", "TWinBioArchitetturaProvFirenze"),
    F("Prezzario opere edili della Provincia di UDINE", "TWinUdine2000"),
    F("Listini CITTA' di TORINO", "TWinTorino"),
    F("Prezzario opere edili della Provincia di BRESCIA", "TWinBrescia397"),
    F("Prezzario opere edili della Provincia di BRESCIA 2011", "TWinBresciaProv2011"),
    F("Prezzario opere edili della Provincia di BRESCIA 2012/2013", "TWinBresciaProv2012"),
    F("Prezzario opere edili della Provincia di BRESCIA 2014", "TWinBresciaProv2014"),
    F("Listini VENEZIA/MESTRE", "TWinVenezia"),
    F("Listini VENEZIA/MESTRE 2008", "TWinVeneziaMestre"),
    F("Prezzario opere pubbliche Comune di VICENZA", "TWinSTRLin32SoftXML"),
    G("Editori Privati"),
    F("Analisi e Prezzi in Edilizia - Il Sole 24 ORE - ", "TWinSole24"),
    F("Bollettino architetti TOSCANA - Ed. TASSINARI", "TWinTassinari"),
    F("Prezzario Bollettino Ingegneri della TOSCANA", "TWinIngToscana"),
    F("Prezzario Bollettino Ingegneri della TOSCANA - XLS", "TWinIngToscanaXLS"),
    F("Elenco Prezzi Ord. degli Arch. Provincia di Cuneo", "TWinArchCuneo2000"),
    F("Elenco prezzi POSTE ITALIANE", "TWinPoste"),
    F("Prezzario informativo Ed. FLACCOVIO", "TWinFlaccovio2000"),
    F("Prezzari per l'edilizia - DEI - 2000", "TWinDei2000"),
    F("Prezzari per l'edilizia - DEI - 2003", "TWinSTRLin32SoftXML"),
    F("Prezzari per l'edilizia - DEI - 2007", "TWinDEI2005"),
    F("Prezzario TELECOM  R15", "TWinTelecom2000"),
    G("Altri Software"),
    F("Listini, EP, Computi e Contabilita' - STR linea 32 Soft v.1.0", "TWinSTRLin32SoftXML"),
    F("Listini, EP, Computi e Contabilita' - STR linea 32 Studi - Tecnica", "TWinSTRLin32SoftXML"),
    F("Listini in formato EDILWIN della PRAGMA Software", "TWinEdilWin"),
    {"Richiesta di conversione formati", 0, A::PaginaWeb, kPaginaRichiestaConversione},
};

// The French, Spanish and Brazilian tables each end with their own caption for the same
// kPaginaRichiestaConversione target as the Italian table. The English table has no such entry.
const std::vector<Procedura> kFrancese = {
    G("INFORMATIONS G\xC9N\xC9RALES"),
    G("Editori privati"),
    F("Batiprix", "TWinFR_Batiprix"),
    {"Demande de conversion de formats", 0, A::PaginaWeb, kPaginaRichiestaConversione},
};

// This table has only headings and one converter, so TrovaProcedura finds no request caption for
// this edition.
const std::vector<Procedura> kInglese = {
    G("GENERAL INFORMATION"),
    G("SPON"),
    F("SPONS A&B PRICE LIBRARY (xml)", "TWinEN_Spon"),
};

// The BC3 entry uses BrowserBC3 instead of Convertitore, with its form as target. The heading
// splits its literal after the hex escape, because a hex escape takes every following hex digit
// and A is a hex digit.
const std::vector<Procedura> kSpagnolo = {
    G("INFORMACIONES GENERALES"),
    G("ESPA\xD1" "A"),
    {"Bases de precios Formato Est\xE1ndar BC3", 1, A::BrowserBC3, "TWinES_BC3"},
    {"Solicitud de conversi\xF3n de formatos", 0, A::PaginaWeb, kPaginaRichiestaConversione},
};

// The four database entries carry 1 with PaginaWeb and all share the kPaginaBancheDati target, not
// a form name.
const std::vector<Procedura> kBrasiliano = {
    G("INFORMA\xC7\xC3O GERAL"),
    G("Editoras Privadas"),
    {"Banco de Dados - DNIT", 1, A::PaginaWeb, kPaginaBancheDati},
    {"Banco de Dados - SEINFRA", 1, A::PaginaWeb, kPaginaBancheDati},
    {"Banco de Dados - SINAPI", 1, A::PaginaWeb, kPaginaBancheDati},
    {"Banco de Dados - PREFEITURA de S\xE3o Paulo", 1, A::PaginaWeb, kPaginaBancheDati},
    G("Outros Softwares"),
    F("Banco de Dados - Volare SQL v. 13 (release 46)", "TWinPTB_Volare"),
    {"Pedido de convers\xE3o de formatos", 0, A::PaginaWeb, kPaginaRichiestaConversione},
};

}  // namespace

// Every enumerator has a case, so only a value outside the enum reaches the Italian fallback. The
// returned reference stays valid for the whole run, since the tables are namespace-scope objects
// that are never modified.
const std::vector<Procedura>& TabellaProcedure(Edizione edizione) {
  switch (edizione) {
    case Edizione::IT: return kItaliano;
    case Edizione::FR: return kFrancese;
    case Edizione::EN: return kInglese;
    case Edizione::ES: return kSpagnolo;
    case Edizione::PTB: return kBrasiliano;
  }
  return kItaliano;
}

bool EdizioneDaCodice(const std::string& codice, Edizione& edizione) {
  // Tries the five editions in order against CodiceEdizione with an exact, case-sensitive
  // comparison, so "it" fails. edizione is written only on success.
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB}) {
    if (codice == CodiceEdizione(e)) {
      edizione = e;
      return true;
    }
  }
  return false;
}

const char* CodiceEdizione(Edizione edizione) {
  switch (edizione) {
    case Edizione::IT: return "IT";
    case Edizione::FR: return "FR";
    case Edizione::EN: return "EN";
    case Edizione::ES: return "ES";
    case Edizione::PTB: return "PTB";
  }
  // This is reached only for a value outside the enum.
  return "";
}

// Captions must match byte for byte, so callers pass the same Windows-1252 bytes as the tables.
// The first equal caption wins, and the returned pointer refers into the static table.
const Procedura* TrovaProcedura(Edizione edizione, const std::string& caption) {
  for (const Procedura& p : TabellaProcedure(edizione)) {
    if (p.caption == caption) return &p;
  }
  return nullptr;
}

}  // namespace tarivox
