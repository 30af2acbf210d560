/*
 * Tests for the reader of the Forlì 2002 price list: each test builds a table source from an SQL
 * script or opens an Access file, runs the reader through test::Traccia and compares the written
 * trace lines or the warnings and errors it yields. Levels, items, prices written as text, records
 * that fit no rule, bad table selections and a real sample database are checked in turn. Readings
 * that are meant to fail build their own trace export instead of going through test::Traccia.
 */
#include "IT/WCCIAAForli02.h"

#include <gtest/gtest.h>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// Runs the reader on the named tables of the script and returns every trace line, from
// ApriDocumento to DatiGenerali. The script's text is turned into a table source inside the
// lambda, so each call reads a fresh database.
Righe Leggi(const std::vector<std::string>& tabelle, const std::string& script = test::Dato("forli2002.sql")) {
  return test::Traccia(
      [&](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(s));
        LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{tabelle}, *db, exp, ctx);
      },
      script);
}

// The error a reading of `tabelle` from `db` ends with; a reading that ends
// without one fails the test.
TarivoxError ErroreDellaLettura(TableSource& db, std::vector<std::string> tabelle) {
  // The export is set up by hand with ApriDocumento(0, 0), the same opening the traced readings
  // show as "Tipo=0 Ricalcolo=0".
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  try {
    LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{std::move(tabelle)}, db, exp, ctx);
  } catch (const TarivoxError& e) {
    return e;
  }
  // ADD_FAILURE does not stop the test, so a placeholder error is returned and the caller's own
  // checks still run.
  ADD_FAILURE() << "no error";
  return TarivoxError("");
}

// data/forli2002.sql lists the rule each record exercises.
TEST(Forli2002, LivelliPadriEVoci) {
  // Both tables go to one document. Item numbers keep counting across them (VoceEP 8 follows 7),
  // and the second table's item keeps the level ids it had before.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"10....\" DesSintetica=\"OPERE\" DesEstesa=\"EDILI\"",
      "Capitolo 1 Codice=\"10....\" DesSintetica=\"OPERE\" DesEstesa=\"EDILI\"",
      "SubCapitolo 1 Codice=\"10....\" DesSintetica=\"OPERE\" DesEstesa=\"EDILI\"",
      "Capitolo 2 Codice=\"10.4...\" DesSintetica=\"Murature\" DesEstesa=\"Murature\"",
      "SubCapitolo 2 Codice=\"10.4...\" DesSintetica=\"Murature\" DesEstesa=\"Murature\"",
      "VoceEP 2 Tariffa=\"10.4.001.001.a\" DesEstesa=\"Muratura di mattoni spessore 12 cm\" UnMisura=\"m2\" "
      "Prezzo1=1234.56 IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 3 Tariffa=\"10.4.001.001.b\" DesEstesa=\"Muratura di mattoni sovrapprezzo (Percentuale 3.5%)\" "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 4 Tariffa=\"10.4.001.002\" DesEstesa=\"Tramezzo\" IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 5 Tariffa=\"10.4.004.003.a\" DesEstesa=\"Blocchi in cls da 20 cm\" UnMisura=\"m2\" Prezzo1=30 "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 6 Tariffa=\"10.4.004.003.b\" DesEstesa=\"Blocchi in cls maggiorazione (Percentuale %)\" IDSpCap=1 "
      "IDCap=2 IDSbCap=2",
      "VoceEP 7 Tariffa=\"10.4.009.001\" DesEstesa=\"Ultimo padre\" IDSpCap=1 IDCap=2 IDSbCap=2",
      // The second table's columns are found afresh.
      "VoceEP 8 Tariffa=\"20.1.001.001.a\" DesEstesa=\"Voce di un'altra tabella\" UnMisura=\"kg\" Prezzo1=12.5 "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Forl\\xEC-Cesena\"",
  };
  // The order of the names is the order the tables are read, and so the order of the lines.
  EXPECT_EQ(Leggi({"Sezione_A", "Sezione_B"}), attese);
}

TEST(Forli2002, PrezziDiTesto) {
  // The third argument keeps only the VoceEP lines. Prices held as text are read as numbers, such
  // as "1250" and "12.5" here.
  EXPECT_EQ(test::Traccia(
                [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(s));
                  LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{{"Sezione_C"}}, *db, exp, ctx);
                },
                test::Dato("forli2002.sql"), "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"30.1.001.001.a\" DesEstesa=\"Intonaco\" UnMisura=\"m2\" Prezzo1=1250",
                   "VoceEP 3 Tariffa=\"30.1.001.001.b\" DesEstesa=\"Rasatura\" UnMisura=\"m2\" Prezzo1=12.5",
                   "VoceEP 4 Tariffa=\"30.1.001.001.c\" DesEstesa=\"Maggiorazione (Percentuale 2.5%)\""}));

  // A price that is no number: the item at 0 and a warning on its place.
  std::vector<std::string> avvisi;
  // Passing &avvisi collects the warnings the reading raises, one string each.
  const Righe voci = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(s));
        LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{{"Sezione_D"}}, *db, exp, ctx);
      },
      test::Dato("forli2002.sql"), "VoceEP", &avvisi);
  bool scritta = false;
  // An item whose price is 0 has no "Prezzo1=" in its line, so the item must be present and carry
  // no such field.
  for (const std::string& v : voci) scritta |= v.find("Tariffa=\"30.1.001.002.b\"") != std::string::npos &&
                                               v.find("Prezzo1=") == std::string::npos;
  EXPECT_TRUE(scritta);
  // Exactly one warning: any other record of Sezione_D that raised one would fail here.
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("Il prezzo \"n.d.\" della voce \"30.1.001.002.b\" non \xE8 un numero"), std::string::npos);
  // The warning names where the value sits: table, row and the EURO column.
  EXPECT_NE(avvisi[0].find("Tabella: Sezione_D, Riga: 2, Campo: EURO"), std::string::npos) << avvisi[0];
}

// Records a rule by shape would pass over: a priced code without a text,
// a priced code of another shape and a parent whose items never come are
// items; a code with nothing else, a price without a code and a level with
// a price are named.
TEST(Forli2002, NienteSiPerdeInSilenzio) {
  std::vector<std::string> avvisi;
  // Each record the rules could drop is either written as an item or named by one of the warnings
  // checked below.
  EXPECT_EQ(test::Traccia(
                [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(s));
                  LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{{"Sezione_E"}}, *db, exp, ctx);
                },
                test::Dato("forli2002.sql"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"40.1.001.001.a\" UnMisura=\"m2\" Prezzo1=7 IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 3 Tariffa=\"40.1.002\" DesEstesa=\"Tre parti\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1 "
                   "IDSbCap=1",
                   "VoceEP 4 Tariffa=\"40.1.003.001.a\" DesEstesa=\"Negativo\" UnMisura=\"m\" Prezzo1=-2.5 IDSpCap=1 "
                   "IDCap=1 IDSbCap=2",
                   "VoceEP 5 Tariffa=\"40.1.004.001\" DesEstesa=\"Padre senza voci\" IDSpCap=1 IDCap=1 IDSbCap=2",
                   "VoceEP 6 Tariffa=\"40.1.004.002.a\" DesEstesa=\"Voce di un altro padre\" UnMisura=\"m\" Prezzo1=1 "
                   "IDSpCap=1 IDCap=1 IDSbCap=2",
                   "VoceEP 7 Tariffa=\"40.1.005.001\" DesEstesa=\"Padre prima di un livello\" IDSpCap=1 IDCap=1 "
                   "IDSbCap=2",
                   "VoceEP 8 Tariffa=\"41.1.001.001.a\" DesEstesa=\"Voce dopo il livello\" UnMisura=\"m\" Prezzo1=2 "
                   "IDSpCap=1 IDCap=1 IDSbCap=3",
                   "VoceEP 9 Tariffa=\"41.1.002.001\" DesEstesa=\"Intonaco civile\" IDSpCap=1 IDCap=1 IDSbCap=3",
                   "VoceEP 10 Tariffa=\"41.1.002.001.b\" DesEstesa=\"su pareti esterne\" UnMisura=\"m2\" "
                   "Prezzo1=16.8 IDSpCap=1 IDCap=1 IDSbCap=4",
                   "VoceEP 11 Tariffa=\"41.1.003.001.a\" DesEstesa=\"Primo testo voce\" UnMisura=\"m\" Prezzo1=1 "
                   "IDSpCap=1 IDCap=1 IDSbCap=4",
                   "VoceEP 12 Tariffa=\"41.1.003.001\" DesEstesa=\"Secondo testo\" IDSpCap=1 IDCap=1 IDSbCap=4",
                   "VoceEP 13 Tariffa=\"41.1.004.001.a\" DesEstesa=\"altra\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 "
                   "IDCap=1 IDSbCap=4"}));
  // The warnings come in record order. The first names the unpriced code, the second the price
  // without a code, and the third the level with a price.
  ASSERT_EQ(avvisi.size(), 4u);
  EXPECT_NE(avvisi[0].find("\"40.1.001.001.b\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("senza codice"), std::string::npos) << avvisi[1];
  EXPECT_NE(avvisi[2].find("\"40..\""), std::string::npos) << avvisi[2];
  EXPECT_NE(avvisi[2].find("Tabella: Sezione_E, Riga: 6"), std::string::npos) << avvisi[2];
  // The level is written; the warning says what became of its unit and price.
  EXPECT_NE(avvisi[2].find("\xE8 scritta come capitolo senza unit\xE0 n\xE9 prezzo"), std::string::npos) << avvisi[2];
  // The level itself is written, so its warning must not also say the record was left unconverted.
  EXPECT_EQ(avvisi[2].find("non \xE8 stata convertita"), std::string::npos) << avvisi[2];
}

TEST(Forli2002, ErroriDellaSorgente) {
  // Each case gives the tables to select and a text the full error must contain.
  struct Caso {
    const char* nome;
    std::vector<std::string> tabelle;
    const char* testo;
  } casi[] = {
      {"nessuna tabella", {}, "Nessun Listino selezionato"},
      {"tabella assente", {"Sezione_Z"}, "Sezione_Z"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case opens its own database, so a failed reading leaves nothing behind for the next
    // case.
    std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(test::Dato("forli2002.sql")));
    const TarivoxError e = ErroreDellaLettura(*db, c.tabelle);
    // TestoCompleto is searched rather than compared, since the message may carry more than the
    // given text.
    EXPECT_NE(e.TestoCompleto().find(c.testo), std::string::npos) << e.TestoCompleto();
  }
  // A table holding only a code and a text lacks both looked-for columns. The error lists every
  // missing name part at once, "MIS" then "EURO", rather than stopping at the first.
  std::unique_ptr<TableSource> db = OpenSqliteScript("CREATE TABLE T (CODICE TEXT, DESCRIZIONE TEXT);");
  EXPECT_EQ(ErroreDellaLettura(*db, {"T"}).Messaggio(),
            "La tabella \"T\" non ha una colonna il cui nome contenga \"MIS\", \"EURO\".");
}

TEST(Forli2002, DatabaseAccessReale) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/forli2002/FORLI.mdb");
  // The sample lives outside the repository; without it the test is skipped, not failed.
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  Righe traccia = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        // This overload takes the file path itself, so no table source is opened in the test.
        LeggiPrezzarioCCIAAForli02(OpzioniCCIAAForli02{{"Listino_Forli"}}, s, exp, ctx);
      },
      mdb);
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"30....\" DesSintetica=\"OPERE DI FINITURA\" DesEstesa=\"OPERE DI FINITURA\"",
      "Capitolo 1 Codice=\"30....\" DesSintetica=\"OPERE DI FINITURA\" DesEstesa=\"OPERE DI FINITURA\"",
      "SubCapitolo 1 Codice=\"30....\" DesSintetica=\"OPERE DI FINITURA\" DesEstesa=\"OPERE DI FINITURA\"",
      "Capitolo 2 Codice=\"30.2...\" DesSintetica=\"Intonaci\" DesEstesa=\"Intonaci\"",
      "SubCapitolo 2 Codice=\"30.2...\" DesSintetica=\"Intonaci\" DesEstesa=\"Intonaci\"",
      "VoceEP 2 Tariffa=\"30.2.001.001.a\" DesEstesa=\"Intonaco civile su pareti interne\" UnMisura=\"m2\" "
      "Prezzo1=14.5 IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 3 Tariffa=\"30.2.001.001.b\" DesEstesa=\"Intonaco civile su pareti esterne\" UnMisura=\"m2\" "
      "Prezzo1=16.8 IDSpCap=1 IDCap=2 IDSbCap=2",
      "VoceEP 4 Tariffa=\"30.2.001.002.a\" DesEstesa=\"Rasatura a gesso su soffitti\" UnMisura=\"m2\" Prezzo1=8.9 "
      "IDSpCap=1 IDCap=2 IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Forl\\xEC-Cesena\"",
  };
  // The whole trace is compared, so levels, item ids and the closing general data must all match
  // the sample.
  EXPECT_EQ(traccia, attese);
}

}  // namespace
}  // namespace tarivox
