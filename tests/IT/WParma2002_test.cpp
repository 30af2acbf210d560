/*
 * Tests for the Parma 2002 price-list reader. Most tests build a database from an SQL script with
 * OpenSqliteScript, run LeggiPrezzarioParma2002 with default options through test::Traccia, and
 * compare the trace lines with the expected ones. Along the way they check code prefixes, the
 * merging of items with sub-items and articles, how prices are read, and which warnings are
 * raised. Smaller tests cover the character cleaning, the substitution table and the error on a
 * missing table. The last test reads a shared Access sample and skips when that file is absent.
 */
#include "IT/WParma2002.h"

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

// Has the shape test::Traccia expects: it receives a path and fills the exporter and context. Here
// the path is an SQL script file, not a database.
void LeggiScript(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
  LeggiPrezzarioParma2002(OpzioniParma2002{}, *db, exp, ctx);
}

// data/parma2002.sql lists the rule each record exercises.
TEST(Parma2002, LivelliEVociPerSottovoce) {
  // The trace opens the document, then writes each level twice, as its own record and as a VoceEP
  // with IsCapitolo=1. Each VoceEP carries the ids of all levels above it. VoceEP numbers run on
  // from 2 across levels and items, and the run ends with the general data.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Opere edili in genere\"",
      "VoceEP 2 Tariffa=\"A\" DesRidotta=\"OPERE EDILI\" DesEstesa=\"Opere edili in genere\" IDSpCap=1 IsCapitolo=1",
      "Capitolo 1 Codice=\"A01\" DesSintetica=\"SCAVI\" DesEstesa=\"Scavi e rinterri\"",
      "VoceEP 3 Tariffa=\"A01\" DesRidotta=\"SCAVI\" DesEstesa=\"Scavi e rinterri\" IDSpCap=1 IDCap=1 IsCapitolo=1",
      "SubCapitolo 1 Codice=\"A01.02\" DesSintetica=\"A MANO\" DesEstesa=\"Scavi a mano \"",
      "VoceEP 4 Tariffa=\"A01.02\" DesRidotta=\"A MANO\" DesEstesa=\"Scavi a mano \" IDSpCap=1 IDCap=1 "
      "IDSbCap=1 IsCapitolo=1",
      "VoceEP 5 Tariffa=\"A.01.001.a\" DesRidotta=\"Scavo in terra\" DesEstesa=\"Scavo a sezione obbligata fino a 2 "
      "m, profondit\\x85\" UnMisura=\"m3\" Prezzo1=10.5 IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
      "VoceEP 6 Tariffa=\"A.01.001.b\" DesRidotta=\" Scavo \" DesEstesa=\"Scavo a sezione obbligata fino a 4 m\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
      "VoceEP 7 Tariffa=\"A.01.002\" DesRidotta=\"Vuota\" DesEstesa=\"Voce senza sottovoci\" IDSpCap=1 IDCap=1 "
      "IDSbCap=1 IsCapitolo=1",
      "VoceEP 8 Tariffa=\"A.01.003.a\" DesRidotta=\"Scavo in roccia con martello\" DesEstesa=\"Scavo in roccia "
      "compatta con martello demolitore\" UnMisura=\"m3\" Prezzo1=40 IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzi informativi opere edili C.C.I.A.A. PARMA\"",
  };
  // test::Dato resolves the file name in the test data folder. The trace is compared whole, so
  // order and count matter.
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("parma2002.sql")), attese);
}

// The lists "11" and "1": the item "11/A.01.001" belongs to "11" alone,
// and each code loses the prefix it begins with, nothing inside it.
TEST(Parma2002, PrefissoSoloInTestaAlCodice) {
  // The script is UTF-8, as the database's names are.
  const std::string script = R"(
    CREATE TABLE Listini (Id_Listino VARCHAR(10));
    INSERT INTO Listini VALUES ('11'), ('1');
    CREATE TABLE Capitoli (Id_Capitolo VARCHAR(20), Nome_Capitolo VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
    INSERT INTO Capitoli VALUES ('11/A', 'OPERE EDILI', 'Opere edili', '');
    CREATE TABLE SottoCapitoli (Id_SottoCapitolo VARCHAR(20), Nome_SottoCapitolo VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
    INSERT INTO SottoCapitoli VALUES ('11/A01', 'SCAVI', 'Scavi', '');
    CREATE TABLE Categorie (Id_Categoria VARCHAR(20), Nome_Categoria VARCHAR(100), Testo_iniziale MEMO, Testo_finale MEMO);
    INSERT INTO Categorie VALUES ('11/A01.02', 'A MANO', 'Scavi a mano', '');
    CREATE TABLE Voci (Id_Voce VARCHAR(30), Id_Categoria VARCHAR(20), Tipo_Voce INTEGER, Breve_descrizione_voce VARCHAR(100), Descrizione_Voce MEMO);
    INSERT INTO Voci VALUES ('11/A.01.001', '11/A01.02', 1, 'Scavo', 'Scavo a sezione');
    CREATE TABLE sottoVoci (Id_Voce VARCHAR(30), Id_SottoVoce VARCHAR(30), Breve_descrizione_sottoVoce VARCHAR(100), Descrizione_sottoVoce MEMO);
    INSERT INTO sottoVoci VALUES ('11/A.01.001', '11/A.01.001.a', 'in terra', 'in terra');
    CREATE TABLE Articoli (Id_Articolo VARCHAR(30), ")" "Unit\xC3\xA0_misura" R"(" VARCHAR(10), Prezzo_di_listino DOUBLE);
    INSERT INTO Articoli VALUES ('11/A.01.001.a', 'm3', 10.5);
  )";
  // "11/A.01.001.a" becomes "A.01.001.a", not "1/A.01.001.a". Descriptions are joined with a
  // blank, for example "Scavo a sezione" + " " + "in terra". Empty final texts leave a trailing
  // blank, as in "Opere edili ".
  Righe attese = {
      "VoceEP 2 Tariffa=\"A\" DesRidotta=\"OPERE EDILI\" DesEstesa=\"Opere edili \" IDSpCap=1 IsCapitolo=1",
      "VoceEP 3 Tariffa=\"A01\" DesRidotta=\"SCAVI\" DesEstesa=\"Scavi \" IDSpCap=1 IDCap=1 IsCapitolo=1",
      "VoceEP 4 Tariffa=\"A01.02\" DesRidotta=\"A MANO\" DesEstesa=\"Scavi a mano \" IDSpCap=1 IDCap=1 IDSbCap=1 "
      "IsCapitolo=1",
      "VoceEP 5 Tariffa=\"A.01.001.a\" DesRidotta=\"Scavo in terra\" DesEstesa=\"Scavo a sezione in terra\" "
      "UnMisura=\"m3\" Prezzo1=10.5 IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
  };
  // The lambda ignores the path it is given and opens the inline script. All expected rows are
  // VoceEP lines, so no other record is compared.
  EXPECT_EQ(test::Traccia(
                [&](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
                  std::unique_ptr<TableSource> db = OpenSqliteScript(script);
                  LeggiPrezzarioParma2002(OpzioniParma2002{}, *db, exp, ctx);
                },
                "", "VoceEP"),
            attese);
}

// A list of one category whose items and sub-items are given as rows of
// SQL inserts (prices held as text, as a database may hold them); the
// items written and the run's warnings.
struct Esito {
  // Only VoceEP rows of the trace, in order.
  Righe voci;
  // Warnings in the order the run raised them. The loop below compares them by index.
  Righe avvisi;
};

// Each argument is the text after VALUES for its table, for example "('1/A.01', 'm3', '3')" for
// Articoli.
Esito LeggiVoci(const std::string& voci, const std::string& sottoVoci, const std::string& articoli) {
  // The three level tables stay empty, so the expected items carry no IDSpCap, IDCap or IDSbCap.
  // Prezzo_di_listino is TEXT, so prices reach the reader as strings. The sottoVoci insert is left
  // out when there are no rows, because "VALUES ;" is not valid SQL.
  const std::string script =
      "CREATE TABLE Listini (Id_Listino VARCHAR(10)); INSERT INTO Listini VALUES ('1');"
      "CREATE TABLE Capitoli (Id_Capitolo TEXT, Nome_Capitolo TEXT, Testo_iniziale TEXT, Testo_finale TEXT);"
      "CREATE TABLE SottoCapitoli (Id_SottoCapitolo TEXT, Nome_SottoCapitolo TEXT, Testo_iniziale TEXT, "
      "Testo_finale TEXT);"
      "CREATE TABLE Categorie (Id_Categoria TEXT, Nome_Categoria TEXT, Testo_iniziale TEXT, Testo_finale TEXT);"
      "CREATE TABLE Voci (Id_Voce TEXT, Id_Categoria TEXT, Tipo_Voce INTEGER, Breve_descrizione_voce TEXT, "
      "Descrizione_Voce TEXT); INSERT INTO Voci VALUES " + voci + ";"
      "CREATE TABLE sottoVoci (Id_Voce TEXT, Id_SottoVoce TEXT, Breve_descrizione_sottoVoce TEXT, "
      "Descrizione_sottoVoce TEXT);" + (sottoVoci.empty() ? "" : "INSERT INTO sottoVoci VALUES " + sottoVoci + ";") +
      "CREATE TABLE Articoli (Id_Articolo TEXT, \"Unit\xC3\xA0_misura\" TEXT, Prezzo_di_listino TEXT);"
      "INSERT INTO Articoli VALUES " + articoli + ";";
  Esito e;
  // The fourth argument collects the warnings into e.avvisi while the VoceEP rows go to e.voci.
  e.voci = test::Traccia(
      [&](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
        std::unique_ptr<TableSource> db = OpenSqliteScript(script);
        LeggiPrezzarioParma2002(OpzioniParma2002{}, *db, exp, ctx);
      },
      "", "VoceEP", &e.avvisi);
  return e;
}

// Every item and sub-item with a code is written once or named: an item
// without sub-items is an item with its own article's unit and price;
// prices held as text are read the Italian way, one that is no number is 0
// with a warning; a sub-item of an item the list lacks is named.
TEST(Parma2002, OgniVoceScrittaOAvvisata) {
  // A named case: the rows of the three tables, the expected VoceEP rows, and for each expected
  // warning the fragments its text must contain.
  struct Caso {
    const char* nome;
    std::string voci, sottoVoci, articoli;
    Righe attese;
    std::vector<Righe> avvisi;
  };
  // In case one, A.01 has no sub-items and takes its own article: '1.250' gives 1250. A.02 is
  // written only through A.02.a, whose '12.50' gives 12.5. In case two, '-2,50' gives -2.5, and
  // 'n.d.' leaves Prezzo1 out and raises one warning. In case three, two sub-items share code
  // A.01.a and take the two articles of that code in order: m3 18.5, then m2 21. The article
  // A.01.z matches no sub-item and is named with its row, 3.
  const Caso casi[] = {
      {"voce senza sottovoci con il proprio prezzo",
       "('1/A.01', '1/A01.01', 1, 'Scavo', 'Scavo a mano'), ('1/A.02', '1/A01.01', 1, 'Rinterro', 'Rinterro')",
       "('1/A.02', '1/A.02.a', 'con terra', 'con terra')",
       "('1/A.01', 'm3', '1.250'), ('1/A.02.a', 'm3', '12.50')",
       {"VoceEP 2 Tariffa=\"A.01\" DesRidotta=\"Scavo\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=1250",
        "VoceEP 3 Tariffa=\"A.02.a\" DesRidotta=\"Rinterro con terra\" DesEstesa=\"Rinterro con terra\" "
        "UnMisura=\"m3\" Prezzo1=12.5"},
       {}},
      {"prezzi negativi e n.d.",
       "('1/A.01', '1/A01.01', 1, 'Scavo', 'Scavo')",
       "('1/A.01', '1/A.01.a', 'a', 'a'), ('1/A.01', '1/A.01.b', 'b', 'b')",
       "('1/A.01.a', 'm3', '-2,50'), ('1/A.01.b', 'm3', 'n.d.')",
       {"VoceEP 2 Tariffa=\"A.01.a\" DesRidotta=\"Scavo a\" DesEstesa=\"Scavo a\" UnMisura=\"m3\" Prezzo1=-2.5",
        "VoceEP 3 Tariffa=\"A.01.b\" DesRidotta=\"Scavo b\" DesEstesa=\"Scavo b\" UnMisura=\"m3\""},
       {{"\"n.d.\"", "\"A.01.b\"", "Prezzo_di_listino"}}},
      {"due sottovoci e due articoli con un codice, un articolo di nessuno",
       "('1/A.01', '1/A01.01', 1, 'Scavo', 'Scavo')",
       "('1/A.01', '1/A.01.a', 'a', 'a'), ('1/A.01', '1/A.01.a', 'b', 'b')",
       "('1/A.01.a', 'm3', '18,5'), ('1/A.01.a', 'm2', '21'), ('1/A.01.z', 'm2', '9')",
       {"VoceEP 2 Tariffa=\"A.01.a\" DesRidotta=\"Scavo a\" DesEstesa=\"Scavo a\" UnMisura=\"m3\" Prezzo1=18.5",
        "VoceEP 3 Tariffa=\"A.01.a\" DesRidotta=\"Scavo b\" DesEstesa=\"Scavo b\" UnMisura=\"m2\" Prezzo1=21"},
       {{"\"1/A.01.z\"", "Articoli, Riga: 3"}}},
      {"sottovoce di una voce che manca",
       "('1/A.01', '1/A01.01', 1, 'Scavo', 'Scavo')",
       "('1/A.01', '1/A.01.a', 'a', 'a'), ('1/A.09', '1/A.09.a', 'orfana', 'orfana')",
       "('1/A.01.a', 'm3', '3')",
       {"VoceEP 2 Tariffa=\"A.01.a\" DesRidotta=\"Scavo a\" DesEstesa=\"Scavo a\" UnMisura=\"m3\" Prezzo1=3"},
       {{"\"1/A.09.a\"", "\"1/A.09\"", "sottoVoci"}}},
  };
  for (const Caso& c : casi) {
    // Failures inside the loop then report which case they belong to.
    SCOPED_TRACE(c.nome);
    Esito e = LeggiVoci(c.voci, c.sottoVoci, c.articoli);
    EXPECT_EQ(e.voci, c.attese);
    // ASSERT stops the case here, so that e.avvisi[i] below is never read past its end.
    ASSERT_EQ(e.avvisi.size(), c.avvisi.size()) << ::testing::PrintToString(e.avvisi);
    // Each fragment must appear in the warning at the same position. Both order and count of
    // warnings are checked.
    for (size_t i = 0; i < c.avvisi.size(); ++i)
      for (const std::string& parola : c.avvisi[i]) EXPECT_NE(e.avvisi[i].find(parola), std::string::npos) << e.avvisi[i];
  }
}

TEST(Parma2002, PulizieESostituzioni) {
  // The CR LF pair becomes a single blank.
  EXPECT_EQ(PulisciCaratteriParma("a\r\nb"), "a b");
  // The control bytes between the letters are dropped, but the expected text keeps the final
  // "\x05".
  EXPECT_EQ(PulisciCaratteriParma("a\x05\x16" "b\x05\x0F" "c\x0F\x05" "d\x16\x0E\x0F" "e\x05"), "abcde\x05");
  ProprietarioExportStandard p;
  // The Parma table goes into slot 0, the slot ApplicaTabSostituzioni(0, ...) reads below.
  p.TabSostituzioni0 = TabSostituzioniParma2002();
  EXPECT_EQ(p.ApplicaTabSostituzioni(0, "citt\x85 \xF8 \x9D \x97 a\x05" "b\x06"), "citt\xE0 \xB0 \xD8 \xF9 a\rb");
}

TEST(Parma2002, TabellaMancanteEUnErrore) {
  // Only Listini exists, so the reader meets a missing table on its first query of another one.
  std::unique_ptr<TableSource> db = OpenSqliteScript("CREATE TABLE Listini (Id_Listino TEXT);");
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  // The document is opened with the same 0, 0 the traced runs show before the reader is called.
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  // A missing table makes the reader throw TarivoxError rather than produce an empty trace.
  EXPECT_THROW(LeggiPrezzarioParma2002(OpzioniParma2002{}, *db, exp, ctx), TarivoxError);
}

TEST(Parma2002, DatabaseAccessReale) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/parma2002/parma.mdb");
  // The sample is a shared fixture; without it the test is skipped instead of failing.
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  Righe traccia = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        // This overload takes the database file path instead of an open TableSource.
        LeggiPrezzarioParma2002(OpzioniParma2002{}, s, exp, ctx);
      },
      mdb);
  Righe voci;
  // Only items under all three levels that carry a price are kept. Levels and priceless items are
  // left out, so the comparison does not depend on the rest of the sample.
  for (const std::string& r : traccia)
    if (r.rfind("VoceEP", 0) == 0 && r.find("IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1") != std::string::npos &&
        r.find("Prezzo1") != std::string::npos)
      voci.push_back(r);
  EXPECT_EQ(voci, (Righe{
                      "VoceEP 5 Tariffa=\"C.01.001.a\" DesRidotta=\"Intonaco civile su pareti\" DesEstesa=\"Intonaco "
                      "civile per interni su pareti verticali\" UnMisura=\"m2\" Prezzo1=18.5 IDSpCap=1 "
                      "IDCap=1 IDSbCap=1 IsCapitolo=1",
                      "VoceEP 6 Tariffa=\"C.01.001.b\" DesRidotta=\"Intonaco civile su soffitti\" "
                      "DesEstesa=\"Intonaco civile per interni su soffitti piani\" UnMisura=\"m2\" Prezzo1=21 "
                      "IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
                      "VoceEP 7 Tariffa=\"C.01.002.a\" DesRidotta=\"Rasatura\" DesEstesa=\"Rasatura a gesso\" "
                      "UnMisura=\"m2\" Prezzo1=9.9 IDSpCap=1 IDCap=1 IDSbCap=1 IsCapitolo=1",
                  }));
}

}  // namespace
}  // namespace tarivox
