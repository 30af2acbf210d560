#include "IT/WCCIAAReggioEmilia2010.h"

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

void LeggiScript(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(LeggiFile(script));
  LeggiPrezzarioReggioEmilia2010(OpzioniReggioEmilia2010{}, *db, exp, ctx);
}

// The same from the script's own text.
void LeggiTesto(const std::string& script, TExportLivelli& exp, ContestoConversione& ctx) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(script);
  LeggiPrezzarioReggioEmilia2010(OpzioniReggioEmilia2010{}, *db, exp, ctx);
}

// data/reggio2010.sql lists the rule each row exercises.
TEST(ReggioEmilia2010, LivelliPadriEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"SCAVI \" DesEstesa=\"SCAVI  E DEMOLIZIONI\"",
      "Capitolo 1 Codice=\"A.01\" DesSintetica=\"Scavi\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"A.01.01\" DesSintetica=\"Scavi a sezione aperta\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"A.01.01.01\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m3\" Prezzo1=8.5 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      // Parent and sub-parent lead the item's text, each followed by a blank.
      "VoceEP 3 Tariffa=\"A.01.02.S.a\" DesEstesa=\"Scavo a sezione obbligata: in terreni sciolti, fino a 2 m\" "
      "UnMisura=\"m3\" Prezzo1=12 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"A.01.02.S.b\" DesEstesa=\"Scavo a sezione obbligata: in terreni sciolti, oltre 2 m "
      "( Percentuale 5 % )\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // The next code has a letter third from the end: a parent, whose
      // sub-parent text is gone.
      // A priced row without a description is an item with its parents' text.
      "VoceEP 5 Tariffa=\"A.01.02.S.c\" DesEstesa=\"Scavo a sezione obbligata: in terreni sciolti, \" "
      "UnMisura=\"m3\" Prezzo1=3 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"A.02.01.a.1\" DesEstesa=\"Demolizioni di muratura\" UnMisura=\"m3\" Prezzo1=40 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"\" DesEstesa=\"OPERE MURARIE\"",
      // The last row of the table is written too.
      "VoceEP 7 Tariffa=\"B.9.9.9\" DesEstesa=\"Muratura di mattoni\" UnMisura=\"m2\" Prezzo1=78 IDSpCap=2",
      // The list's service heading passes over only without unit and price.
      "VoceEP 8 Tariffa=\"C.02.01\" DesEstesa=\"Voce di servizio\" UnMisura=\"m\" Prezzo1=1 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali Comune=\"-\" Provincia=\"-\" DesTarif=\"Prezzario C.C.I.A.A. Reggio Emilia\"",
  };
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("reggio2010.sql")), attese);
}

// Rows a rule would pass over: a two-dot code with a unit and a price is an
// item, not a sub-chapter; prices held as text read the Italian way; a code
// or a price with nowhere to go is named.
TEST(ReggioEmilia2010, NienteSiPerdeInSilenzio) {
  const std::string script =
      "CREATE TABLE LISTINO_LISRE10 (CODICE TEXT, ESTESA TEXT, UM TEXT, PREZZO TEXT);"
      "INSERT INTO LISTINO_LISRE10 VALUES ('A', 'SCAVI', NULL, NULL), ('A.01', 'Scavi', NULL, NULL),"
      "  ('A.01.01', 'Scavo a mano', 'm3', '12.50'), ('A.01.02', 'Scavo in roccia', 'm3', '1.250'),"
      "  ('A.01.03', 'Rinterro', 'm3', '-2,50'), ('A.01.04', 'Trasporto', 'm3', 'n.d.'),"
      "  ('A.01.04.9', '', NULL, NULL), ('', 'senza codice', 'm', '4'),"
      "  ('A.01.04.7', 'Tramezzo in laterizio', '  ', '0'), ('B', 'MURATURE', 'm', '5');";
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(
                LeggiTesto,
                script, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A.01.01\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 "
                   "IDCap=1",
                   "VoceEP 3 Tariffa=\"A.01.02\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m3\" Prezzo1=1250 "
                   "IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"A.01.03\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=-2.5 IDSpCap=1 "
                   "IDCap=1",
                   "VoceEP 5 Tariffa=\"A.01.04\" DesEstesa=\"Trasporto\" UnMisura=\"m3\" IDSpCap=1 IDCap=1",
                   // No unit, no price and no rows below it: an item, not a parent.
                   "VoceEP 6 Tariffa=\"A.01.04.7\" DesEstesa=\"Tramezzo in laterizio\" IDSpCap=1 IDCap=1"}));
  ASSERT_EQ(avvisi.size(), 4u);
  // In code order: the row without a code comes first.
  EXPECT_NE(avvisi[0].find("senza codice"), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 1"), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("\"n.d.\" della voce \"A.01.04\""), std::string::npos) << avvisi[1];
  EXPECT_NE(avvisi[2].find("\"A.01.04.9\""), std::string::npos) << avvisi[2];
  // A level with a unit or a price is written as a level: the words say so.
  EXPECT_NE(avvisi[3].find("\"B\" \xE8 un capitolo con unit\xE0 o prezzo: \xE8 scritta come capitolo senza unit\xE0 "
                           "n\xE9 prezzo"),
            std::string::npos)
      << avvisi[3];
}

// A row without unit and price followed by a priced row with its own code is
// no parent of it: two records with one code are two items, each with its
// own text.
TEST(ReggioEmilia2010, DueRigheConUnCodiceSonoDueVoci) {
  const std::string script =
      "CREATE TABLE LISTINO_LISRE10 (CODICE TEXT, ESTESA TEXT, UM TEXT, PREZZO DOUBLE);"
      "INSERT INTO LISTINO_LISRE10 VALUES ('D', 'OPERE MURARIE', NULL, NULL), ('D.01', 'Murature', NULL, NULL),"
      "  ('D.01.01', 'Murature in laterizio', NULL, NULL),"
      "  ('D.01.01.01', 'Muratura di mattoni pieni', NULL, 0), ('D.01.01.01.a', 'spessore 12 cm', 'm2', 45.5),"
      "  ('D.01.01.02', 'Muratura di mattoni forati', NULL, 0),"
      "  ('D.01.01.02', 'Tramezzo in laterizio forato', 'm2', 22.4);";
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(
                LeggiTesto,
                script, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"D.01.01.01.a\" DesEstesa=\"Muratura di mattoni pieni spessore 12 cm\" "
                   "UnMisura=\"m2\" Prezzo1=45.5 IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 3 Tariffa=\"D.01.01.02\" DesEstesa=\"Muratura di mattoni forati\" IDSpCap=1 IDCap=1 "
                   "IDSbCap=1",
                   "VoceEP 4 Tariffa=\"D.01.01.02\" DesEstesa=\"Tramezzo in laterizio forato\" UnMisura=\"m2\" "
                   "Prezzo1=22.4 IDSpCap=1 IDCap=1 IDSbCap=1"}));
  EXPECT_TRUE(avvisi.empty()) << avvisi.front();
}

TEST(ReggioEmilia2010, TabellaOColonneMancantiSonoUnErrore) {
  struct Caso {
    const char* nome;
    const char* script;
    const char* testo;
  } casi[] = {
      {"tabella", "CREATE TABLE ALTRO (CODICE TEXT);", "LISTINO_LISRE10"},
      {"colonna", "CREATE TABLE LISTINO_LISRE10 (CODICE TEXT, ESTESA TEXT, UM TEXT);", "\"PREZZO\""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<TableSource> db = OpenSqliteScript(c.script);
    ProprietarioExportStandard proprietario;
    TExportTraccia exp(&proprietario);
    exp.ApriDocumento(0, 0);
    ContestoConversione ctx;
    try {
      LeggiPrezzarioReggioEmilia2010(OpzioniReggioEmilia2010{}, *db, exp, ctx);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.TestoCompleto().find(c.testo), std::string::npos) << e.TestoCompleto();
    }
  }
}

// The shared sample database, read through the Access layer.
TEST(ReggioEmilia2010, DatabaseAccessReale) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/reggio2010/LISRE10_PROVA.mdb");
  if (!EsisteFile(mdb)) GTEST_SKIP() << "no shared sample";
  std::vector<std::string> traccia = test::Traccia(
      [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
        LeggiPrezzarioReggioEmilia2010(OpzioniReggioEmilia2010{}, s, exp, ctx);
      },
      mdb);
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"D\" DesSintetica=\"\" DesEstesa=\"OPERE MURARIE\"",
      "Capitolo 1 Codice=\"D.01\" DesSintetica=\"Murature\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"D.01.01\" DesSintetica=\"Murature in laterizio\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"D.01.01.01.a\" DesEstesa=\"Muratura di mattoni pieni spessore 12 cm\" UnMisura=\"m2\" "
      "Prezzo1=45.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"D.01.01.01.b\" DesEstesa=\"Muratura di mattoni pieni spessore 25 cm\" UnMisura=\"m2\" "
      "Prezzo1=78 IDSpCap=1 IDCap=1 IDSbCap=1",
      // Its code does not hold the parent's: its own text only.
      "VoceEP 4 Tariffa=\"D.01.01.02\" DesEstesa=\"Tramezzo in laterizio forato\" UnMisura=\"m2\" Prezzo1=22.4 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali Comune=\"-\" Provincia=\"-\" DesTarif=\"Prezzario C.C.I.A.A. Reggio Emilia\"",
  };
  EXPECT_EQ(traccia, attese);
}

}  // namespace
}  // namespace tarivox
