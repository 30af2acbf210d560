/*
 * Tests the ArchCuneo2000 price-list reader by comparing the export calls it makes, recorded as
 * text lines by test::Traccia, or the XQXE file it leads to, with expected lines. Script(euro)
 * turns an SQLite script into a reader that opens the script as a TableSource and runs
 * LeggiPrezzarioArchCuneo2000 with the chosen currency; one test reads a real Access database
 * through the path overload instead. Traccia can keep only the lines with a given prefix and
 * gather the warnings raised. The cases cover chapters and items, the euro column, line breaks and
 * TABs in texts, prices held as text, missing chapters and database errors.
 */
#include "IT/WArchCuneo2000.h"

#include <gtest/gtest.h>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/exportxqxe.h"
#include "lettoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// The real Access database from the shared fixtures, read only by IlDatabaseAccessVero.
const std::string kPrezzario = tarivox::test::PercorsoFixtureCondivisa("access/archcuneo/prezzario.mdb");

// The closure captures euro by value and opens a new database from the script on each call, so no
// case sees another's tables.
test::Lettore Script(bool euro) {
  return [euro](const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
    std::unique_ptr<TableSource> db = OpenSqliteScript(script);
    OpzioniArchCuneo2000 o;
    o.Euro = euro;
    LeggiPrezzarioArchCuneo2000(o, *db, exp, ctx);
  };
}

// data/archcuneo.sql lists the rule each record exercises.
TEST(ArchCuneo2000, IntestazioniUnitaECapitoliInLire) {
  // Each Capitoli title becomes a SuperCapitolo with an empty code, and the items under it carry
  // its number as IDSpCap.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"DEMOLIZIONI\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"01.001.a\" DesEstesa=\"Demolizione di tramezzi in laterizio\" UnMisura=\"cad\" "
      "Prezzo1=15000 IDSpCap=1",
      "VoceEP 3 Tariffa=\"01.001.b\" DesEstesa=\"Demolizione di tramezzi in mattoni\" UnMisura=\"0\" Prezzo1=60000 "
      "IDSpCap=1",
      "VoceEP 4 Tariffa=\"01.001.c\" DesEstesa=\"Demolizione di tramezzi in pietra\" UnMisura=\"6\" Prezzo1=70000 "
      "IDSpCap=1",
      "VoceEP 5 Tariffa=\"01.002\" DesEstesa=\" Rimozione di infissi\" UnMisura=\"m2\" Prezzo1=20000 IDSpCap=1",
      "VoceEP 6 Tariffa=\"01.002.a\" DesEstesa=\" in legno\" UnMisura=\"m2\" Prezzo1=21000 IDSpCap=1",
      "VoceEP 7 Tariffa=\"01.003\" DesEstesa=\" Sgombero\" IDSpCap=1",
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"PAVIMENTI\" DesEstesa=\"\"",
      "VoceEP 8 Tariffa=\"03.001.a\" DesEstesa=\" in gres\" UnMisura=\"m2\" Prezzo1=40000 IDSpCap=2",
      "VoceEP 9 Tariffa=\"03.001.b\" DesEstesa=\" maggiorazione (percentuale del12%)\" IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Ordine degli Arch. Provincia di Cuneo\"",
  };
  // The whole trace is compared in order, document opening and general data included.
  EXPECT_EQ(test::Traccia(Script(false), LeggiFile(test::Dato("archcuneo.sql"))), attese);
}

TEST(ArchCuneo2000, InEuroIlPrezzoInEuro) {
  // Only the item lines are kept; the fixture gives the eight items of the previous test.
  Righe voci = test::Traccia(Script(true), LeggiFile(test::Dato("archcuneo.sql")), "VoceEP");
  ASSERT_EQ(voci.size(), 8u);
  // The blanks on both sides make the match take the whole attribute, so 7.75 must be the entire
  // price of the first item, which is 15000 in lire.
  EXPECT_NE(voci[0].find(" Prezzo1=7.75 "), std::string::npos) << voci[0];
  // The percentage is 0 in either currency.
  EXPECT_EQ(voci[7], "VoceEP 9 Tariffa=\"03.001.b\" DesEstesa=\" maggiorazione (percentuale del12%)\" IDSpCap=2");
}

TEST(ArchCuneo2000, IlDatabaseAccessVero) {
  // Only levels and items are compared, so the document opening and general data lines of the real
  // database are not checked.
  Righe attese = {
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"DEMOLIZIONI\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"01.001.a\" DesEstesa=\"Demolizione di tramezzi in laterizio forato\" UnMisura=\"m2\" "
      "Prezzo1=15000 IDSpCap=1",
      "VoceEP 3 Tariffa=\"01.001.b\" DesEstesa=\"Demolizione di tramezzi in mattoni pieni\" UnMisura=\"m3\" "
      "Prezzo1=60000 IDSpCap=1",
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"INTONACI\" DesEstesa=\"\"",
      "VoceEP 4 Tariffa=\"02.001.a\" DesEstesa=\"Intonaco civile su pareti interne\" UnMisura=\"m2\" Prezzo1=36000 "
      "IDSpCap=2",
      "VoceEP 5 Tariffa=\"02.001.b\" DesEstesa=\"Intonaco civile su soffitti\" UnMisura=\"m2\" Prezzo1=40000 "
      "IDSpCap=2",
  };
  // The path overload with default options, so the reader opens the file itself rather than taking
  // a TableSource.
  auto leggi = [](const std::string& path, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioArchCuneo2000(OpzioniArchCuneo2000{}, path, exp, ctx);
  };
  Righe livelliEVoci;
  // rfind with position 0 only matches at the start, so it works as a prefix test.
  for (const std::string& r : test::Traccia(leggi, kPrezzario))
    if (r.rfind("VoceEP", 0) == 0 || r.rfind("SuperCapitolo", 0) == 0) livelliEVoci.push_back(r);
  EXPECT_EQ(livelliEVoci, attese);
}

// The texts of the database hold line breaks and TABs; the list's pairs make
// them one line (a break is removed, a TAB becomes a blank), in the long
// text and in the short text the document takes from it.
TEST(ArchCuneo2000, TestiSuUnaRigaSenzaTabulazioni) {
  // Row 01.001 holds CR LF inside its long text and row 01.002 holds a TAB.
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE Capitoli (n_ord INTEGER, titolo TEXT); INSERT INTO Capitoli VALUES (1, 'SCAVI');"
      "CREATE TABLE Unita (n_ord INTEGER, um TEXT); INSERT INTO Unita VALUES (1, 'm3');"
      "CREATE TABLE Prezzario (Capitolo INTEGER, Livello INTEGER, Codice1 TEXT, Estesa TEXT, UM TEXT, Prezzo1 "
      "DOUBLE, PrezzoEuro1 DOUBLE);"
      "INSERT INTO Prezzario VALUES (1, 1, '01.001', 'Scavo a sezione ' || char(13, 10) || 'obbligata', '1', 9000, "
      "4.65), (1, 1, '01.002', 'Scavo' || char(9) || 'in roccia', '1', 20000, 10.33);");
  // The standard substitution tables are loaded first and then the first one is replaced with
  // ArchCuneo2000's pairs; loading after the assignment would put the standard table back.
  ProprietarioExportStandard proprietario;
  proprietario.CaricaTabSostituzioni();
  proprietario.TabSostituzioni0 = TabSostituzioniArchCuneo2000();
  const std::string cartella = test::CartellaTemporanea("archcuneo-testi");
  TExportFormatoXQXE exp(&proprietario);
  // The document goes into the temporary folder and is read back below as cuneo.XQXE.
  ImpostaUscita(exp, cartella, "cuneo", "prezzario.ele");
  ContestoConversione ctx;
  test::SinkRegistrato sink;
  // The reader runs inside the export, which must report Riuscita before the file can be read.
  ASSERT_EQ(EseguiConversioneExport(
                exp, 0, 0, [&] { LeggiPrezzarioArchCuneo2000(OpzioniArchCuneo2000{}, *db, exp, ctx); }, ctx),
            EsitoConversione::Riuscita);
  const std::string xml = LeggiFile(cartella + "cuneo.XQXE");
  for (const char* atteso : {"<DesEstesa>Scavo a sezione obbligata</DesEstesa>",
                             "<DesRidotta>Scavo a sezione obbligata</DesRidotta>",
                             "<DesEstesa>Scavo in roccia</DesEstesa>", "<DesRidotta>Scavo in roccia</DesRidotta>"})
    EXPECT_NE(xml.find(atteso), std::string::npos) << atteso << "\n" << xml;
  // The check covers the whole file, not only the descriptions, so the writer must emit no CR, LF
  // or TAB either.
  for (const char* resto : {"\r", "\n", "\t"}) EXPECT_EQ(xml.find(resto), std::string::npos);
}

// Every priced row is written once or named: prices held as text read the
// Italian way, one that is no number 0 with a warning (and still an item,
// not a heading); a unit written out stays as read; a chapter the table
// lacks leaves the item outside any, with a warning; a heading's text goes
// only to the items of its own code.
TEST(ArchCuneo2000, OgniRigaScrittaOAvvisata) {
  // Prices are TEXT columns here. The level-1 heading 01.001 gives its text only to 01.001.a;
  // 01.009.b keeps its leading blank with no heading text before it. A unit of '1' becomes the
  // Unita entry m2, while 'm3' stays as read.
  const std::string script =
      "CREATE TABLE Capitoli (n_ord INTEGER, titolo TEXT); INSERT INTO Capitoli VALUES (1, 'DEMOLIZIONI');"
      "CREATE TABLE Unita (n_ord INTEGER, um TEXT); INSERT INTO Unita VALUES (1, 'm2');"
      "CREATE TABLE Prezzario (Capitolo INTEGER, Livello INTEGER, Codice1 TEXT, Estesa TEXT, UM TEXT, Prezzo1 TEXT,"
      " PrezzoEuro1 TEXT); INSERT INTO Prezzario VALUES"
      " (1, 1, '01.001', 'Demolizione', NULL, '0', '0'),"
      " (1, 2, '01.001.a', 'in laterizio', '1', '12.50', '1.250'),"
      " (1, 2, '01.009.b', 'senza padre', 'm3', '-2,50', ''),"
      " (1, 1, '01.010', 'Rimozione', '1', 'n.d.', ''),"
      " (2, 2, '02.001', 'Capitolo mancante', '1', '7', '')";
  Righe avvisi;
  // Only items are kept; the warnings raised go to avvisi.
  Righe voci = test::Traccia(Script(false), script, "VoceEP", &avvisi);
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"01.001.a\" DesEstesa=\"Demolizione in laterizio\" UnMisura=\"m2\" "
                         "Prezzo1=12.5 IDSpCap=1",
                         "VoceEP 3 Tariffa=\"01.009.b\" DesEstesa=\" senza padre\" UnMisura=\"m3\" Prezzo1=-2.5 "
                         "IDSpCap=1",
                         "VoceEP 4 Tariffa=\"01.010\" DesEstesa=\" Rimozione\" UnMisura=\"m2\" IDSpCap=1",
                         "VoceEP 5 Tariffa=\"02.001\" DesEstesa=\" Capitolo mancante\" UnMisura=\"m2\" Prezzo1=7"}));
  // Exactly two warnings: the 'n.d.' price of 01.010, which is still written as an item with no
  // Prezzo1, and chapter 2, which Capitoli lacks, so 02.001 has no IDSpCap. The empty euro texts
  // add none in lire.
  ASSERT_EQ(avvisi.size(), 2u) << ::testing::PrintToString(avvisi);
  EXPECT_NE(avvisi[0].find("\"n.d.\" della voce \"01.010\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("Il capitolo 2 della voce \"02.001\""), std::string::npos) << avvisi[1];
}

// Only the column written is named when it is no number: a text in the
// other currency's column once warned that the item was at 0 though it was
// written with its price.
TEST(ArchCuneo2000, AvvisoSoloPerLaColonnaScritta) {
  const std::string script =
      "CREATE TABLE Capitoli (n_ord INTEGER, titolo TEXT); INSERT INTO Capitoli VALUES (1, 'DEMOLIZIONI');"
      "CREATE TABLE Unita (n_ord INTEGER, um TEXT); INSERT INTO Unita VALUES (1, 'm2');"
      "CREATE TABLE Prezzario (Capitolo INTEGER, Livello INTEGER, Codice1 TEXT, Estesa TEXT, UM TEXT, Prezzo1 TEXT,"
      " PrezzoEuro1 TEXT); INSERT INTO Prezzario VALUES"
      " (1, 2, '01.001.1', 'Tramezzi', '1', 'n.d.', '7,75'),"
      " (1, 2, '01.001.2', 'Muri', '1', '15000', 'a corpo')";
  // One case per currency, each with the items expected and the one warning text.
  const struct {
    bool euro;
    Righe voci;
    const char* avviso;
  } casi[] = {
      {true,
       {"VoceEP 2 Tariffa=\"01.001.1\" DesEstesa=\" Tramezzi\" UnMisura=\"m2\" Prezzo1=7.75 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.001.2\" DesEstesa=\" Muri\" UnMisura=\"m2\" IDSpCap=1"},
       "\"a corpo\" della voce \"01.001.2\""},
      {false,
       {"VoceEP 2 Tariffa=\"01.001.1\" DesEstesa=\" Tramezzi\" UnMisura=\"m2\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.001.2\" DesEstesa=\" Muri\" UnMisura=\"m2\" Prezzo1=15000 IDSpCap=1"},
       "\"n.d.\" della voce \"01.001.1\""},
  };
  // In euro, 'n.d.' in the lire column raises nothing and 7,75 reads as 7.75, while 'a corpo'
  // leaves Muri without a price and warns. In lire it is the other way round, with 15000 written
  // for Muri.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.euro ? "euro" : "lire");
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Script(c.euro), script, "VoceEP", &avvisi), c.voci);
    ASSERT_EQ(avvisi.size(), 1u) << ::testing::PrintToString(avvisi);
    EXPECT_NE(avvisi[0].find(c.avviso), std::string::npos) << avvisi[0];
  }
}

// Each case gives a script the reader cannot use and the start its error message must have.
TEST(ArchCuneo2000, ErroriDelDatabase) {
  struct Caso {
    const char* nome;
    std::string script;
    const char* inizio;
  } casi[] = {
      {"tabella mancante", "CREATE TABLE Capitoli (n_ord INTEGER, titolo TEXT);", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    try {
      test::Traccia(Script(false), c.script);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind(c.inizio, 0), 0u) << e.Messaggio();
      if (std::string(c.nome) == "tabella mancante") {
        EXPECT_NE(e.Messaggio().find("\r\nIl database potrebbe essere in uso!"), std::string::npos);
      }
    }
  }
  // An empty script, with no tables at all, must also end in a TarivoxError.
  EXPECT_THROW(test::Traccia(Script(false), ""), TarivoxError);
}

}  // namespace
}  // namespace tarivox
