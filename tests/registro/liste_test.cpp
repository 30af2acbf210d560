// The values of list options: a "," inside an element (a table's name that
// holds one) is escaped as "\,", a "\" as "\\", so that what the form ticks
// reaches the reader element by element.
#include <gtest/gtest.h>

#include "IT/WUnionCamereLiguri.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/traceexport.h"
#include "registro/registrotest.h"

namespace tarivox::test::registro {
namespace {

// Each case is checked both ways: UnisciLista must join the elements into the value, and
// DividiLista and a request's Lista must split it back. For {"fine\,"}, the "\" doubles to "\\"
// and the "," becomes "\,", giving "fine\\\,". An empty value gives no element, while ",x," keeps
// its empty first and last elements.
TEST(ListeDelRegistro, VirgoleEBarreNegliElementi) {
  struct Caso {
    std::vector<std::string> elementi;
    std::string valore;
  } casi[] = {
      {{}, ""},
      {{"Prezzi_Genova"}, "Prezzi_Genova"},
      {{"Prezzi_Genova", "Prezzi_Savona"}, "Prezzi_Genova,Prezzi_Savona"},
      {{"Prezzi, Genova", "Savona"}, "Prezzi\\, Genova,Savona"},
      {{"a\\b", ",", "\\"}, "a\\\\b,\\,,\\\\"},
      {{"", "x", ""}, ",x,"},
      {{"fine\\,"}, "fine\\\\\\,"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.valore);
    EXPECT_EQ(UnisciLista(c.elementi), c.valore);
    EXPECT_EQ(DividiLista(c.valore), c.elementi);
    // The request's two leading strings stay empty; Lista reads only its "tabelle" option.
    const RichiestaLettura r{"", "", {{"tabelle", c.valore}}};
    EXPECT_EQ(r.Lista("tabelle"), c.elementi);
  }
}

// After a "\" only "," or another "\" may follow. A trailing "\", "\_" or "\b" is refused with
// ErroreOpzione, while "C:\\\\listini" holds one escaped backslash and passes.
TEST(ListeDelRegistro, UnaBarraSenzaSeguitoEUnErroreDUso) {
  const DescrittoreConvertitore* liguria = TrovaConvertitore("TWinUnionCamereLiguri");
  const DescrittoreConvertitore* milano = TrovaConvertitore("TWinCCIAAMilano2004");
  ASSERT_NE(liguria, nullptr);
  ASSERT_NE(milano, nullptr);
  EXPECT_NO_THROW(CompletaOpzioni(*liguria, {{"tabelle", "Prezzi\\, Genova,C:\\\\listini"}}));
  for (const char* valore : {"Prezzi\\", "Prezzi\\_Genova", "a,\\b"}) {
    SCOPED_TRACE(valore);
    EXPECT_THROW(CompletaOpzioni(*liguria, {{"tabelle", valore}}), ErroreOpzione);
  }
  // Elements of a list of fixed values are matched once unescaped.
  EXPECT_NO_THROW(CompletaOpzioni(*milano, {{"prezzi", "PMIN_1,PMAX_1"}}));
  // Unescaped, "PMIN_1\,PMAX_1" is the single element "PMIN_1,PMAX_1", which is not among the
  // list's fixed values, so it is refused.
  EXPECT_THROW(CompletaOpzioni(*milano, {{"prezzi", "PMIN_1\\,PMAX_1"}}), ErroreOpzione);
}

// A ticked table whose name holds a "," is read as that one table, beside
// another, through the request the form and the driver make.
TEST(ListeDelRegistro, TabellaConLaVirgolaSiConverte) {
  // Two tables with the same columns, so that reading the wrong one would also yield items.
  std::unique_ptr<TableSource> db = OpenSqliteScript(R"(
    CREATE TABLE "Prezzi, Genova" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                                   Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT,
                                   SP TEXT);
    INSERT INTO "Prezzi, Genova" VALUES
      ('1', '1', '', '', '', '', 'OPERE EDILI', '', '', '', '', ''),
      ('1.1', '1', '1', '', '', '', 'Scavi', '', '', '', '', ''),
      ('1.1.1', '1', '1', '1', '', '', 'Scavo a mano', 'm3', '12,50', '', '', '');
    CREATE TABLE "Prezzi" (Codice TEXT, Capitolo TEXT, Paragrafo TEXT, Sottoparagrafo TEXT, Voce TEXT,
                           Variante1 TEXT, Descrizione TEXT, Prezzario TEXT, GE TEXT, IM TEXT, SA TEXT, SP TEXT);
    INSERT INTO "Prezzi" VALUES ('2', '2', '', '', '', '', 'Altra tabella', 'm', '1', '', '', '');
  )");
  const DescrittoreConvertitore* liguria = TrovaConvertitore("TWinUnionCamereLiguri");
  ASSERT_NE(liguria, nullptr);
  // The value passes through UnisciLista and CompletaOpzioni, as the form and the driver pass it.
  const RichiestaLettura r{"", "", CompletaOpzioni(*liguria, {{"tabelle", UnisciLista({"Prezzi, Genova"})}})};
  ASSERT_EQ(r.Lista("tabelle"), std::vector<std::string>{"Prezzi, Genova"});

  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioUnionCamereLiguri(OpzioniUnionCamereLiguri{r.Lista("tabelle")}, *db, exp, ctx);
  const std::vector<std::string> voci = exp.Righe("VoceEP");
  // Only the ticked table's priced row may appear: the row of "Prezzi" must not.
  ASSERT_EQ(voci.size(), 1u) << exp.Testo();
  // The code is built from Capitolo, Paragrafo and Sottoparagrafo 1, 1, 1, and the text "12,50" is
  // read as 12.5.
  EXPECT_NE(voci[0].find("Tariffa=\"01.01.0001\" DesEstesa=\"Scavo a mano\""), std::string::npos) << voci[0];
  EXPECT_NE(voci[0].find("Prezzo1=12.5"), std::string::npos) << voci[0];
  // The header keeps the table's name with its comma unescaped.
  EXPECT_EQ(exp.Righe("DatiGenerali"),
            std::vector<std::string>{"DatiGenerali DesTarif=\"Prezzario Union Camere Liguri - Prezzi, Genova\""});
}

}  // namespace
}  // namespace tarivox::test::registro
