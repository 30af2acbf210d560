#include "IT/WSTRLin32SoftXML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

const char* const kCaption = "Listini, EP, Computi e Contabilita' - STR linea 32 Soft v.1.0";

// The options of the registry row that have a default, then the given
// ones; the others stay out of the request unless given, as in the driver.
RichiestaLettura Richiesta(const OpzioniRiga& date, const std::string& caption = kCaption) {
  OpzioniRiga o = {{"ramo", "Listini"}, {"compcont", "computo"}, {"decimali", "2"}, {"prezzo1", "tariffa"}};
  for (const auto& [k, v] : date) o[k] = v;
  return RichiestaLettura{caption, "", o};
}

std::unique_ptr<TableSource> Database(const std::string& script) {
  return OpenSqliteScript(LeggiFile(test::Dato(script)));
}

// The trace of a document of a fixture, read with the given options into an
// exporter opened with the document's kind.
Righe Leggi(const std::string& script, const OpzioniRiga& date, const std::string& chiamata = "") {
  std::unique_ptr<TableSource> db = Database(script);
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  const OpzioniSTR o = OpzioniSTRDa(Richiesta(date), d);
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(static_cast<std::int16_t>(TipoExportSTR(o, d)), 0);
  ContestoConversione ctx;
  LeggiDocumentoSTR(o, *db, d, exp, ctx);
  return chiamata.empty() ? exp.Righe() : exp.Righe(chiamata);
}

// The items of price list "1" whose rows (LISTINO_LIS1) are `valori`, read at
// the given levels into an exporter of the first kind.
Righe LeggiListino(const std::string& valori, const std::string& livelli) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE LISTINO_UML1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);"
      "CREATE TABLE LISTINO_LIS1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, "
      "ESTESA TEXT, UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL);"
      "INSERT INTO LISTINO_LIS1 VALUES " + valori + ";");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  const OpzioniSTR o = OpzioniSTRDa(Richiesta({{"documento", "1"}, {"livelli", livelli}}), d);
  TExportTraccia exp;
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiDocumentoSTR(o, *db, d, exp, ctx);
  return exp.Righe("VoceEP");
}

// The message of a refused run, or "" when the reading succeeds.
std::string Errore(const std::string& script, const OpzioniRiga& date) {
  try {
    Leggi(script, date);
  } catch (const TarivoxError& e) {
    return e.Messaggio();
  }
  return "";
}

std::string Computo(const DocumentoComputo& c) {
  return c.computo + "|" + c.lavoro + "|" + c.etichetta + "|" + (c.contabilita ? "1" : "0") + "|" + TestoNodo(c);
}

// data/str_documenti.sql lists the rule each table exercises.
TEST(STRLin32SoftXML, ElencoDocumenti) {
  std::unique_ptr<TableSource> db = Database("str_documenti.sql");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  Righe computi, listini, epu;
  for (const DocumentoComputo& c : d.computi) computi.push_back(Computo(c));
  for (const DocumentoListino& l : d.listini) listini.push_back(l.codice + "|" + l.etichetta + "|" + TestoNodo(l));
  for (const DocumentoEPU& e : d.epu) epu.push_back(e.lavoro + "|" + e.codice + "|" + e.etichetta + "|" + TestoNodo(e));
  EXPECT_EQ(computi, (Righe{"3|W1|Scuola 3|1|Scuola 3", "4|W1|Scuola 4|1|Scuola 4", "5|W2||0|W2 5"}));
  EXPECT_EQ(listini, (Righe{"1|Listino uno|Listino uno", "7||7"}));
  EXPECT_EQ(epu, (Righe{"W1|1|Elenco scuola|Elenco scuola", "W1|2||2", "W2|5|5|5"}));
}

// Without labels in the source, the companion database names the works and
// the price lists.
TEST(STRLin32SoftXML, EtichetteDalDatabaseComuni) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE LISTINO_LIS4 (CODICE TEXT);"
      "CREATE TABLE W3_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W3_COMPUTI VALUES ('1', '1');"
      "CREATE TABLE W3_CMP1 (LOTTO TEXT);");
  std::unique_ptr<TableSource> comuni = OpenSqliteScript(
      "CREATE TABLE COMUNI_LAVORI (CODICE TEXT, DESCR TEXT, ESTESA TEXT, COMUNE TEXT, PROV TEXT, RAGSOC TEXT);"
      "INSERT INTO COMUNI_LAVORI VALUES ('W3', 'Palestra', 'Palestra nuova', 'Carpi', 'MO', 'Comune');"
      "CREATE TABLE COMUNI_TLISTINI (CODICE TEXT, DESCR TEXT);"
      "INSERT INTO COMUNI_TLISTINI VALUES ('4', 'Vecchio'), ('4', 'Listino quattro'), ('44', 'Altro');");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, comuni.get());
  ASSERT_EQ(d.computi.size(), 1u);
  EXPECT_EQ(Computo(d.computi[0]), "1|W3|Palestra 1|0|Palestra 1");
  ASSERT_EQ(d.listini.size(), 1u);
  // the last row of the code counts
  EXPECT_EQ(d.listini[0].etichetta, "Listino quattro");
  EXPECT_TRUE(d.comuniCaricati);
}

// A labelled works whose bills are not started has no bill table: its
// unit-price list is still listed, and so is the rest of the database.
TEST(STRLin32SoftXML, LavoroSenzaComputi) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE COMUNI_LAVORI (CODICE TEXT, DESCR TEXT, ESTESA TEXT, COMUNE TEXT, PROV TEXT, RAGSOC TEXT);"
      "INSERT INTO COMUNI_LAVORI VALUES ('W4', 'Asilo', 'Asilo nido', 'Carpi', 'MO', 'Comune');"
      "CREATE TABLE W4_EPU1 (CODICE TEXT);"
      "CREATE TABLE W4_TABEPU (CODICE TEXT, DESCR TEXT); INSERT INTO W4_TABEPU VALUES ('1', 'Elenco asilo');"
      "CREATE TABLE LISTINO_LIS2 (CODICE TEXT);");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  EXPECT_TRUE(d.computi.empty());
  ASSERT_EQ(d.epu.size(), 1u);
  EXPECT_EQ(d.epu[0].etichetta, "Elenco asilo");
  EXPECT_EQ(d.listini.size(), 1u);
}

// data/str_listino.sql: with no level box every row is an item, in the
// order of the padded code.
TEST(STRLin32SoftXML, ListinoSenzaLivelli) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "VoceEP 2 Tariffa=\"A\" Articolo=\"01\" DesRidotta=\"MURATURE\" DesEstesa=\"Opere murarie\" DesBreve=\"Murature\"",
      "VoceEP 3 Tariffa=\"A.1\" Articolo=\"01.01\" DesRidotta=\"Muri\" DesEstesa=\"Muri portanti\" DesBreve=\"Muri\"",
      "VoceEP 4 Tariffa=\"A.1.1\" Articolo=\"01.01.001\" DesRidotta=\"Blocchi\" DesEstesa=\"In blocchi di calcestruzzo\" "
      "DesBreve=\"Blocchi cls\"",
      "VoceEP 5 Tariffa=\"A.1.1.a\" Articolo=\"01.01.001.a\" DesRidotta=\"sp. 20\" DesEstesa=\"spessore 20 cm\" "
      "UnMisura=\"MQ\" Prezzo1=40 Data=01/01/2005 DesBreve=\"spessore 20\" IncSIC=2 IncMDO=33.33",
      "VoceEP 6 Tariffa=\"A.1.1.b\" Articolo=\"01.01.001.b\" DesRidotta=\"sp. 30\" DesEstesa=\"spessore 30 cm\" "
      "UnMisura=\"MQ\" Prezzo1=52.5 Data=01/01/2005 DesBreve=\"spessore 30\" IncSIC=2 IncMDO=12.35",
      "VoceEP 7 Tariffa=\"A.1.2\" Articolo=\"01.01.002\" DesRidotta=\"Tramezzi\" DesEstesa=\"Tramezzi | forati\" "
      "UnMisura=\"MQ\" Prezzo1=18 Data=01/01/2005 DesBreve=\"Tramezzi\"",
      "VoceEP 8 Tariffa=\"A.1.3\" Articolo=\"01.01.003\" DesRidotta=\"Archi\" DesEstesa=\"Archi\\r\\nin mattoni\" "
      "UnMisura=\"XX\" Prezzo1=70 Data=01/01/2005 DesBreve=\"Archi\"",
      "VoceEP 9 Tariffa=\"B\" Articolo=\"02\" DesRidotta=\"FINITURE\" DesEstesa=\"Finiture\" DesBreve=\"Finiture\"",
      "VoceEP 10 Tariffa=\"B.1\" Articolo=\"02.01\" DesRidotta=\"Intonaci\" DesEstesa=\"Intonaci civili\" "
      "UnMisura=\"MQ\" DesBreve=\"Intonaci\" IncSIC=1 IncMDO=25",
      // no long text: the reduced one
      "VoceEP 11 Tariffa=\"B.1.1\" Articolo=\"02.01.001\" DesRidotta=\"Rasatura\" DesEstesa=\"Rasatura\" "
      "UnMisura=\"MQ\" Prezzo1=9.5 Data=01/01/2005 DesBreve=\"Rasatura\"",
      // no title: the general data as the exporter reset them
      "DatiGenerali",
      "ValoreDG DGConfigNumeri Prezzi=\"11.2|0\"",
  };
  EXPECT_EQ(Leggi("str_listino.sql", {{"documento", "1"}}), attese);
}

// "3 +" and "4 +": level-2 rows lend their long text to the level-3 items
// below them; a level-2 row without such items is an item on its own,
// written once, with its own fields. Level-0 rows are super-chapters.
TEST(STRLin32SoftXML, ListinoLivelliDescrittivi) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"MURATURE\" DesEstesa=\"Opere murarie\"",
      "VoceEP 2 Tariffa=\"A.1\" Articolo=\"01.01\" DesRidotta=\"Muri\" DesEstesa=\"Muri portanti\" IDSpCap=1 "
      "DesBreve=\"Muri\"",
      "VoceEP 3 Tariffa=\"A.1.1.a\" Articolo=\"01.01.001.a\" DesRidotta=\"sp. 20\" "
      "DesEstesa=\"In blocchi di calcestruzzo spessore 20 cm\" UnMisura=\"MQ\" Prezzo1=40 IDSpCap=1 Data=01/01/2005 "
      "DesBreve=\"spessore 20\" IncSIC=2 IncMDO=33.33",
      "VoceEP 4 Tariffa=\"A.1.1.b\" Articolo=\"01.01.001.b\" DesRidotta=\"sp. 30\" "
      "DesEstesa=\"In blocchi di calcestruzzo spessore 30 cm\" UnMisura=\"MQ\" Prezzo1=52.5 IDSpCap=1 "
      "Data=01/01/2005 DesBreve=\"spessore 30\" IncSIC=2 IncMDO=12.35",
      // followed by a row of its own level: alone, its "|" kept
      "VoceEP 5 Tariffa=\"A.1.2\" Articolo=\"01.01.002\" DesRidotta=\"Tramezzi\" DesEstesa=\"Tramezzi | forati\" "
      "UnMisura=\"MQ\" Prezzo1=18 IDSpCap=1 Data=01/01/2005 DesBreve=\"Tramezzi\"",
      // followed by a shallower row: alone, its line break a blank
      "VoceEP 6 Tariffa=\"A.1.3\" Articolo=\"01.01.003\" DesRidotta=\"Archi\" DesEstesa=\"Archi in mattoni\" "
      "UnMisura=\"XX\" Prezzo1=70 IDSpCap=1 Data=01/01/2005 DesBreve=\"Archi\"",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"FINITURE\" DesEstesa=\"Finiture\"",
      "VoceEP 7 Tariffa=\"B.1\" Articolo=\"02.01\" DesRidotta=\"Intonaci\" DesEstesa=\"Intonaci civili\" "
      "UnMisura=\"MQ\" IDSpCap=2 DesBreve=\"Intonaci\" IncSIC=1 IncMDO=25",
      // the last row of the table
      "VoceEP 8 Tariffa=\"B.1.1\" Articolo=\"02.01.001\" DesRidotta=\"Rasatura\" DesEstesa=\"Rasatura\" "
      "UnMisura=\"MQ\" Prezzo1=9.5 IDSpCap=2 Data=01/01/2005 DesBreve=\"Rasatura\"",
      "DatiGenerali",
      "ValoreDG DGConfigNumeri Prezzi=\"11.2|0\"",
  };
  EXPECT_EQ(Leggi("str_listino.sql", {{"documento", "1"}, {"livelli", "3,4"}, {"supercapitolo", "1"}}), attese);
}

// A description row whose items have taken its text is not written again
// when the levels go up and then down.
TEST(STRLin32SoftXML, DescrizioneUsataNonRiscritta) {
  const Righe righe = LeggiListino(
      "('A', '1', 0, 'A', '', 'Capitolo', '', 0, NULL, 0),"
      "('A.1', '2', 1, 'A.1', '', 'Gruppo', '', 0, NULL, 0),"
      "('A.1.1', '3', 2, 'A.1.1', '', 'Testata', '', 0, NULL, 0),"
      "('A.1.1.a', '4', 3, 'A.1.1.a', '', 'voce', 'm', 5, NULL, 0),"
      "('A.2', '5', 1, 'A.2', '', 'Altro gruppo', '', 0, NULL, 0),"
      "('B', '6', 0, 'B', '', 'Altro capitolo', '', 0, NULL, 0)", "3,4");
  Righe tariffe;
  for (const std::string& r : righe) tariffe.push_back(r.substr(0, r.find(" Articolo")));
  EXPECT_EQ(tariffe, (Righe{"VoceEP 2 Tariffa=\"A\"", "VoceEP 3 Tariffa=\"A.1\"", "VoceEP 4 Tariffa=\"A.1.1.a\"",
                            "VoceEP 5 Tariffa=\"A.2\"", "VoceEP 6 Tariffa=\"B\""}));
  EXPECT_NE(righe[2].find("DesEstesa=\"Testata voce\""), std::string::npos);
}

// A row whose padded code sorts it after a description row of another
// branch takes none of its text; that row, heading no item, is one.
TEST(STRLin32SoftXML, RigaFuoriRamoNonPrendeTestiAltrui) {
  const Righe righe = LeggiListino(
      "('A', '01', 0, 'A', '', 'Demolizioni', '', 0, NULL, 0),"
      "('A.1', '01.01', 1, 'A.1', '', 'Demolizione di murature', '', 0, NULL, 0),"
      "('A.1.1', '01.01.001', 2, 'A.1.1', '', 'in mattoni', 'm3', 95, NULL, 0),"
      "('B', '02', 0, 'B', '', 'Tinteggiature', '', 0, NULL, 0),"
      "('B.1', '02.01', 1, 'B.1', '', 'Smalto su opere in ferro', 'm2', 14.8, NULL, 0),"
      "('A.1.2', '09.09.002', 2, 'A.1.2', '', 'in calcestruzzo armato', 'm3', 180, NULL, 0)", "2,3");
  Righe voci;
  for (const std::string& r : righe) {
    const size_t e = r.find("DesEstesa=");
    voci.push_back(r.substr(0, r.find(" Articolo")) + " " + r.substr(e, r.find(" Data=") - e));
  }
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"A\" DesEstesa=\"Demolizioni\"",
                         "VoceEP 3 Tariffa=\"A.1.1\" DesEstesa=\"Demolizione di murature in mattoni\" "
                         "UnMisura=\"m3\" Prezzo1=95",
                         "VoceEP 4 Tariffa=\"B\" DesEstesa=\"Tinteggiature\"",
                         "VoceEP 5 Tariffa=\"B.1\" DesEstesa=\"Smalto su opere in ferro\" UnMisura=\"m2\" "
                         "Prezzo1=14.8",
                         "VoceEP 6 Tariffa=\"A.1.2\" DesEstesa=\"in calcestruzzo armato\" UnMisura=\"m3\" "
                         "Prezzo1=180"}));
}

// data/str_livelli.sql: a description row that heads no item of the
// deepest level is written, before a deeper row as before a shallower one,
// also when it has a code and a price but no text; a character 31 is a blank.
TEST(STRLin32SoftXML, DescrizioniSenzaVociScritte) {
  Righe voci;
  for (const std::string& r : Leggi("str_livelli.sql", {{"documento", "1"}, {"livelli", "3,4"}}, "VoceEP"))
    voci.push_back(r.substr(0, r.find(" Data=")));
  EXPECT_EQ(voci, (Righe{
                      "VoceEP 2 Tariffa=\"A\" Articolo=\"01\" DesRidotta=\"Capitolo\" DesEstesa=\"Capitolo\"",
                      "VoceEP 3 Tariffa=\"A.1\" Articolo=\"01.01\" DesRidotta=\"Gruppo\" DesEstesa=\"Gruppo\"",
                      "VoceEP 4 Tariffa=\"A.1.1\" Articolo=\"01.01.01\" DesRidotta=\"Testata\" "
                      "DesEstesa=\"Testata sola\" UnMisura=\"m\" Prezzo1=3",
                      "VoceEP 5 Tariffa=\"A.1.1.a.1\" Articolo=\"01.01.01.01.01\" DesRidotta=\"profonda\" "
                      "DesEstesa=\"Sotto-voce profonda\" UnMisura=\"m\" Prezzo1=5",
                      "VoceEP 6 Tariffa=\"A.1.2\" Articolo=\"01.01.02\" UnMisura=\"m\" Prezzo1=7",
                      "VoceEP 7 Tariffa=\"A.2\" Articolo=\"01.02\" DesRidotta=\"Altro gruppo\" "
                      "DesEstesa=\"Altro gruppo\"",
                      "VoceEP 8 Tariffa=\"A.2.1.a\" Articolo=\"01.02.01.a\" DesRidotta=\"ciottoli di fiume\" "
                      "DesEstesa=\"Vespaio aerato in ciottoli di fiume\" UnMisura=\"m3\" Prezzo1=9",
                  }));
}

// The texts of an item's ancestors in a bill: a NUL byte before a run of
// blanks neither stops the reduction of the blanks nor makes it endless.
TEST(STRLin32SoftXML, ComputoTestoConNul) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE W1_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W1_COMPUTI VALUES ('1', '1');"
      "CREATE TABLE W1_CMP1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, ARTICOLO TEXT, DATA DATETIME);"
      "INSERT INTO W1_CMP1 VALUES ('', '', '', 1, 'M.1', NULL);"
      "CREATE TABLE W1_MIS1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, SERIALE INTEGER, RIGA INTEGER, "
      "COMMENTO TEXT, SIMILI TEXT, LUNGHEZZA TEXT, ALTEZZA TEXT, SPESSORE TEXT, TIPOCOM INTEGER);"
      "INSERT INTO W1_MIS1 VALUES ('', '', '', 1, 1, 1, 'Parete', '1', '2', '', '', 0);"
      "CREATE TABLE W1_EPU1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT, "
      "UM TEXT, PREZZO REAL, VALIDITA DATETIME, QH REAL);"
      "INSERT INTO W1_EPU1 VALUES ('M', 'M', 0, 'Murature', '', 'Opere' || char(0) || '  murarie', '', 0, NULL, 0),"
      "('M.1', 'M.01', 1, 'Muro', '', 'Muro' || char(31) || 'portante', 'MQ', 40, NULL, 0);"
      "CREATE TABLE W1_UME1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  const OpzioniSTR o = OpzioniSTRDa(Richiesta({{"ramo", "Lavori"}, {"documento", "W1 1"}, {"livelli", "1"}}), d);
  TExportTraccia exp;
  exp.ApriDocumento(1, 0);
  ContestoConversione ctx;
  LeggiDocumentoSTR(o, *db, d, exp, ctx);
  const Righe voci = exp.Righe("VoceEP");
  ASSERT_EQ(voci.size(), 1u);
  // the bill writer's character 31 is a degree sign
  EXPECT_NE(voci[0].find("DesEstesa=\"Opere\\x00 murarie Muro\\xB0portante\""), std::string::npos) << voci[0];
}

// Codes, descriptions and units as the import and settings panels choose
// them; chapters and sub-chapters by level; the prices' decimals.
TEST(STRLin32SoftXML, ListinoScelteDelForm) {
  const Righe righe = Leggi("str_listino.sql", {{"documento", "1"},
                                                {"codice", "codicepad"},
                                                {"ridotta", "breve"},
                                                {"unita", "descrizione"},
                                                {"livelli", "3,4"},
                                                {"ancheridotta", "si"},
                                                {"capitolo", "1"},
                                                {"subcapitolo", "2"},
                                                {"decimali", "4"}});
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "Capitolo 1 Codice=\"01\" DesSintetica=\"Murature\" DesEstesa=\"Opere murarie\"",
      "SubCapitolo 1 Codice=\"01.01\" DesSintetica=\"Muri\" DesEstesa=\"Muri portanti\"",
      // the padded code is the code; the level text heads the reduced text too;
      // a unit listed twice takes its last description
      "VoceEP 2 Tariffa=\"01.01.001.a\" Articolo=\"A.1.1.a\" DesRidotta=\"Blocchi cls spessore 20\" "
      "DesEstesa=\"In blocchi di calcestruzzo spessore 20 cm\" UnMisura=\"m2\" Prezzo1=40 IDCap=1 IDSbCap=1 "
      "Data=01/01/2005 DesBreve=\"sp. 20\" IncSIC=2 IncMDO=33.33",
      "VoceEP 3 Tariffa=\"01.01.001.b\" Articolo=\"A.1.1.b\" DesRidotta=\"Blocchi cls spessore 30\" "
      "DesEstesa=\"In blocchi di calcestruzzo spessore 30 cm\" UnMisura=\"m2\" Prezzo1=52.5 IDCap=1 IDSbCap=1 "
      "Data=01/01/2005 DesBreve=\"sp. 30\" IncSIC=2 IncMDO=12.35",
      "VoceEP 4 Tariffa=\"01.01.002\" Articolo=\"A.1.2\" DesRidotta=\"Tramezzi\" DesEstesa=\"Tramezzi | forati\" "
      "UnMisura=\"m2\" Prezzo1=18 IDCap=1 IDSbCap=1 Data=01/01/2005 DesBreve=\"Tramezzi\"",
      // a unit the unit table does not have: no unit
      "VoceEP 5 Tariffa=\"01.01.003\" Articolo=\"A.1.3\" DesRidotta=\"Archi\" DesEstesa=\"Archi in mattoni\" "
      "Prezzo1=70 IDCap=1 IDSbCap=1 Data=01/01/2005 DesBreve=\"Archi\"",
      "Capitolo 2 Codice=\"02\" DesSintetica=\"Finiture\" DesEstesa=\"Finiture\"",
      "SubCapitolo 2 Codice=\"02.01\" DesSintetica=\"Intonaci\" DesEstesa=\"Intonaci civili\"",
      "VoceEP 6 Tariffa=\"02.01.001\" Articolo=\"B.1.1\" DesRidotta=\"Rasatura\" DesEstesa=\"Rasatura\" "
      "UnMisura=\"m2\" Prezzo1=9.5 IDCap=2 IDSbCap=2 Data=01/01/2005 DesBreve=\"Rasatura\"",
      "DatiGenerali",
      "ValoreDG DGConfigNumeri Prezzi=\"11.4|0\"",
  };
  EXPECT_EQ(righe, attese);
}

// data/str_computo.sql: the bill of W1 with its categories, its items once
// each with the texts of their ancestors, and its measurement rows.
TEST(STRLin32SoftXML, Computo) {
  Righe attese = {
      "ApriDocumento Tipo=1 Ricalcolo=0",
      "SuperCategoria 1 Codice=\"L1\" DesSintetica=\"Lotto uno\" DesEstesa=\"Lotto uno\"",
      "SuperCategoria 2 Codice=\"L2\" DesSintetica=\"Lotto due\" DesEstesa=\"Lotto due\"",
      "Categoria 1 Codice=\"P1\" DesSintetica=\"Mappale uno\" DesEstesa=\"Mappale uno\"",
      "Categoria 2 Codice=\"P2\" DesSintetica=\"Mappale due\" DesEstesa=\"Mappale due\"",
      "SubCategoria 1 Codice=\"O1\" DesSintetica=\"Esterni\" DesEstesa=\"Esterni\"",
      "SubCategoria 2 Codice=\"O2\" DesSintetica=\"Interni\" DesEstesa=\"Interni\"",
      // the chapters among the item's ancestors, each added once
      "Capitolo 1 Codice=\"M.1\" DesSintetica=\"Muri\" DesEstesa=\"Muri portanti\"",
      "SuperCapitolo 1 Codice=\"M\" DesSintetica=\"Murature\" DesEstesa=\"Opere murarie\"",
      // the texts of the ancestors up to the chapter row; prices 2 and 3 from
      // the classes R and S; characters 17 and 31 repaired
      "VoceEP 2 Tariffa=\"M.1.1\" Articolo=\"M.01.001\" DesRidotta=\"Muri Blocchi cls\" "
      "DesEstesa=\"Muri portanti in blocchi di cls a 20\\xB0C\" UnMisura=\"MQ\" Prezzo1=40 Prezzo2=36 Prezzo3=30 "
      "CnfQt=\"10.2|1\" IDSpCap=1 IDCap=1 Data=01/01/2006 DesBreve=\"Blocchi\" IncSIC=3",
      "NuovaVoceComputo",
      "VoceComputo ID=1 IDEP=2 RigoMis.ID=1 RigoMis.Descrizione=\"Parete nord\" RigoMis.PartiUguali=\"2\" "
      "RigoMis.Lunghezza=\"12.5\" RigoMis.Larghezza=\"30/100\" DataMis=02/10/2006 IDSpCat=1 IDCat=1 IDSbCat=1",
      // no TIPOCOM and none before: positive
      "VoceComputo ID=2 IDEP=2 RigoMis.ID=2 RigoMis.Descrizione=\"Parete sud\" RigoMis.PartiUguali=\"1\" "
      "RigoMis.Lunghezza=\"10\" RigoMis.Larghezza=\"2\" DataMis=02/10/2006 IDSpCat=1 IDCat=1 IDSbCat=1",
      // no price of class R: 0, not the previous item's; no decimals known: 8.0|1
      "VoceEP 3 Tariffa=\"M.1.2\" Articolo=\"M.01.002\" DesRidotta=\"Muri Intonaco\" "
      "DesEstesa=\"Muri portanti intonaco civile\" UnMisura=\"XX\" Prezzo1=15 Prezzo3=12 CnfQt=\"8.0|1\" IDSpCap=1 "
      "IDCap=1 Data=01/01/2006 DesBreve=\"Intonaco\" IncSIC=1.5",
      "NuovaVoceComputo",
      // a line without a date: dated zero; a new works part changes the sub-category only
      "VoceComputo ID=3 IDEP=3 RigoMis.ID=1 RigoMis.Descrizione=\"a dedurre\" RigoMis.PartiUguali=\"1\" "
      "RigoMis.Lunghezza=\"0.9\" RigoMis.Larghezza=\"2.1\" RigoMis.Tipo=1 IDSpCat=1 IDCat=1 IDSbCat=2",
      "VoceComputo ID=4 IDEP=3 RigoMis.ID=2 RigoMis.Descrizione=\"a dedurre ancora\" RigoMis.PartiUguali=\"1\" "
      "RigoMis.Lunghezza=\"1\" RigoMis.Larghezza=\"2\" RigoMis.Tipo=1 IDSpCat=1 IDCat=1 IDSbCat=2",
      "VoceComputo ID=5 IDEP=3 RigoMis.ID=3 RigoMis.Descrizione=\"totale\" RigoMis.Tipo=2 IDSpCat=1 IDCat=1 IDSbCat=2",
      // TIPOCOM 6 (ID 6) is not written; the line stays negative
      "VoceComputo ID=7 IDEP=3 RigoMis.ID=5 RigoMis.Descrizione=\"ancora\" RigoMis.PartiUguali=\"1\" "
      "RigoMis.Lunghezza=\"3\" RigoMis.Tipo=1 IDSpCat=1 IDCat=1 IDSbCat=2",
      // the same item again: a bill item of its own for item 2
      "NuovaVoceComputo",
      "VoceComputo ID=8 IDEP=2 RigoMis.ID=1 RigoMis.Descrizione=\"Muretto\" RigoMis.Lunghezza=\"4\" "
      "RigoMis.Larghezza=\"1\" RigoMis.HPeso=\"0.25\" DataMis=04/10/2006 IDSpCat=1 IDCat=2 IDSbCat=2",
      // the line of item ZZ, not in the EPU: the item with its code alone
      // (and a warning), its measurement rows as any line's
      "VoceEP 4 Tariffa=\"ZZ\" Articolo=\"ZZ\"",
      "NuovaVoceComputo",
      "VoceComputo ID=9 IDEP=4 RigoMis.ID=1 RigoMis.Descrizione=\"Voce mancante\" RigoMis.PartiUguali=\"1\" "
      "RigoMis.Lunghezza=\"1\" RigoMis.Larghezza=\"1\" DataMis=05/10/2006 IDSpCat=2 IDCat=1 IDSbCat=1",
      "DatiGenerali Comune=\"Modena\" Provincia=\"MO\" Committente=\"Comune di Modena\" "
      "Oggetto=\"Ristrutturazione della scuola\" Impresa=\"Scuola media\"",
      "ValoreDG DGConfigNumeri Prezzi=\"11.2|0\"",
  };
  EXPECT_EQ(Leggi("str_computo.sql", {{"ramo", "Lavori"},
                                      {"documento", "Scuola media 3"},
                                      {"livelli", "1,2,3"},
                                      {"supercapitolo", "1"},
                                      {"capitolo", "2"},
                                      {"prezzi", "S,R"},
                                      {"ridotta", "breve"}}),
            attese);
}

// Every bill line reaches the document: an article the EPU lacks is an
// item with its code alone and a warning; a line without measurement rows
// is a bill item with one row of the line's quantity; rows of a line the
// bill lacks are named by a warning. Character 31 in a comment is a blank;
// EPU prices held as text are read the Italian way, one that is no number
// is 0 and a warning.
TEST(STRLin32SoftXML, ComputoOgniRigaScrittaOAvvisata) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE W1_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W1_COMPUTI VALUES ('1', '1');"
      "CREATE TABLE W1_CMP1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, ARTICOLO TEXT, MISURE REAL, "
      "DATA DATETIME);"
      "INSERT INTO W1_CMP1 VALUES ('', '', '', 1, 'A', 3, NULL), ('', '', '', 2, 'B', 7.5, NULL),"
      "('', '', '', 3, 'X', 1, NULL), ('', '', '', 4, 'C', 0, NULL), ('', '', '', 5, 'D', 2, NULL);"
      "CREATE TABLE W1_MIS1 (LOTTO TEXT, MAPPALE TEXT, OPERA TEXT, PROGR INTEGER, SERIALE INTEGER, RIGA INTEGER, "
      "COMMENTO TEXT, SIMILI TEXT, LUNGHEZZA TEXT, ALTEZZA TEXT, SPESSORE TEXT, TIPOCOM INTEGER);"
      "INSERT INTO W1_MIS1 VALUES ('', '', '', 1, 1, 1, 'Parete' || char(31) || 'sud', '1', '2', '', '', 0),"
      "('', '', '', 3, 1, 1, 'Senza voce', '1', '4', '', '', 0), ('', '', '', 4, 1, 1, 'Pilastro', '2', '', '', '', 0),"
      "('', '', '', 5, 1, 1, 'Trave', '1', 'n.d.', '', '', 0), ('', '', '', 9, 1, 1, 'Orfana', '5', '', '', '', 0);"
      "CREATE TABLE W1_EPU1 (CODICE TEXT, CODICEPAD TEXT, LIVELLO INTEGER, SUCCINTA TEXT, BREVE TEXT, ESTESA TEXT, "
      "UM TEXT, PREZZO TEXT, VALIDITA DATETIME, QH REAL);"
      "INSERT INTO W1_EPU1 VALUES ('A', 'A', 0, 'Muro', '', 'Muro', '', '12.50', NULL, 0),"
      "('B', 'B', 0, 'Solaio', '', 'Solaio', '', '1.250', NULL, 0), ('C', 'C', 0, 'Sconto', '', 'Sconto', '', '-2,50', "
      "NULL, 0), ('D', 'D', 0, 'Trave', '', 'Trave', '', 'n.d.', NULL, 0);"
      "CREATE TABLE W1_UME1 (CODICE TEXT, DESCR TEXT, DECIMALI INTEGER);");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  const OpzioniSTR o = OpzioniSTRDa(Richiesta({{"ramo", "Lavori"}, {"documento", "W1 1"}}), d);
  TExportTraccia exp;
  exp.ApriDocumento(1, 0);
  ContestoConversione ctx;
  LeggiDocumentoSTR(o, *db, d, exp, ctx);
  Righe righe;
  for (const std::string& r : exp.Righe())
    if (r.rfind("VoceEP", 0) == 0 || r.rfind("VoceComputo", 0) == 0) righe.push_back(r);
  EXPECT_EQ(righe,
            (Righe{
                "VoceEP 2 Tariffa=\"A\" Articolo=\"A\" DesRidotta=\"Muro\" DesEstesa=\"Muro\" Prezzo1=12.5 "
                "CnfQt=\"8.0|1\"",
                "VoceComputo ID=1 IDEP=2 RigoMis.ID=1 RigoMis.Descrizione=\"Parete sud\" RigoMis.PartiUguali=\"1\" "
                "RigoMis.Lunghezza=\"2\"",
                "VoceEP 3 Tariffa=\"X\" Articolo=\"X\"",
                "VoceComputo ID=2 IDEP=3 RigoMis.ID=1 RigoMis.Descrizione=\"Senza voce\" RigoMis.PartiUguali=\"1\" "
                "RigoMis.Lunghezza=\"4\"",
                "VoceEP 4 Tariffa=\"C\" Articolo=\"C\" DesRidotta=\"Sconto\" DesEstesa=\"Sconto\" Prezzo1=-2.5 "
                "CnfQt=\"8.0|1\"",
                "VoceComputo ID=3 IDEP=4 RigoMis.ID=1 RigoMis.Descrizione=\"Pilastro\" RigoMis.PartiUguali=\"2\"",
                "VoceEP 5 Tariffa=\"D\" Articolo=\"D\" DesRidotta=\"Trave\" DesEstesa=\"Trave\" CnfQt=\"8.0|1\"",
                "VoceComputo ID=4 IDEP=5 RigoMis.ID=1 RigoMis.Descrizione=\"Trave\" RigoMis.PartiUguali=\"1\"",
                // the line of B has no measurement rows: one row of its quantity
                "VoceEP 6 Tariffa=\"B\" Articolo=\"B\" DesRidotta=\"Solaio\" DesEstesa=\"Solaio\" Prezzo1=1250 "
                "CnfQt=\"8.0|1\"",
                "VoceComputo ID=5 IDEP=6 RigoMis.ID=1 RigoMis.PartiUguali=\"7.5\"",
            }));
  const Righe& avvisi = ctx.Avvisi();
  ASSERT_EQ(avvisi.size(), 4u) << ::testing::PrintToString(avvisi);
  EXPECT_NE(avvisi[0].find("\"n.d.\" della voce \"D\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("\"X\""), std::string::npos) << avvisi[1];
  EXPECT_NE(avvisi[1].find("W1_CMP1, Riga: 3"), std::string::npos) << avvisi[1];
  // a measure that is no number: left empty, and named
  EXPECT_NE(avvisi[2].find("\"n.d.\" della voce \"D\""), std::string::npos) << avvisi[2];
  EXPECT_NE(avvisi[2].find("W1_MIS1, Riga: 4, Campo: LUNGHEZZA"), std::string::npos) << avvisi[2];
  EXPECT_NE(avvisi[3].find("\"///9\""), std::string::npos) << avvisi[3];
  EXPECT_NE(avvisi[3].find("W1_MIS1"), std::string::npos) << avvisi[3];
}

// The accounting book: its lines by SAL, the same line in a later SAL a
// bill item of its own; class R as price 1.
TEST(STRLin32SoftXML, Contabilita) {
  const OpzioniRiga date = {{"ramo", "Lavori"}, {"documento", "Scuola media 3"}, {"compcont", "contabilita"},
                            {"prezzo1", "R"}, {"prezzi", "tariffa"}};
  EXPECT_EQ(Leggi("str_computo.sql", date, "ApriDocumento"), (Righe{"ApriDocumento Tipo=2 Ricalcolo=0"}));
  EXPECT_EQ(Leggi("str_computo.sql", date, "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"M.1.1\" Articolo=\"M.01.001\" DesRidotta=\"Blocchi\" "
                   "DesEstesa=\"in blocchi di cls a 20\\xB0C\" UnMisura=\"MQ\" Prezzo1=36 Prezzo2=40 CnfQt=\"10.2|1\" "
                   "Data=01/01/2006 DesBreve=\"Blocchi cls\" IncSIC=3"}));
  EXPECT_EQ(Leggi("str_computo.sql", date, "NuovaVoceComputo").size(), 2u);
  EXPECT_EQ(Leggi("str_computo.sql", date, "VoceComputo"),
            (Righe{"VoceComputo ID=1 IDEP=2 RigoMis.ID=1 RigoMis.Descrizione=\"Primo SAL\" RigoMis.PartiUguali=\"1\" "
                   "RigoMis.Lunghezza=\"10\" RigoMis.Larghezza=\"2\" DataMis=06/11/2006 IDSpCat=1 IDCat=1 IDSbCat=1",
                   "VoceComputo ID=2 IDEP=2 RigoMis.ID=1 RigoMis.Descrizione=\"Secondo SAL\" RigoMis.PartiUguali=\"1\" "
                   "RigoMis.Lunghezza=\"5\" RigoMis.Larghezza=\"2\" DataMis=06/11/2006 IDSpCat=1 IDCat=1 IDSbCat=1"}));
}

// What the reader refuses, in the program's words, before anything is written.
TEST(STRLin32SoftXML, Rifiuti) {
  struct Caso {
    const char* script;
    OpzioniRiga date;
    const char* messaggio;
  } casi[] = {
      {"str_listino.sql", {{"documento", ""}}, "Indicare almeno un documento da convertire"},
      {"str_listino.sql", {{"documento", "Listino nove"}},
       "Il documento \"Listino nove\" non \xE8 tra i documenti del database."},
      // a price list is under "Listini", not under "EPU"
      {"str_listino.sql", {{"ramo", "EPU"}, {"documento", "1"}},
       "Il documento \"1\" non \xE8 tra i documenti del database."},
      {"str_listino.sql", {{"documento", "1"}, {"prezzo1", "R"}},
       "Le classi di prezzo si scelgono solo per i computi: un listino e un elenco prezzi hanno il solo prezzo di "
       "tariffa."},
      {"str_computo.sql", {{"ramo", "Lavori"}, {"documento", "Scuola media 3"}, {"prezzi", "R,S,T"}},
       "La classe di prezzo \"T\" non \xE8 nell'elenco prezzi del computo."},
      {"str_computo.sql",
       {{"ramo", "Lavori"}, {"documento", "Scuola media 3"}, {"prezzo1", "R"}, {"prezzi", "A,B,C,D,E"}},
       "Max prezzi consentiti 5"},
  };
  for (const Caso& c : casi) EXPECT_EQ(Errore(c.script, c.date), c.messaggio) << c.script;
}

// A works without a label: each of its bills is listed under its own code,
// none under the code of another table of the works (its price classes
// W1_CLE1 come first), and each can be chosen and converted.
TEST(STRLin32SoftXML, LavoroSenzaEtichetta) {
  std::unique_ptr<TableSource> db = Database("str_senza_etichetta.sql");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  Righe computi;
  for (const DocumentoComputo& c : d.computi) computi.push_back(Computo(c));
  EXPECT_EQ(computi, (Righe{"3|W1||0|W1 3", "4|W1||0|W1 4"}));
  for (const auto& [nodo, voce] : {std::pair<std::string, std::string>{"W1 3", "Tariffa=\"M.1\""},
                                   {"W1 4", "Tariffa=\"M.2\""}}) {
    const Righe voci = Leggi("str_senza_etichetta.sql", {{"ramo", "Lavori"}, {"documento", nodo}}, "VoceEP");
    ASSERT_EQ(voci.size(), 1u) << nodo;
    EXPECT_NE(voci[0].find(voce), std::string::npos) << voci[0];
    EXPECT_EQ(Leggi("str_senza_etichetta.sql", {{"ramo", "Lavori"}, {"documento", nodo}}, "VoceComputo").size(), 1u);
  }
}

// A bill table whose code is not in the works' COMPUTI table is no
// document: it is not listed, and a works is not read as its first bill.
// The accounting of a works without a book is refused.
TEST(STRLin32SoftXML, ComputoSenzaCodice) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE W5_CMP1 (LOTTO TEXT);"
      "CREATE TABLE W5_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W5_COMPUTI VALUES ('9', '1');"
      "CREATE TABLE W6_CMP2 (LOTTO TEXT);"
      "CREATE TABLE W6_COMPUTI (CODICE TEXT, EPUCOR TEXT); INSERT INTO W6_COMPUTI VALUES ('2', '1');");
  const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
  ASSERT_EQ(d.computi.size(), 1u);
  EXPECT_EQ(Computo(d.computi[0]), "2|W6||0|W6 2");
  OpzioniSTR o;
  o.ramo = RamoSTR::Lavori;
  for (const char* nodo : {"W5", "W5 1", "W6"}) {
    o.documento = nodo;
    TExportTraccia exp;
    exp.ApriDocumento(1, 0);
    ContestoConversione ctx;
    try {
      LeggiDocumentoSTR(o, *db, d, exp, ctx);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), "Il documento \"" + std::string(nodo) + "\" non \xE8 tra i documenti del database.");
    }
    EXPECT_TRUE(exp.Righe("VoceEP").empty());
  }
  // the accounting of a works without a book
  o.documento = "W6 2";
  o.contabilita = true;
  try {
    TipoExportSTR(o, d);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(),
              "Il lavoro \"W6\" non ha un libretto delle misure: si pu\xF2 convertire solo il computo.");
  }
}

// A database that another program holds, the chosen one or its companion,
// is refused with the family's "in use" texts; a companion that is no Access
// database is refused too, never skipped without a word.
TEST(STRLin32SoftXML, DatabaseInUsoOComuniIllegibile) {
  const std::string campione = test::FixtureCondivisa("access/str-computi/computo.mdb");
  if (!std::filesystem::exists(campione)) GTEST_SKIP() << "no shared sample";
  auto copia = [&](const std::string& cartella, const std::vector<std::pair<std::string, std::string>>& file) {
    const std::string dir = test::CartellaTemporanea(cartella);
    std::filesystem::copy_file(campione, dir + "computo.mdb");
    for (const auto& [nome, contenuto] : file) {
      if (contenuto == "mdb")
        std::filesystem::copy_file(campione, dir + nome);
      else
        std::ofstream(dir + nome) << contenuto;
    }
    return dir;
  };
  const std::string inUso = "Operazione impossibile.\r\nDocumento gi\xE0 in uso.\r\n";
  struct Caso {
    std::string dir, file, messaggio;
  } casi[] = {
      {copia("str_inuso", {{"computo.ldb", ""}}), "computo.mdb", inUso},
      {copia("str_comuni_inuso", {{"COMUNI.MDB", "mdb"}, {"COMUNI.ldb", ""}}), "COMUNI.MDB", inUso},
      {copia("str_comuni_testo", {{"ComuniDemo.mdb", std::string(4096, 'x')}}), "ComuniDemo.mdb", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    try {
      ElencaDocumentiSTR(c.dir + "computo.mdb");
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      if (!c.messaggio.empty()) {
        EXPECT_EQ(e.TestoCompleto(), c.messaggio + c.dir + c.file + " [CtrlTblOpened].");
        EXPECT_EQ(e.Caption(), Didascalia::Attenzione);
      } else {
        EXPECT_NE(e.TestoCompleto().find(c.dir + c.file), std::string::npos) << e.TestoCompleto();
      }
    }
  }
  // a companion free to open gives its labels
  const DocumentiSTR d = ElencaDocumentiSTR(copia("str_comuni", {{"COMUNI.MDB", "mdb"}}) + "computo.mdb");
  EXPECT_TRUE(d.comuniCaricati);
  EXPECT_FALSE(d.computi.empty());
}

// A cancel stops the reading of a price list and of a bill at once.
TEST(STRLin32SoftXML, Annullamento) {
  for (const auto& [script, date] : std::vector<std::pair<std::string, OpzioniRiga>>{
           {"str_listino.sql", {{"documento", "1"}}},
           {"str_computo.sql", {{"ramo", "Lavori"}, {"documento", "Scuola media 3"}}}}) {
    std::unique_ptr<TableSource> db = Database(script);
    const DocumentiSTR d = ElencaDocumentiSTR(*db, nullptr);
    const OpzioniSTR o = OpzioniSTRDa(Richiesta(date), d);
    TExportTraccia exp;
    exp.ApriDocumento(0, 0);
    ContestoConversione ctx;
    ctx.RichiediAnnullamento();
    EXPECT_THROW(LeggiDocumentoSTR(o, *db, d, exp, ctx), OperazioneAnnullata) << script;
    EXPECT_TRUE(exp.Righe("VoceEP").empty());
    EXPECT_TRUE(exp.Righe("DatiGenerali").empty());
  }
}

// The DEI 2003 node's preset, under the options given; the Verona one when
// the database's first price list is Verona's. Levels given empty are every
// box unticked, not levels left to the preset.
TEST(STRLin32SoftXML, Preimpostazioni) {
  DocumentiSTR d;
  OpzioniSTR o = OpzioniSTRDa(Richiesta({}, "Prezzari per l'edilizia - DEI - 2003"), d);
  EXPECT_TRUE(o.breve && o.usaDescrizioneUM && o.ancheRidotta);
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>{false, false, false, true, true}));
  o = OpzioniSTRDa(Richiesta({{"ridotta", "succinta"}, {"livelli", "2"}, {"unita", "codice"}},
                             "Prezzari per l'edilizia - DEI - 2003"),
                   d);
  EXPECT_FALSE(o.breve || o.usaDescrizioneUM);
  EXPECT_TRUE(o.ancheRidotta);
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>{false, true, false, false, false}));
  // every level box unticked clears the preset's levels; the rest of the
  // preset stays
  o = OpzioniSTRDa(Richiesta({{"livelli", ""}}, "Prezzari per l'edilizia - DEI - 2003"), d);
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>(5, false)));
  EXPECT_TRUE(o.breve && o.usaDescrizioneUM && o.ancheRidotta);
  // other nodes start from the form's defaults
  o = OpzioniSTRDa(Richiesta({}), d);
  EXPECT_FALSE(o.breve || o.usaDescrizioneUM || o.ancheRidotta || o.codicePad || o.superCapitolo);
  EXPECT_EQ(o.decimali, 2);
  EXPECT_EQ(o.prezzo1, "tariffa");

  d.listini.push_back({"05", "CCIAA di Verona 2\xB0 semestre 2004"});
  o = OpzioniSTRDa(Richiesta({{"capitolo", "2"}}), d);
  EXPECT_TRUE(o.codicePad && o.usaDescrizioneUM && o.breve && o.ancheRidotta);
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>{false, true, true, false, false}));
  EXPECT_EQ(o.superCapitolo, 1);
  EXPECT_EQ(o.capitolo, 2);
  EXPECT_EQ(o.subCapitolo, 0);
  o = OpzioniSTRDa(Richiesta({{"livelli", ""}}), d);
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>(5, false)));
  EXPECT_TRUE(o.codicePad);
}

}  // namespace
}  // namespace tarivox
