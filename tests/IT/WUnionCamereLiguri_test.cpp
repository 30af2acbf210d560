/*
 * Tests the Union Camere Liguri price-list reader. Most tests load the SQL script data/liguria.sql
 * into a TableSource and run the reader on the named tables into the trace exporter. The tests
 * cover the code format, several tables merged into one document, how parent texts describe their
 * items, how prices are read, repeated codes, and the warnings and errors the reader gives. The
 * last test reads a shared Access database by its path and is skipped when that file is not
 * present.
 */
#include "IT/WUnionCamereLiguri.h"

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

// Runs the reader on the listed tables of the fixture script and returns the trace lines. Tests
// that need only the item lines, or their own table, call test::Traccia directly.
Righe Leggi(const std::vector<std::string>& tabelle) {
  return test::Traccia(
      [&](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
        // The TableSource is built from the script's text on each run and lives only until the
        // lambda returns.
        std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
        LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{tabelle}, *db, exp, ctx);
      },
      test::Dato("liguria.sql"));
}

// In the cases below, the first two parts take two digits, the third takes four and any later part
// takes three, so "5.3.2.2.1" gives "05.03.0002.002.001". A letter suffix stays after the
// zero-padded digits, as in "12A" giving "0012A".
TEST(UnionCamereLiguri, FormaDeiCodici) {
  struct Caso {
    const char* codice;
    const char* atteso;
  } casi[] = {
      {"1", "01"},          {"1.1", "01.01"},
      {"1.1.12", "01.01.0012"}, {"1.1.12A", "01.01.0012A"},
      {"5.3.2.2.1", "05.03.0002.002.001"}, {"1..2", "01.0002"}  /* the position in the split counts */,
      {"123.4", "23.04"},  // a longer part keeps its last characters
  };
  // The failure message prints the input code, so a failing case is easy to spot.
  for (const Caso& c : casi) EXPECT_EQ(FormattaCodiceLiguri(c.codice), c.atteso) << c.codice;
}

// data/liguria.sql lists the rule each record exercises.
TEST(UnionCamereLiguri, DueTabelleInUnDocumento) {
  // Level numbers keep counting across the two tables, so the second table's super-chapter is
  // number 2. DatiGenerali takes its name from the last table in the list, with underscores shown
  // as blanks.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"01.01\" DesSintetica=\"\" DesEstesa=\"Scavi\"",
      // Text order: "12A" before "2".
      "VoceEP 2 Tariffa=\"01.01.0012A.001\" DesEstesa=\"Reinterro a mano\" UnMisura=\"m3\" Prezzo1=20 Prezzo2=21 "
      "Prezzo3=22 Prezzo4=23 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"01.01.0002.001.001\" DesEstesa=\"Scavo a sezione in terra fino a 2 m\" UnMisura=\"m3\" "
      "Prezzo1=1234.5 Prezzo2=12.5 Prezzo4=7 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"02.01.0003\" DesEstesa=\"Sovrapprezzo (10%)\" UnMisura=\"%\" IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"02.01.0004\" DesEstesa=\"Ultima voce\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1",
      "SuperCapitolo 2 Codice=\"06\" DesSintetica=\"\" DesEstesa=\"OPERE DA PITTORE\"",
      "VoceEP 6 Tariffa=\"06.01.0004\" DesEstesa=\"Idropittura lavabile\" UnMisura=\"m2\" Prezzo1=4.2 Prezzo2=4.5 "
      "Prezzo3=4.1 Prezzo4=4.3 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Union Camere Liguri - Prezzi Savona 2\"",
  };
  // The tables are read in the order they are listed.
  EXPECT_EQ(Leggi({"Prezzi_Genova", "Prezzi_Savona_2"}), attese);
}

// Each item is described from its own parents: the top parent, and the
// lower parents only when its code lies under theirs.
TEST(UnionCamereLiguri, VoceSottoIlPadreSoloConISuoiPadri) {
  // The "VoceEP" filter keeps only item lines. The three items share parents, but each one's text
  // comes only from the parents whose code it lies under.
  EXPECT_EQ(test::Traccia(
                [](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
                  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Prezzi_Spezia"}}, *db, exp, ctx);
                },
                test::Dato("liguria.sql"), "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"01.01.0001.001.001\" DesEstesa=\"Scavo a mano in terra\" UnMisura=\"m3\" "
                   "Prezzo1=10 IDSpCap=1 IDCap=1",
                   "VoceEP 3 Tariffa=\"01.01.0001.001.002\" DesEstesa=\"Scavo a mano in roccia\" UnMisura=\"m3\" "
                   "Prezzo1=30 IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"01.01.0001.002\" DesEstesa=\"Scavo con mezzi meccanici\" UnMisura=\"m3\" "
                   "Prezzo1=5 IDSpCap=1 IDCap=1"}));
}

// Prices are read the Italian way, and only on the rows that are written.
TEST(UnionCamereLiguri, PrezziLettiSoloSulleVoci) {
  // "12500" in the expected output shows a thousands point being read. The prices that are missing
  // show that absent or empty fields write no PrezzoN.
  EXPECT_EQ(test::Traccia(
                [](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
                  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Prezzi_Chiavari"}}, *db, exp, ctx);
                },
                test::Dato("liguria.sql"), "VoceEP"),
            Righe{"VoceEP 2 Tariffa=\"01.01.0001.001\" DesEstesa=\"Scavo in terra\" UnMisura=\"m3\" Prezzo1=12500 "
                  "Prezzo3=3.5 IDSpCap=1 IDCap=1"});
}

// Two records with one code are two items, the first never the second's
// parent; a parent with a price of its own is an item too.
TEST(UnionCamereLiguri, CodiciRipetutiEPadriConPrezzo) {
  // The first two items share code "01.01.0001". Item 4 has a price of its own and is still
  // written before its child "01.01.0002.001".
  EXPECT_EQ(test::Traccia(
                [](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
                  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Prezzi_Doppi"}}, *db, exp, ctx);
                },
                test::Dato("liguria.sql"), "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"01.01.0001\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=12.5 IDCap=1",
                   "VoceEP 3 Tariffa=\"01.01.0001\" DesEstesa=\"Scavo a macchina\" UnMisura=\"m3\" Prezzo1=7 IDCap=1",
                   "VoceEP 4 Tariffa=\"01.01.0002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=1250 IDCap=1",
                   "VoceEP 5 Tariffa=\"01.01.0002.001\" DesEstesa=\"Rinterro compattato\" UnMisura=\"m3\" "
                   "Prezzo1=-2.5 IDCap=1"}));
}

// A price that is no number: the item is written at 0 and a warning names it.
TEST(UnionCamereLiguri, PrezzoCheNonEUnNumeroEUnAvviso) {
  // The exporter and context are built by hand here so that ctx.Avvisi() can be checked after the
  // run.
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(test::Dato("liguria.sql")));
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Prezzi_Errati"}}, *db, exp, ctx);
  bool scritta = false;
  // Only the code is matched, because the price written for the faulty field does not appear in
  // the line.
  for (const std::string& v : exp.Righe("VoceEP")) scritta |= v.find("Tariffa=\"01.01.0002\"") != std::string::npos;
  EXPECT_TRUE(scritta);
  ASSERT_EQ(ctx.Avvisi().size(), 1u);
  EXPECT_NE(ctx.Avvisi()[0].find("Il prezzo \"n.d.\" della voce \"01.01.0002\" non \xE8 un numero"), std::string::npos);
  // The warning places the fault by table, row and field, here row 3 of field IM.
  EXPECT_NE(ctx.Avvisi()[0].find("Tabella: Prezzi_Errati, Riga: 3, Campo: IM"), std::string::npos) << ctx.Avvisi()[0];
}

TEST(UnionCamereLiguri, NessunaTabellaOTabellaMancante) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(test::Dato("liguria.sql")));
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  // An options object with no tables throws at once, with the caption Attenzione, before any table
  // is read.
  try {
    LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{}, *db, exp, ctx);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Nessun Listino selezionato");
    EXPECT_EQ(e.Caption(), Didascalia::Attenzione);
  }
  // The same exporter and context are used again after the first error. A table name that is not
  // in the script must also throw.
  EXPECT_THROW(LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Prezzi_Imperia"}}, *db, exp, ctx),
               TarivoxError);
}

TEST(UnionCamereLiguri, DatabaseAccessReale) {
  // The sample is shared and may be absent, so the test skips instead of failing.
  const std::string mdb = tarivox::test::FixtureCondivisa("access/liguria/PREZZARI_LIGURI.mdb");
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  Righe traccia = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        // This overload takes the path to the .mdb file instead of an open TableSource.
        LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{{"Listino_Imperia", "Listino_Savona"}}, s, exp, ctx);
      },
      mdb);
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"05\" DesSintetica=\"\" DesEstesa=\"IMPIANTI ELETTRICI\"",
      "Capitolo 1 Codice=\"05.03\" DesSintetica=\"\" DesEstesa=\"Linee elettriche\"",
      "VoceEP 2 Tariffa=\"05.03.0002.001\" DesEstesa=\"Cavo unipolare sezione 1,5 mm2\" UnMisura=\"m\" Prezzo1=1.1 "
      "Prezzo2=1.2 Prezzo3=1.05 Prezzo4=1.15 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"05.03.0002.002\" DesEstesa=\"Cavo unipolare sezione 2,5 mm2\" UnMisura=\"m\" Prezzo1=1.6 "
      "Prezzo2=1.7 Prezzo3=1.55 Prezzo4=1.65 IDSpCap=1 IDCap=1",
      "SuperCapitolo 2 Codice=\"06\" DesSintetica=\"\" DesEstesa=\"OPERE DA PITTORE\"",
      "Capitolo 2 Codice=\"06.01\" DesSintetica=\"\" DesEstesa=\"Tinteggiature\"",
      "VoceEP 4 Tariffa=\"06.01.0004\" DesEstesa=\"Idropittura lavabile\" UnMisura=\"m2\" Prezzo1=4.2 Prezzo2=4.5 "
      "Prezzo3=4.1 Prezzo4=4.3 IDSpCap=2 IDCap=2",
      "VoceEP 5 Tariffa=\"06.01.0005\" DesEstesa=\"Smalto su opere in ferro\" UnMisura=\"m2\" Prezzo1=9.8 "
      "Prezzo2=10.2 Prezzo3=9.6 Prezzo4=9.9 IDSpCap=2 IDCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Union Camere Liguri - Listino Savona\"",
  };
  // The whole trace is compared, levels and general data included, so any change in numbering or
  // order shows up.
  EXPECT_EQ(traccia, attese);
}

}  // namespace
}  // namespace tarivox
