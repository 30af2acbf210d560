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
      "VoceEP 5 Tariffa=\"A.02.01.a.1\" DesEstesa=\"Demolizioni di muratura\" UnMisura=\"m3\" Prezzo1=40 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"\" DesEstesa=\"OPERE MURARIE\"",
      // The last row of the table is written too.
      "VoceEP 6 Tariffa=\"B.9.9.9\" DesEstesa=\"Muratura di mattoni\" UnMisura=\"m2\" Prezzo1=78 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali Comune=\"-\" Provincia=\"-\" DesTarif=\"Prezzario C.C.I.A.A. Reggio Emilia\"",
  };
  EXPECT_EQ(test::Traccia(LeggiScript, test::Dato("reggio2010.sql")), attese);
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
