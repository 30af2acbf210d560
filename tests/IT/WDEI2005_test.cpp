/*
 * Tests the DEI 2005 price-list reader. Each test builds a TableSource, either from a SQLite
 * script or from an Access file path, and hands it to LeggiPrezzarioDEI2005 with default options.
 * It then compares the trace of export calls (levels, items, general data) with the expected
 * lines. Warnings come back through test::Traccia's optional vector, and errors are checked
 * through the text of the TarivoxError. The cases cover level, parent and item rules, HTML
 * references, prices held as text, rows no rule places, a missing table, and a shared Access
 * sample that is skipped when absent.
 */
#include "IT/WDEI2005.h"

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

// The source here is a path to a .sql file: its text is read and run into a database, and the
// unique_ptr keeps that database alive until the reader returns.
void LeggiScript(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
  LeggiPrezzarioDEI2005(OpzioniDEI2005{}, *db, exp, ctx);
}

// data/dei2005.sql lists the rule each row exercises.
TEST(DEI2005, LivelliTitoliPadriEVoci) {
  // The levels here carry empty codes, and the items name only IDSpCap and IDCap, with no
  // sub-chapter. IncMDO shows only on the item whose data gives it (A01001a).
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"A01001a\" DesEstesa=\"Scavi a mano in terreni sciolti profondit\\xE0 fino a 2 m\\xB3\" "
      "UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 IDCap=1 IncMDO=40",
      "VoceEP 3 Tariffa=\"A01001b\" DesEstesa=\"Scavi a mano in terreni sciolti sovrapprezzo (Percentuale 4.5%)\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"SOT0101\" DesEstesa=\"Scavi a mano in terreni sciolti VOCE SOT\" UnMisura=\"m\" Prezzo1=2 "
      "IDSpCap=1 IDCap=1",
      // A reference the list does not name stays as written.
      "VoceEP 5 Tariffa=\"A01002\" DesEstesa=\"Rinterro &#x00D8;\" UnMisura=\"m3\" Prezzo1=3 IDSpCap=1 IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario DEI\"",
  };
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("dei2005.sql")), attese);
}

// Adjacent references each become their own word framed by hyphens, so three in a row give
// "-lambda--delta--omega-". The <S>…</S> markup around a digit is replaced as well, not kept as
// tags.
TEST(DEI2005, RiferimentiHTML) {
  EXPECT_EQ(ConvertiEntitaHTML("2&#x00D7;3 &#x2264; &#x03BB;&#x0394;&#x03A9; &#x215C; m<S>2</S> &#x00BD; &#x03BC;m"),
            "2x3 <= -lambda--delta--omega- 3/8 m\xB2 \xBD \xB5m");
}

// A price column held as text: read the Italian way, on the items alone; a
// text that is no number stops the run on its row.
TEST(DEI2005, PrezziDiTesto) {
  // The first three rows are the two levels and a parent, all with prices that are no numbers
  // ('vedi', 'a corpo'). The trailing ", " lets each call append its item rows to the same INSERT.
  const std::string tabella =
      "CREATE TABLE Prezzi (PROG INTEGER, CODICE TEXT, DESCRIZIONE TEXT, UNITA TEXT, EURO TEXT);"
      "INSERT INTO Prezzi VALUES (1, 'CAP01', 'OPERE', '', 'vedi'), (2, 'CAP0101', 'Scavi', '', 'vedi'),"
      "  (3, 'A01001', 'Scavo', '', 'a corpo'), ";
  std::vector<std::string> avvisi;
  // Each call runs a fresh in-memory database built from the shared rows plus its own. The same
  // avvisi vector serves both calls, so the first call's empty check is what makes the later count
  // of one hold.
  auto leggi = [&](const std::string& voci) {
    return test::Traccia(
        [&](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
          std::unique_ptr<TableSource> db = OpenSqliteScript(script);
          LeggiPrezzarioDEI2005(OpzioniDEI2005{}, *db, exp, ctx);
        },
        tabella + voci + ";", "VoceEP", &avvisi);
  };
  // The prices of the levels, the heading and the parent are never read.
  EXPECT_EQ(leggi("(4, 'A01001a', 'in terra', 'm3', '1.234,50'), (5, 'A01001b', 'in roccia', 'm3', ''), "
                  "(6, 'A01002', 'Rinterro', 'm3', '12.500')"),
            (Righe{"VoceEP 2 Tariffa=\"A01001a\" DesEstesa=\"Scavo in terra\" UnMisura=\"m3\" Prezzo1=1234.5 "
                   "IDSpCap=1",
                   "VoceEP 3 Tariffa=\"A01001b\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m3\" IDSpCap=1",
                   "VoceEP 4 Tariffa=\"A01002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=12500 IDSpCap=1"}));
  // An empty price text gives no Prezzo1 and no warning. A dot with three digits after it is a
  // thousands mark, so '12.500' reads as 12500, and '1.234,50' reads as 1234.5.
  EXPECT_TRUE(avvisi.empty());
  // A price that is no number: the item at 0, named by a warning; the list
  // goes on.
  EXPECT_EQ(leggi("(4, 'A01001a', 'in terra', 'm3', '10'), (5, 'A01001b', 'in roccia', 'm3', 'n.d.'), "
                  "(6, 'A01002', 'Rinterro', 'm3', '12.50')"),
            (Righe{"VoceEP 2 Tariffa=\"A01001a\" DesEstesa=\"Scavo in terra\" UnMisura=\"m3\" Prezzo1=10 IDSpCap=1",
                   "VoceEP 3 Tariffa=\"A01001b\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m3\" IDSpCap=1",
                   "VoceEP 4 Tariffa=\"A01002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1"}));
  // Only 'n.d.' fails to parse. The item is still written with price 0, and the next row is read
  // normally.
  ASSERT_EQ(avvisi.size(), 1u);
  // For a script source the file is named ":memory:". The row is the fifth of the table, and the
  // field is the price column, EURO.
  EXPECT_EQ(avvisi[0], "Il prezzo \"n.d.\" della voce \"A01001b\" non \xE8 un numero: la voce \xE8 scritta con "
                       "prezzo 0. (File: " + std::string(":memory:") + ", Tabella: Prezzi, Riga: 5, Campo: EURO)");
}

// Rows a rule would pass over: a priced row that mentions the notes, a
// code longer than the list's, a parent with its own price, a row of
// another length with a price are items; the notes themselves pass over
// quietly; a code no rule places is named.
TEST(DEI2005, NienteSiPerdeInSilenzio) {
  // Row by row: 'A01001c12' is longer than the list's codes; A01002 is a parent with its own
  // price; 'A0103' is of another length with a price; AVV01 is the notes row; 'XY' and A01004 are
  // rows with no price that no rule places.
  const std::string script =
      "CREATE TABLE Prezzi (PROG INTEGER, CODICE TEXT, DESCRIZIONE TEXT, UNITA TEXT, EURO TEXT);"
      "INSERT INTO Prezzi VALUES (1, 'CAP01', 'OPERE', '', ''), (2, 'CAP0101', 'SCAVI', '', ''),"
      "  (3, 'A01001', 'Scavo', '', ''), (4, 'A01001a', 'in terra', 'm3', '10'),"
      "  (5, 'A01001b', 'oneri indicati nelle avvertenze', 'm3', '2,5'),"
      "  (6, 'AVV01', 'AVVERTENZE generali', '', ''),"
      "  (7, 'A01001c12', 'in roccia', 'm3', '1.250'),"
      "  (8, 'A01002', 'Parete', 'm2', '12.50'), (9, 'A01002a', 'intonaco', 'm2', '-2,50'),"
      "  (10, 'XY', 'nota con codice', '', ''), (11, 'A0103', 'Trasporto', 'm', '3'),"
      "  (12, 'A01004', 'Avvertenze: vedi', '', '');";
  std::vector<std::string> avvisi;
  // IDCap=1 appears on every item here because CAP0101 precedes them all. No item carries the
  // notes' text.
  EXPECT_EQ(test::Traccia(
                [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(s);
                  LeggiPrezzarioDEI2005(OpzioniDEI2005{}, *db, exp, ctx);
                },
                script, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A01001a\" DesEstesa=\"Scavo in terra\" UnMisura=\"m3\" Prezzo1=10 IDSpCap=1 IDCap=1",
                   "VoceEP 3 Tariffa=\"A01001b\" DesEstesa=\"Scavo oneri indicati nelle avvertenze\" UnMisura=\"m3\" "
                   "Prezzo1=2.5 IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"A01001c12\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m3\" Prezzo1=1250 "
                   "IDSpCap=1 IDCap=1",
                   "VoceEP 5 Tariffa=\"A01002\" DesEstesa=\"Parete\" UnMisura=\"m2\" Prezzo1=12.5 IDSpCap=1 IDCap=1",
                   "VoceEP 6 Tariffa=\"A01002a\" DesEstesa=\"Parete intonaco\" UnMisura=\"m2\" Prezzo1=-2.5 "
                   "IDSpCap=1 IDCap=1",
                   "VoceEP 7 Tariffa=\"A0103\" DesEstesa=\"Trasporto\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1"}));
  // A row with an item's code passed over as a note is named; the notes'
  // own code is not.
  ASSERT_EQ(avvisi.size(), 2u) << ::testing::PrintToString(avvisi);
  // The warnings follow table order: the short code "XY" on row 10 comes before the item-shaped
  // "A01004" on row 12. AVV01 on row 6 gives none.
  EXPECT_NE(avvisi[0].find("\"XY\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 10"), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("\"A01004\""), std::string::npos) << avvisi[1];
  EXPECT_NE(avvisi[1].find("Riga: 12"), std::string::npos) << avvisi[1];
}

// No table has the columns the reader expects. The error then names "PROG", the column it looked
// for.
TEST(DEI2005, NessunaTabellaDelPrezzario) {
  std::unique_ptr<TableSource> db = OpenSqliteScript("CREATE TABLE Altro (CODICE TEXT, DESCRIZIONE TEXT);");
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  // The document is opened by hand first, as test::Traccia does for the other tests; the reader
  // writes into an already open export.
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  try {
    LeggiPrezzarioDEI2005(OpzioniDEI2005{}, *db, exp, ctx);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("\"PROG\""), std::string::npos) << e.Messaggio();
  }
}

// The path overload opens the Access file itself. The test skips when the shared sample is not
// present, so runs without that fixture still pass.
TEST(DEI2005, DatabaseAccessReale) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/dei2005/dei.mdb");
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"INTONACI E RASATURE\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"\" DesSintetica=\"INTONACI\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"C01001a\" DesEstesa=\"Intonaco civile su pareti interne\" UnMisura=\"m2\" Prezzo1=18.4 "
      "IDSpCap=1 IDCap=1 IncMDO=60",
      "VoceEP 3 Tariffa=\"C01001b\" DesEstesa=\"Intonaco civile su soffitti\" UnMisura=\"m2\" Prezzo1=21.1 IDSpCap=1 "
      "IDCap=1 IncMDO=62",
      "VoceEP 4 Tariffa=\"C01002\" DesEstesa=\"Rasatura a gesso\" UnMisura=\"m2\" Prezzo1=9.9 IDSpCap=1 IDCap=1 "
      "IncMDO=70",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario DEI\"",
  };
  // As in the script-built trace, IncMDO is written on each item that has it, and the levels keep
  // empty codes.
  EXPECT_EQ(test::Traccia(
                [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
                  LeggiPrezzarioDEI2005(OpzioniDEI2005{}, s, exp, ctx);
                },
                mdb),
            attese);
}

}  // namespace
}  // namespace tarivox
