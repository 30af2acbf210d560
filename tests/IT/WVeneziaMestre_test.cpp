// The Venice and Mestre 2008 folder: rows of eight columns whose shape
// tells levels, article headings, sub-items and items
// (data/genera_veneziamestre.py lists the rule each line exercises).
#include "IT/WVeneziaMestre.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioVeneziaMestre(OpzioniVeneziaMestre{}, sorgente, exp, ctx);
}

TEST(VeneziaMestre, CartellaDiListini) {
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // The header row is skipped; levels are told by the row's shape.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"A.11\" DesSintetica=\"SCAVI A MANO\" DesEstesa=\"\"",
      // The heading's code and text, with the row that goes on with it.
      "VoceEP 2 Tariffa=\"F6.07.012.00a\" DesEstesa=\"Scavo di sbancamento in terreno di qualsiasi natura fino a 2 m\" "
      "UnMisura=\"mc\" Prezzo1=12.5 Prezzo2=13 IDSpCap=1 IDCap=1 IDSbCap=1",
      // Percentages as prices become notes, each with its blank.
      "VoceEP 3 Tariffa=\"F6.07.012.00b\" DesEstesa=\"Scavo di sbancamento in terreno di qualsiasi natura oltre 2 m "
      "(Percentuale del 5% per Venezia) (Percentuale del 6% per Mestre)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"0A.01.002\" DesEstesa=\"Trasporto (Percentuale del 5% per Venezia) - (Percentuale del 6% "
      "per Mestre)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // "-" is 0; the euro sign and thousand points leave; quotes leave the text.
      "VoceEP 5 Tariffa=\"0A.01.003\" DesEstesa=\"Ponteggio tubolare\" UnMisura=\"m2\" Prezzo2=1250 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      // "n.d." is 0; a coefficient becomes a note.
      "VoceEP 6 Tariffa=\"0A.01.004\" DesEstesa=\"Nolo (Coefficente del Coeff. 1,2 per Mestre)\" IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      // A row one field short reads its Mestre price as empty; the ninth
      // field has no column (a warning names it); leggimi.doc is not read.
      "VoceEP 7 Tariffa=\"0A.01.005\" DesEstesa=\"Sette campi\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 8 Tariffa=\"0A.01.006\" DesEstesa=\"Nove campi\" UnMisura=\"m\" Prezzo1=1 Prezzo2=2 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "VoceEP 9 Tariffa=\"0B.01.001\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=10 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Venezia - Mestre\"",
  };
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("veneziamestre"), "", &avvisi), attese);
  ASSERT_EQ(avvisi.size(), 2u);
  EXPECT_NE(avvisi[0].find("\"n.d.\" della voce \"0A.01.004\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("Il testo \"3\" dopo la colonna"), std::string::npos) << avvisi[1];
}

TEST(VeneziaMestre, CodiceNormalizzato) {
  const std::pair<std::string, std::string> casi[] = {
      {"F6.7.12", "F6.07.012"},
      {"F6.7.12.a", "F6.07.012.00a"},
      {"A 1.123.1234.5.6.7", "A1.23.234.005.006"},  // blanks out, longer parts cut, a sixth part dropped
      {"B", "0B"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(CodiceNormalizzatoVeneziaMestre(codice), atteso) << codice;
}

TEST(VeneziaMestre, SorgentiSbagliate) {
  // A folder without text files: the form's own message and caption.
  const std::string vuota = test::CartellaTemporanea("vm_vuota");
  try {
    test::Traccia(Leggi, vuota);
    FAIL() << "a folder without text files was read";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(std::string(e.what()), kMsgNessunFileVeneziaMestre);
    EXPECT_EQ(e.Caption(), Didascalia::Attenzione);
  }
}

// One file of a folder, its lines joined by `fine`, read into items and warnings.
struct Esito {
  Righe voci, avvisi;
};
Esito LeggiFile(const Righe& righe, const std::string& fine = "\r\n", const std::string& inizio = "") {
  static int n = 0;
  const std::string cartella = test::CartellaTemporanea("vm" + std::to_string(++n));
  {
    std::ofstream f(cartella + "a.txt", std::ios::binary);
    f << inizio;
    for (const std::string& r : righe) f << r << fine;
  }
  Esito e;
  e.voci = test::Traccia(Leggi, cartella, "VoceEP", &e.avvisi);
  return e;
}

// Prices by the Italian routine, the sign kept; a lone "-" is no price; a
// text that is no number is 0 and a warning names the item and the text.
TEST(VeneziaMestre, Prezzi) {
  const struct {
    const char* prezzo;
    const char* atteso;
    bool avviso;
  } casi[] = {
      {"12.50", " Prezzo1=12.5", false}, {"1.250", " Prezzo1=1250", false}, {"-2,50", " Prezzo1=-2.5", false},
      {"1.234,56 \x80", " Prezzo1=1234.56", false}, {"-", "", false},  {"n.d.", "", true},
      {"circa 13", "", true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const Esito e = LeggiFile({std::string("\tA.1.1\t\tScavo\t\tm3\t") + c.prezzo + "\t"});
    ASSERT_EQ(e.voci.size(), 1u);
    EXPECT_EQ(e.voci[0], std::string("VoceEP 2 Tariffa=\"0A.01.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\"") + c.atteso);
    if (c.avviso) {
      ASSERT_EQ(e.avvisi.size(), 1u);
      EXPECT_NE(e.avvisi[0].find(std::string("Il prezzo \"") + c.prezzo + "\" della voce \"0A.01.001\""),
                std::string::npos)
          << e.avvisi[0];
      EXPECT_NE(e.avvisi[0].find("Riga: 1"), std::string::npos) << e.avvisi[0];
    } else {
      EXPECT_TRUE(e.avvisi.empty()) << e.avvisi[0];
    }
  }
}

// A row one field off is an item with what it has, and so is a priced row
// with an empty text (once not written); a row that holds a code or a price
// but no rule takes is named; a title passes over quietly.
TEST(VeneziaMestre, RigheFuoriForma) {
  const Esito e = LeggiFile({"PREZZARIO VENEZIA MESTRE 2008", "\tA.1.1\t\tScavo\t\tm3\t1,00\t2,00\t",
                             "\tA.1.2\t\tRinterro\t\tm3\t3,00", "\tA.1.3\tx\tsenza prezzo\t\t\t\t",
                             "varie\t5,00", "\tA.1.4\t\t\t\tm\t5,00\t6,00"});
  EXPECT_EQ(e.voci, (Righe{"VoceEP 2 Tariffa=\"0A.01.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=1 Prezzo2=2",
                           "VoceEP 3 Tariffa=\"0A.01.002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\" Prezzo1=3",
                           "VoceEP 4 Tariffa=\"0A.01.004\" UnMisura=\"m\" Prezzo1=5 Prezzo2=6"}));
  ASSERT_EQ(e.avvisi.size(), 2u);
  EXPECT_NE(e.avvisi[0].find("\"A.1.3 x senza prezzo\""), std::string::npos) << e.avvisi[0];
  EXPECT_NE(e.avvisi[0].find("Riga: 4"), std::string::npos) << e.avvisi[0];
  EXPECT_NE(e.avvisi[1].find("\"varie 5,00\""), std::string::npos) << e.avvisi[1];
}

// An article with its own price is an item and still heads the sub-items
// below it; an article with neither price nor sub-items is named.
TEST(VeneziaMestre, ArticoliConPrezzoESenzaSottovoci) {
  const Esito e = LeggiFile({"\tF6.7.12\t\tArticolo con prezzo\t\tm\t2,00\t1", "\t\ta\tsub a\t\tm\t3,00\t1",
                             "\t\tb\tsub b\t\tm\t4,00\t1", "\tF6.7.13\t\tArticolo senza sub\t\t\t\t",
                             "\tF6.7.14\t\tdopo\t\tm\t5,00\t1", "\tF6.7.15\t\tultimo senza sub\t\t\t\t"});
  EXPECT_EQ(e.voci, (Righe{"VoceEP 2 Tariffa=\"F6.07.012\" DesEstesa=\"Articolo con prezzo\" UnMisura=\"m\" Prezzo1=2 "
                           "Prezzo2=1",
                           "VoceEP 3 Tariffa=\"F6.07.012.00a\" DesEstesa=\"Articolo con prezzo sub a\" UnMisura=\"m\" "
                           "Prezzo1=3 Prezzo2=1",
                           "VoceEP 4 Tariffa=\"F6.07.012.00b\" DesEstesa=\"Articolo con prezzo sub b\" UnMisura=\"m\" "
                           "Prezzo1=4 Prezzo2=1",
                           "VoceEP 5 Tariffa=\"F6.07.014\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=5 Prezzo2=1"}));
  ASSERT_EQ(e.avvisi.size(), 2u) << ::testing::PrintToString(e.avvisi);
  EXPECT_NE(e.avvisi[0].find("\"F6.7.13\" (\"Articolo senza sub\")"), std::string::npos) << e.avvisi[0];
  EXPECT_NE(e.avvisi[0].find("Riga: 4"), std::string::npos) << e.avvisi[0];
  EXPECT_NE(e.avvisi[1].find("\"F6.7.15\""), std::string::npos) << e.avvisi[1];
}

// A sub-item with no article above it (at the file's start, or after a
// level) is written under its own code and named; it once became "00.0a".
TEST(VeneziaMestre, SottovoceSenzaArticolo) {
  const Esito e = LeggiFile({"\t\ta\tsub a\t\tm\t3,00\t1", "\tA\t\tOPERE EDILI\t\t\t\t",
                             "\t\tb\tsub b\t\tm\t4,00\t2"});
  EXPECT_EQ(e.voci, (Righe{"VoceEP 2 Tariffa=\"0a\" DesEstesa=\"sub a\" UnMisura=\"m\" Prezzo1=3 Prezzo2=1",
                           "VoceEP 3 Tariffa=\"0b\" DesEstesa=\"sub b\" UnMisura=\"m\" Prezzo1=4 Prezzo2=2 IDSpCap=1"}));
  ASSERT_EQ(e.avvisi.size(), 2u) << ::testing::PrintToString(e.avvisi);
  EXPECT_EQ(e.avvisi[0].rfind("La sottovoce \"a\" (\"sub a\") non segue un articolo", 0), 0u) << e.avvisi[0];
  EXPECT_NE(e.avvisi[0].find("Riga: 1)"), std::string::npos) << e.avvisi[0];
  EXPECT_NE(e.avvisi[1].find("Riga: 3)"), std::string::npos) << e.avvisi[1];
}

// CR LF, LF, CR alone, with or without a byte-order mark: the same items.
TEST(VeneziaMestre, FineRiga) {
  const Righe righe = {"\tA\t\tOPERE EDILI\t\t\t\t", "\tF6.7.12\t\tScavo\t\t\t\t", "\t\t\tin terreno\t\t\t\t",
                       "\t\ta\tfino a 2 m\t\tmc\t12,50\t13,00", "\t\tb\toltre\t\tmc\t1,00\t2,00",
                       "\tA.1.2\t\tTrasporto\t\tm\t5\t6"};
  const Esito base = LeggiFile(righe);
  ASSERT_EQ(base.voci.size(), 3u);
  for (const char* fine : {"\n", "\r"})
    for (const char* bom : {"", "\xEF\xBB\xBF"}) EXPECT_EQ(LeggiFile(righe, fine, bom).voci, base.voci);
  EXPECT_EQ(LeggiFile(righe, "\r\n", "\xEF\xBB\xBF").voci, base.voci);
}

}  // namespace
}  // namespace tarivox
