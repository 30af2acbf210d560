/*
 * Tests the Marche 2002 price-list reader by running it and comparing the trace of export calls
 * with expected lines. Most tests build an SQLite database from an SQL script, taken from a data
 * file or written inline, and pass it as a TableSource to LeggiPrezzarioMarche2002 inside a reader
 * callback. test::Traccia runs that callback, can keep only lines starting with a given prefix,
 * and can collect the warnings. Other tests check the description cleanup on its own, that a
 * missing table or column throws TarivoxError, and a shared Access sample, read only when the file
 * exists.
 */
#include "IT/WMarche2002.h"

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

// Reader for test::Traccia: its first argument is the path of an SQL script, whose text is run
// into a database read with default options.
void LeggiScript(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  // The reader receives *db, so the database must stay alive until the read returns; the
  // unique_ptr frees it at the end of this scope.
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
  LeggiPrezzarioMarche2002(OpzioniMarche2002{}, *db, exp, ctx);
}

// data/marche2002.sql lists the rule each row exercises.
TEST(Marche2002, LivelliPadriEVoci) {
  // Each item carries the IDs of the levels open around it (IDSpCap, IDCap, IDSbCap), so the order
  // of these lines matters as much as their text.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A code of a length no rule names is an item of its own.
      "VoceEP 2 Tariffa=\"0\" DesEstesa=\"uno\" UnMisura=\"m\" Prezzo1=1",
      "SuperCapitolo 1 Codice=\"00\" DesSintetica=\"\" DesEstesa=\"AVVERTENZE\"",
      "VoceEP 3 Tariffa=\"00\" DesEstesa=\"AVVERTENZE\" IDSpCap=1",
      // A super-chapter with its own price is an item as well.
      "SuperCapitolo 2 Codice=\"01\" DesSintetica=\"\" DesEstesa=\"OPERE EDILI\"",
      "VoceEP 4 Tariffa=\"01\" DesEstesa=\"OPERE EDILI\" UnMisura=\"m\" Prezzo1=7 IDSpCap=2",
      "VoceEP 5 Tariffa=\"010\" DesEstesa=\"tre\" UnMisura=\"m\" Prezzo1=1 IDSpCap=2",
      "Capitolo 1 Codice=\"0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
      "VoceEP 6 Tariffa=\"0101.001.01\" DesEstesa=\"Scavo a sezione obbligata in terra  sciolta e compatta\" "
      "UnMisura=\"m3\" Prezzo1=9.5 IDSpCap=2 IDCap=1",
      "VoceEP 7 Tariffa=\"0101.001.01.01\" DesEstesa=\"quattordici fuori sezione\" UnMisura=\"m\" Prezzo1=1 "
      "IDSpCap=2 IDCap=1",
      "VoceEP 8 Tariffa=\"0101.001.01.1\" DesEstesa=\"tredici\" UnMisura=\"m\" Prezzo1=1 IDSpCap=2 IDCap=1",
      "VoceEP 9 Tariffa=\"0101.001.02\" DesEstesa=\"Scavo a sezione obbligata sovrapprezzo (Percentuale 2.5%)\" "
      "IDSpCap=2 IDCap=1",
      "VoceEP 10 Tariffa=\"0101.002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=4 IDSpCap=2 IDCap=1",
      "VoceEP 11 Tariffa=\"0101.003.01\" DesEstesa=\" a mano\" UnMisura=\"m3\" Prezzo1=20 IDSpCap=2 IDCap=1",
      "VoceEP 12 Tariffa=\"0102\" DesEstesa=\"Noleggio\" UnMisura=\"h\" Prezzo1=30 IDSpCap=2",
      "SubCapitolo 1 Codice=\"1914.001\" DesSintetica=\"\" DesEstesa=\"Sezione speciale\"",
      "VoceEP 13 Tariffa=\"1914.001.01\" DesEstesa=\"Primo livello speciale\" UnMisura=\"m\" Prezzo1=3 IDSpCap=2 "
      "IDSbCap=1",
      "VoceEP 14 Tariffa=\"1914.002\" DesEstesa=\"Voce speciale\" UnMisura=\"kg\" Prezzo1=1.25 IDSpCap=2 IDSbCap=1",
      "VoceEP 15 Tariffa=\"1915.001\" DesEstesa=\"Primo livello\" UnMisura=\"m\" Prezzo1=2 IDSpCap=2 IDSbCap=1",
      // "2501" begins "2501.001": a parent, with its own price an item too.
      "VoceEP 16 Tariffa=\"2501\" DesEstesa=\"Gruppo 25\" UnMisura=\"m\" Prezzo1=5 IDSpCap=2 IDSbCap=1",
      "VoceEP 17 Tariffa=\"2501.001\" DesEstesa=\"Gruppo 25 Secondo livello 25\" UnMisura=\"m\" Prezzo1=6 IDSpCap=2 "
      "IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario OO.PP. Regione MARCHE\"",
  };
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("marche2002.sql")), attese);
}

// Prices held as text are read the Italian way; one that is no number is
// 0 and a warning naming the code, the text and the field.
TEST(Marche2002, PrezziComeTesto) {
  // Prices are stored as TEXT so the reader parses them: '12.50' gives 12.5, '1.250' gives 1250
  // (three digits after the point), '-2,50' gives -2.5 and 'n.d.' gives no price and a warning.
  const std::string script =
      "CREATE TABLE ELPREZZI (COD TEXT, DESCRIZIONE TEXT, UNM TEXT, PREZZO TEXT);"
      "INSERT INTO ELPREZZI VALUES ('0102', 'a', 'm', '12.50'), ('0103', 'b', 'm', '1.250'),"
      "('0104', 'c', 'm', '-2,50'), ('0105', 'd', 'm', 'n.d.');";
  Righe avvisi;
  // The source argument is empty because the lambda builds its own database from the captured
  // script; "VoceEP" keeps only item lines.
  Righe voci = test::Traccia(
      [&](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
        std::unique_ptr<TableSource> db = OpenSqliteScript(script);
        LeggiPrezzarioMarche2002(OpzioniMarche2002{}, *db, exp, ctx);
      },
      "", "VoceEP", &avvisi);
  // An item priced 0 shows no Prezzo1 at all, as for code 0105.
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"0102\" DesEstesa=\"a\" UnMisura=\"m\" Prezzo1=12.5",
                         "VoceEP 3 Tariffa=\"0103\" DesEstesa=\"b\" UnMisura=\"m\" Prezzo1=1250",
                         "VoceEP 4 Tariffa=\"0104\" DesEstesa=\"c\" UnMisura=\"m\" Prezzo1=-2.5",
                         "VoceEP 5 Tariffa=\"0105\" DesEstesa=\"d\" UnMisura=\"m\""}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"n.d.\" della voce \"0105\""), std::string::npos) << avvisi[0];
  // The warning names the column PREZZO as the field.
  EXPECT_NE(avvisi[0].find("Campo: PREZZO"), std::string::npos) << avvisi[0];
}

// A second-level item takes the text of its own parent only: one whose
// parent row is missing has its own text alone (it once took the text of
// the last parent read, from another branch).
TEST(Marche2002, SottovoceSenzaIlProprioPadre) {
  // '0201.001.01' has its parent row '0201.001', so its text is "Muratura pieni"; '0201.003.01'
  // has no '0201.003' row, so its text is its own after a leading space.
  const std::string script =
      "CREATE TABLE ELPREZZI (COD TEXT, DESCRIZIONE TEXT, UNM TEXT, PREZZO TEXT);"
      "INSERT INTO ELPREZZI VALUES ('0201.001', 'Muratura', '', ''), ('0201.001.01', 'pieni', 'm2', '5'),"
      "('0201.003.01', 'Tinteggiatura', 'm2', '3');";
  Righe voci = test::Traccia(
      [&](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
        std::unique_ptr<TableSource> db = OpenSqliteScript(script);
        LeggiPrezzarioMarche2002(OpzioniMarche2002{}, *db, exp, ctx);
      },
      "", "VoceEP");
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"0201.001.01\" DesEstesa=\"Muratura pieni\" UnMisura=\"m2\" Prezzo1=5",
                         "VoceEP 3 Tariffa=\"0201.003.01\" DesEstesa=\" Tinteggiatura\" UnMisura=\"m2\" Prezzo1=3"}));
}

TEST(Marche2002, PulizieDellaDescrizione) {
  // Eleven 0xA0 bytes in a row become two spaces.
  EXPECT_EQ(PulisciDescrizioneMarche("a" + std::string(11, '\xA0') + "b"), "a  b");
  // Nine 0xA0 bytes become one space, and the CR LF between "b" and "c" also becomes one space.
  EXPECT_EQ(PulisciDescrizioneMarche("a" + std::string(9, '\xA0') + "b\r\nc"), "a b c");
  // A lone 0xA0 byte is kept unchanged.
  EXPECT_EQ(PulisciDescrizioneMarche("a\xA0" "b"), "a\xA0" "b");
}

TEST(Marche2002, TabellaOColonneMancantiSonoUnErrore) {
  // The first script has no ELPREZZI table; the second has it but without DESCRIZIONE and PREZZO;
  // both must throw.
  for (const char* script : {"CREATE TABLE ALTRO (COD TEXT);", "CREATE TABLE ELPREZZI (COD TEXT, UNM TEXT);"}) {
    SCOPED_TRACE(script);
    std::unique_ptr<TableSource> db = OpenSqliteScript(script);
    ProprietarioExportStandard proprietario;
    TExportTraccia exp(&proprietario);
    // The document is opened first, as in the first line of every full trace.
    exp.ApriDocumento(0, 0);
    ContestoConversione ctx;
    EXPECT_THROW(LeggiPrezzarioMarche2002(OpzioniMarche2002{}, *db, exp, ctx), TarivoxError);
  }
}

TEST(Marche2002, DatabaseAccessReale) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/marche2002/elprezzi.mdb");
  // Skipped, not failed, when the shared Access sample is absent.
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  Righe traccia = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        // This form of the reader takes the .mdb path itself, not a TableSource.
        LeggiPrezzarioMarche2002(OpzioniMarche2002{}, s, exp, ctx);
      },
      mdb);
  // '0201.003.01' is a percentage item: its text gets "(Percentuale 3%)" and it has neither unit
  // nor price, and its leading space comes from a missing '0201.003' parent row.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"02\" DesSintetica=\"\" DesEstesa=\"OPERE MURARIE\"",
      "Capitolo 1 Codice=\"0201\" DesSintetica=\"\" DesEstesa=\"MURATURE\"",
      "VoceEP 2 Tariffa=\"0201.001.01\" DesEstesa=\"Muratura in mattoni pieni spessore 12 cm\" UnMisura=\"m2\" "
      "Prezzo1=40 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"0201.001.02\" DesEstesa=\"Muratura in mattoni pieni spessore 25 cm\" UnMisura=\"m2\" "
      "Prezzo1=70 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"0201.002\" DesEstesa=\"Intonaco civile\" UnMisura=\"m2\" Prezzo1=15 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"0201.003.01\" DesEstesa=\" Tinteggiatura, sovrapprezzo (Percentuale 3%)\" IDSpCap=1 "
      "IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario OO.PP. Regione MARCHE\"",
  };
  EXPECT_EQ(traccia, attese);
}

}  // namespace
}  // namespace tarivox
