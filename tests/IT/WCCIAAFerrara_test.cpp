// The Ferrara 2011, 2008 and 2009 workbooks: the 2013 rules with each
// edition's own layout and misprinted rows (data/genera_ferrara.py lists the
// rule each row exercises).
#include "IT/WCCIAAFerrara.h"

#include <gtest/gtest.h>

#include "IT/WCCIAAFerrara2011.h"
#include "IT/WCCIAAFerrara2013.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi2011(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAFerrara2011(OpzioniCCIAAFerrara2011{}, sorgente, exp, ctx);
}

void Leggi2008(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAFerrara(OpzioniCCIAAFerrara{}, sorgente, exp, ctx);
}

TEST(CCIAAFerrara2011, LivelliPadriEVoci) {
  Righe attese = {
      // Every row counts as bold: the levels need no font.
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Opere edili e affini\"",
      "Capitolo 1 Codice=\"A.01\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      // The same sub-chapter code twice in a row adds one sub-chapter.
      "SubCapitolo 1 Codice=\"A.01.02\" DesSintetica=\"Scavi a sezione\" DesEstesa=\"\"",
      // Trimmed parent text; the decimal comma becomes a point.
      "VoceEP 2 Tariffa=\"A.01.02.03.01\" DesEstesa=\"Scavo di sbancamento: fino a 2 m\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      // The sub-parent is only consumed: it is not part of the text.
      "VoceEP 3 Tariffa=\"A.01.02.03.02.01\" DesEstesa=\"Scavo di sbancamento: in roccia\" UnMisura=\"m3\" Prezzo1=20 IDSpCap=1 IDCap=1 IDSbCap=1",
      // The text row after a parent does not join the parent's text.
      "VoceEP 4 Tariffa=\"A.01.02.04.01\" DesEstesa=\"Reinterro compattato\" UnMisura=\"m3\" Prezzo1=5 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"A.01.03.01.01\" DesEstesa=\"Oneri ( Percentuale del 3 % )\" UnMisura=\"0\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // A code listed in this edition only gets its colon; a listed row loses its unit and is no item.
      "VoceEP 6 Tariffa=\"B.10.01.05.01\" DesEstesa=\"Serramenti: in legno\" UnMisura=\"m2\" Prezzo1=150 IDSpCap=1 IDCap=1 IDSbCap=1",
      // The non-breaking blank stays in the code.
      "VoceEP 7 Tariffa=\"A.01.05.01.01\\xA0\" DesEstesa=\"codice con spazi\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=1",
      // Nine blank descriptions do not end the list; the row after ten blank ones is never read.
      "VoceEP 8 Tariffa=\"A.02.01.01.01\" DesEstesa=\"dopo nove righe vuote\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Ferrara\"",
  };
  EXPECT_EQ(test::Traccia(Leggi2011, test::Dato("ferrara2011.xls")), attese);
}

TEST(CCIAAFerrara2011, DieciDescrizioniVuoteInTestaNessunaRiga) {
  EXPECT_EQ(test::Traccia(Leggi2011, test::Dato("ferrara2011_vuoto.xls")),
            (Righe{"ApriDocumento Tipo=0 Ricalcolo=0", "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
                   "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Ferrara\""}));
}

// A row holding only its code, in an edition where every row counts as
// bold, is no banner heading passed over in silence: a warning names it.
TEST(CCIAAFerrara2011, RigaDelSoloCodiceAvvisata) {
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Leggi2011, test::Dato("ferrara2011_solo_codice.xls"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A.01.02.03.01\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=10",
                   "VoceEP 3 Tariffa=\"A.01.02.03.03\" DesEstesa=\"Scavo con mezzi\" UnMisura=\"m3\" Prezzo1=11"}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"A.01.02.03.02\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 4"), std::string::npos) << avvisi[0];
}

// The text of an item that goes on in the next row: that row's text is
// trimmed, never stripped of the blanks between its words.
TEST(CCIAAFerrara2011, TestoCheSegueTrimmato) {
  EXPECT_EQ(test::Traccia(Leggi2011, test::Dato("ferrara2011_seguito.xls"), "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"C.05.01.02.01\" DesEstesa=\"Voce continua nella riga dopo\" UnMisura=\"m\" "
                   "Prezzo1=3",
                   "VoceEP 3 Tariffa=\"C.05.01.02.02\" DesEstesa=\"Voce seguente\" UnMisura=\"m\" Prezzo1=4"}));
}

void Leggi2013(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAFerrara2013(OpzioniCCIAAFerrara2013{}, sorgente, exp, ctx);
}

// Prices as the lists write them, in every edition: number cells by their
// value, texts the Italian way; a text that is still no number is 0 and a
// warning quoting the cell. A priced row with a blank unit and a row with a
// unit and no price are items.
TEST(CCIAAFerrara, PrezziScrittiInOgniEdizione) {
  const Righe voci = {
      "VoceEP 2 Tariffa=\"A.01.01.01.01\" DesEstesa=\"punto decimale\" UnMisura=\"m\" Prezzo1=12.5",
      "VoceEP 3 Tariffa=\"A.01.01.01.02\" DesEstesa=\"punto delle migliaia\" UnMisura=\"m\" Prezzo1=1250",
      "VoceEP 4 Tariffa=\"A.01.01.01.03\" DesEstesa=\"negativo\" UnMisura=\"m\" Prezzo1=-2.5",
      "VoceEP 5 Tariffa=\"A.01.01.01.04\" DesEstesa=\"non disponibile\" UnMisura=\"m\"",
      "VoceEP 6 Tariffa=\"A.01.01.01.05\" DesEstesa=\"senza unita\" Prezzo1=7",
      "VoceEP 7 Tariffa=\"A.01.01.01.06\" DesEstesa=\"senza prezzo\" UnMisura=\"m\"",
      "VoceEP 8 Tariffa=\"A.01.01.01.07\" DesEstesa=\"numero con tre decimali\" UnMisura=\"m\" Prezzo1=1.125",
      "VoceEP 9 Tariffa=\"A.01.01.01.08\" DesEstesa=\"migliaia e virgola\" UnMisura=\"m\" Prezzo1=1234.5",
  };
  const std::pair<test::Lettore, const char*> edizioni[] = {
      {Leggi2013, "ferrara2013_prezzi.xls"}, {Leggi2011, "ferrara2011_prezzi.xls"}, {Leggi2008, "ferrara2008_prezzi.xls"}};
  for (const auto& [leggi, file] : edizioni) {
    SCOPED_TRACE(file);
    std::vector<std::string> avvisi;
    EXPECT_EQ(test::Traccia(leggi, test::Dato(file), "VoceEP", &avvisi), voci);
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_NE(avvisi[0].find("\"n.d.\" della voce \"A.01.01.01.04\""), std::string::npos) << avvisi[0];
  }
  // The euro sign stays in the quote, as the cell holds it.
  std::vector<std::string> avvisi;
  test::Traccia(Leggi2011, test::Dato("ferrara2011_prezzo_nd.xls"), "VoceEP", &avvisi);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"n.d. \x80\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 3"), std::string::npos) << avvisi[0];
}

// Rows that hold only a text go on with the item above them; a priced row
// without a text is an item with its parent's text.
TEST(CCIAAFerrara, RigheDiSeguitoETestoVuoto) {
  const Righe voci = {
      "VoceEP 2 Tariffa=\"A.01.02.03.02\" DesEstesa=\"Scavo: \" UnMisura=\"m3\" Prezzo1=11",
      "VoceEP 3 Tariffa=\"A.01.02.05\" DesEstesa=\"Voce multiriga seconda riga terza 3,50 m quarta\" UnMisura=\"m\" "
      "Prezzo1=17",
      "VoceEP 4 Tariffa=\"A.01.02.06\" DesEstesa=\"Voce dopo\" UnMisura=\"m\" Prezzo1=2",
  };
  const std::pair<test::Lettore, const char*> edizioni[] = {{Leggi2013, "ferrara2013_seguito.xls"},
                                                            {Leggi2011, "ferrara2011_righe_seguito.xls"},
                                                            {Leggi2008, "ferrara2008_seguito.xls"}};
  for (const auto& [leggi, file] : edizioni) {
    SCOPED_TRACE(file);
    std::vector<std::string> avvisi;
    EXPECT_EQ(test::Traccia(leggi, test::Dato(file), "VoceEP", &avvisi), voci);
    EXPECT_TRUE(avvisi.empty());
  }
}

TEST(CCIAAFerrara, Edizione2008) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Opere edili e affini\"",
      "Capitolo 1 Codice=\"A.01\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      // No comparison with the previous sub-chapter: the same code is added twice.
      "SubCapitolo 1 Codice=\"A.01.02\" DesSintetica=\"Scavi\" DesEstesa=\"\"",
      "SubCapitolo 2 Codice=\"A.01.02\" DesSintetica=\"Scavi\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"A.01.02.03.01\" DesEstesa=\"Scavo di sbancamento: fino a 2 m\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 3 Tariffa=\"A.01.02.03.02.01\" DesEstesa=\"Scavo di sbancamento: in roccia\" UnMisura=\"m3\" Prezzo1=20 IDSpCap=1 IDCap=1 IDSbCap=2",
      // The note without "del", no unit, price 0; the banner and its text row are skipped.
      "VoceEP 4 Tariffa=\"A.01.02.04.01\" DesEstesa=\"Oneri ( Percentuale 3 % )\" IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 5 Tariffa=\"D.02.01.04.03.04\" DesEstesa=\"Voce rinumerata\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=2",
      "SubCapitolo 3 Codice=\"D.07.02\" DesSintetica=\"Tubazioni\" DesEstesa=\"\"",
      "VoceEP 6 Tariffa=\"D.07.02.01.01\" DesEstesa=\"in ghisa\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1 IDCap=1 IDSbCap=3",
      // A 2008 parent whose text goes on in the next row.
      "VoceEP 7 Tariffa=\"A.01.04.12.03.01\" DesEstesa=\"Noli a caldo autocarro\" UnMisura=\"ora\" Prezzo1=40 IDSpCap=1 IDCap=1 IDSbCap=3",
      "VoceEP 8 Tariffa=\"C.03.01.02\" DesEstesa=\"Voce a corpo\" UnMisura=\"-\" Prezzo1=5 IDSpCap=1 IDCap=1 IDSbCap=3",
      // An item whose text goes on in two rows.
      "VoceEP 9 Tariffa=\"D.08.02.01\" DesEstesa=\"Tubo in acciaio zincato\" UnMisura=\"m\" Prezzo1=7 IDSpCap=1 IDCap=1 IDSbCap=3",
      "VoceEP 10 Tariffa=\"D.09.04.01.10.01\" DesEstesa=\"Maggiorazione per altezza\" UnMisura=\"cad\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=3",
      // A row with a unit and no price is an item at 0.
      "VoceEP 11 Tariffa=\"D.01.04.07.01\" DesEstesa=\"Massetti: in sabbia\" UnMisura=\"m2\" IDSpCap=1 IDCap=1 IDSbCap=3",
      "VoceEP 12 Tariffa=\"D.01.04.07.02\" DesEstesa=\"Massetti: in cemento\" UnMisura=\"m2\" Prezzo1=8 IDSpCap=1 IDCap=1 IDSbCap=3",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Ferrara\"",
  };
  EXPECT_EQ(test::Traccia(Leggi2008, test::Dato("ferrara2008.xls")), attese);
}

TEST(CCIAAFerrara, Edizione2009) {
  Righe attese = {
      "VoceEP 2 Tariffa=\"A.01.02.03.01\" DesEstesa=\"Scavo di sbancamento: fino a 2 m\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 3 Tariffa=\"A.01.02.03.02.01\" DesEstesa=\"Scavo di sbancamento: in roccia\" UnMisura=\"m3\" Prezzo1=20 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 4 Tariffa=\"A.01.02.04.01\" DesEstesa=\"Oneri ( Percentuale 3 % )\" IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 5 Tariffa=\"D.02.01.04.03.04\" DesEstesa=\"Voce rinumerata\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=2",
      // "D.07.02" becomes "D.07.02.01": a parent, no longer a sub-chapter.
      "VoceEP 6 Tariffa=\"D.07.02.01.01\" DesEstesa=\"Tubazioni in ghisa\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1 IDCap=1 IDSbCap=2",
      // The 2008-only rows: a plain parent, a unit as printed.
      "VoceEP 7 Tariffa=\"A.01.04.12.03.01\" DesEstesa=\"Noli autocarro\" UnMisura=\"ora\" Prezzo1=40 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 8 Tariffa=\"C.03.01.02\" DesEstesa=\"Voce a corpo\" UnMisura=\"m\" Prezzo1=5 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 9 Tariffa=\"D.08.02.01\" DesEstesa=\"Tubo in acciaio zincato\" UnMisura=\"m\" Prezzo1=7 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 10 Tariffa=\"D.09.04.01.10.01\" DesEstesa=\"Maggiorazione per altezza\" UnMisura=\"cad\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 11 Tariffa=\"D.01.04.07.01\" DesEstesa=\"Massetti: in sabbia\" UnMisura=\"m2\" IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 12 Tariffa=\"D.01.04.07.02\" DesEstesa=\"Massetti: in cemento\" UnMisura=\"m2\" Prezzo1=8 IDSpCap=1 IDCap=1 IDSbCap=2",
  };
  EXPECT_EQ(test::Traccia(Leggi2008, test::Dato("ferrara2009.xls"), "VoceEP"), attese);
}

// A price typed as text with a decimal comma is read like a number cell.
TEST(CCIAAFerrara, PrezzoConVirgolaLetto) {
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Leggi2008, test::Dato("ferrara2008_prezzo_virgola.xls"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A.01.01.01.01\" DesEstesa=\"Voce buona\" UnMisura=\"m\" Prezzo1=1.5",
                   "VoceEP 3 Tariffa=\"A.01.01.01.02\" DesEstesa=\"Voce con la virgola\" UnMisura=\"m\" "
                   "Prezzo1=3.2"}));
  EXPECT_TRUE(avvisi.empty());
}

}  // namespace
}  // namespace tarivox
