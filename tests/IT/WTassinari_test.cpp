// The Tassinari bulletin: TAB-separated files read together into one
// document (data/genera_tassinari.py lists the rule each line exercises).
#include "IT/WTassinari.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore LeggiFile(std::vector<std::string> files) {
  return [files](const std::string&, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioTassinari(OpzioniTassinari{}, files, exp, ctx);
  };
}

TEST(Tassinari, DueFileInUnDocumento) {
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"12.3/00.00\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\"",
      "VoceEP 2 Tariffa=\"12.3/01.05\" DesRidotta=\"Muratura in mattoni\" DesEstesa=\"Muratura in mattoni\" "
      "UnMisura=\"m2\" Prezzo1=1250000 Prezzo2=1300000 IDSpCap=1 IDCap=1",
      // The second price of the line before does not carry over.
      "VoceEP 3 Tariffa=\"12.3/01.06\" DesRidotta=\"Intonaco\" DesEstesa=\"Intonaco\" UnMisura=\"m2\" "
      "Prezzo1=12.5 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"No_Tariffa\" DesRidotta=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\" UnMisura=\"m2\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"12.3/01.07\" DesRidotta=\"Ponteggio\" DesEstesa=\"Ponteggio\" UnMisura=\"m2\" IDSpCap=1 "
      "IDCap=1",
      // A line of one TAB with a text is a chapter.
      "Capitolo 2 Codice=\"\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\"",
      // A code alone is an item with what it has.
      "VoceEP 6 Tariffa=\"12.3/01.08\" IDSpCap=1 IDCap=2",
      // The chapters go on over the second file.
      "VoceEP 7 Tariffa=\"12.3/01.09\" DesRidotta=\"Sabbia\" DesEstesa=\"Sabbia\" UnMisura=\"m3\" Prezzo1=30 "
      "IDSpCap=1 IDCap=2",
      "SuperCapitolo 2 Codice=\"13.1/00.00\" DesSintetica=\"IMPIANTI\" DesEstesa=\"IMPIANTI\"",
      "VoceEP 8 Tariffa=\"13.1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=5 Prezzo2=6 "
      "Prezzo3=7 Prezzo4=8 Prezzo5=9 IDSpCap=2",
      // One set of general data for the whole document.
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Bollettino architetti TOSCANA - Ed. TASSINARI\"",
  };
  EXPECT_EQ(test::Traccia(LeggiFile({test::Dato("tassinari1.txt"), test::Dato("tassinari2.txt")}), ""), attese);
}

// Prices by the Italian routine; an empty price is 0; a text that is no
// number is 0 and a warning names the item, the text, the file and its
// line. Rows that hold a price are never taken for a chapter.
TEST(Tassinari, PrezziERigheFuoriForma) {
  const struct {
    const char* nome;
    Righe righe;
    Righe voci;
    std::string avviso;  // a part of the one warning, empty for none
  } casi[] = {
      {"vuoto", {"1/01.01\tTubo\tm\t"}, {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""}, ""},
      {"12.50", {"1/01.01\tTubo\tm\t12.50"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=12.5"}, ""},
      {"1.250", {"1/01.01\tTubo\tm\t1.250"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1250"}, ""},
      {"-2,50", {"1/01.01\tTubo\tm\t-2,50"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=-2.5"}, ""},
      {"1.234,5", {"1/01.01\tTubo\tm\t1.234,5"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1234.5"}, ""},
      {"n.d.", {"1/01.01\tTubo\tm\t n.d. "},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""},
       "Il prezzo \"n.d.\" della voce \"1/01.01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: @, Riga: 1)"},
      {"numero seguito da un testo", {"1/01.01\tTubo\tm\t12,50 al m"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""},
       "Il prezzo \"12,50 al m\" della voce \"1/01.01\""},
      {"due virgole nel quinto prezzo", {"1/01.01\tTubo\tm\t1\t2\t3\t4\t1,2,3"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1 Prezzo2=2 "
        "Prezzo3=3 Prezzo4=4"},
       "Il prezzo \"1,2,3\" della voce \"1/01.01\""},
      // A row without code or unit that holds a price is an item, not a chapter.
      {"riga senza codice con un prezzo non numero", {"1/00.00\tOPERE", "\tMURATURE\t\tvedi"},
       {"VoceEP 2 Tariffa=\"No_Tariffa\" DesRidotta=\"MURATURE\" DesEstesa=\"MURATURE\" IDSpCap=1"},
       "Il prezzo \"vedi\" della voce \"No_Tariffa\""},
      {"riga senza codice con il secondo prezzo", {"\tMURATURE\t\t\t12,00"},
       {"VoceEP 2 Tariffa=\"No_Tariffa\" DesRidotta=\"MURATURE\" DesEstesa=\"MURATURE\" Prezzo2=12"}, ""},
      {"codice senza testo, unita' e primo prezzo", {"1/01.01\t\t\t\t7"},
       {"VoceEP 2 Tariffa=\"1/01.01\" Prezzo2=7"}, ""},
      // A description over three lines, the unit and price on the last: one
      // item (the second line was once an item coded with its text).
      {"descrizione su tre righe", {"1/01.02\triga uno\t\t", "riga due\t\t", "\triga tre\t\xDB/m\t3,00",
                                    "1/01.03\tTubo\tm\t1"},
       {"VoceEP 2 Tariffa=\"1/01.02\" DesRidotta=\"riga uno riga due riga tre\" DesEstesa=\"riga uno riga due riga "
        "tre\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"1/01.03\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1"},
       ""},
      // A first field is a code whenever the line has a text of its own:
      // letters alone, or a blank before a suffix, are a code all the same.
      {"codici di lettere o con un blank", {"1/00.00\tOPERE", "NP\tNuovo prezzo\tm\t5", "1/01.01 bis\tVoce bis\tm\t4",
                                             "A\tVoce A\tm\t1"},
       {"VoceEP 2 Tariffa=\"NP\" DesRidotta=\"Nuovo prezzo\" DesEstesa=\"Nuovo prezzo\" UnMisura=\"m\" Prezzo1=5 "
        "IDSpCap=1",
        "VoceEP 3 Tariffa=\"1/01.01bis\" DesRidotta=\"Voce bis\" DesEstesa=\"Voce bis\" UnMisura=\"m\" Prezzo1=4 "
        "IDSpCap=1",
        "VoceEP 4 Tariffa=\"A\" DesRidotta=\"Voce A\" DesEstesa=\"Voce A\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1"},
       ""},
      // A heading whose price cells hold a written nought is a chapter.
      {"capitoli con prezzo zero", {"1/00.00\tOPERE", "\tMURATURE\t\t0,00", "1/01.01\tMuro\tm\t1", "\tINTONACI\t\t0",
                                     "1/01.02\tIntonaco\tm\t2"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Muro\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"1/01.02\" DesRidotta=\"Intonaco\" DesEstesa=\"Intonaco\" UnMisura=\"m\" Prezzo1=2 "
        "IDSpCap=1 IDCap=2"},
       ""},
      // Lines of text in the text column between an item and the line that
      // gives its unit and price go on with its description, however many.
      {"descrizione su tre righe nella colonna del testo",
       {"1/00.00\tOPERE", "1/01.01\triga uno\t\t", "\triga due\t\t", "\triga tre\tm\t3", "1/01.02\tDopo\tm\t4"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"riga uno riga due riga tre\" DesEstesa=\"riga uno riga due riga "
        "tre\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1",
        "VoceEP 3 Tariffa=\"1/01.02\" DesRidotta=\"Dopo\" DesEstesa=\"Dopo\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1"},
       ""},
      // A line without TAB there is text of the item too; elsewhere a title.
      {"riga senza TAB nella descrizione",
       {"1/01.04\tTubo diametro\t\t", "riga senza TAB", "\tfine\tm\t5", "TITOLO", "1/01.05\tDopo\tm\t6"},
       {"VoceEP 2 Tariffa=\"1/01.04\" DesRidotta=\"Tubo diametro riga senza TAB fine\" DesEstesa=\"Tubo diametro riga "
        "senza TAB fine\" UnMisura=\"m\" Prezzo1=5",
        "VoceEP 3 Tariffa=\"1/01.05\" DesRidotta=\"Dopo\" DesEstesa=\"Dopo\" UnMisura=\"m\" Prezzo1=6"},
       ""},
      {"descrizione su cinque righe", {"1/01.06\tA\t\t", "\tB\t\t", "\tC\t\t", "riga D\t\t", "\tE\tm\t7"},
       {"VoceEP 2 Tariffa=\"1/01.06\" DesRidotta=\"A B C riga D E\" DesEstesa=\"A B C riga D E\" UnMisura=\"m\" "
        "Prezzo1=7"},
       ""},
      {"titolo senza TAB", {"BOLLETTINO TASSINARI", "1/01.01\tTubo\tm\t1"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1"}, ""},
      {"prezzo di un super capitolo", {"1/00.00\tOPERE\t\t5", "1/01.01\tTubo\tm\t1"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1"},
       "Il prezzo \"5\" del capitolo \"1/00.00\" non \xE8 stato scritto (File: @, Riga: 1)"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string f = test::FileTemporaneo("tassinari.txt", c.righe);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(LeggiFile({f}), "", "VoceEP", &avvisi), c.voci);
    if (c.avviso.empty()) {
      EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
      continue;
    }
    std::string atteso = c.avviso;
    if (const size_t k = atteso.find('@'); k != std::string::npos) atteso.replace(k, 1, f);
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].rfind(atteso, 0), 0u) << avvisi[0];
  }

  // The second file's line 3; the first file's lines are not counted.
  const std::string errato = test::Dato("tassinari_errato.txt");
  Righe avvisi;
  test::Traccia(LeggiFile({test::Dato("tassinari1.txt"), errato}), "", "VoceEP", &avvisi);
  // The first file's "n.d.", the super-chapter's "vedi", "N.D." and "a corpo".
  ASSERT_EQ(avvisi.size(), 4u);
  EXPECT_EQ(avvisi[3], "Il prezzo \"a corpo\" della voce \"13.1/01.02\" non \xE8 un numero: la voce \xE8 scritta con "
                       "prezzo 0. (File: " + errato + ", Riga: 3)");
}

// A heading after an item that waits for its unit and price is a chapter
// when no line giving them follows: the item is written as it stands and
// the items after the heading go under it, at the end of the file too.
TEST(Tassinari, CapitoliDopoUnaVoceSenzaPrezzo) {
  const struct {
    const char* nome;
    Righe righe;
    Righe traccia;
  } casi[] = {
      {"tra due voci", {"1/01.01\tTubo\t\t", "\tSCAVI\t\t", "\tRINTERRI\t\t0", "1/01.02\tScavo\tm\t3"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\"",
        "Capitolo 1 Codice=\"\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\"",
        "Capitolo 2 Codice=\"\" DesSintetica=\"RINTERRI\" DesEstesa=\"RINTERRI\"",
        "VoceEP 3 Tariffa=\"1/01.02\" DesRidotta=\"Scavo\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=3 IDCap=2"}},
      {"un titolo senza TAB resta fuori", {"1/01.01\tTubo\t\t", "TITOLO", "1/01.02\tScavo\tm\t3"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\"",
        "VoceEP 3 Tariffa=\"1/01.02\" DesRidotta=\"Scavo\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=3"}},
      {"in fondo al file", {"1/01.01\tTubo\t\t", "\tSCAVI\t\t"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\"",
        "Capitolo 1 Codice=\"\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\""}},
      // A heading written in the code column stays a chapter.
      {"nella colonna del codice", {"1/00.00\tOPERE", "OPERE MURARIE\t\t", "1/01.01\tMuro\tm\t1"},
       {"SuperCapitolo 1 Codice=\"1/00.00\" DesSintetica=\"OPERE\" DesEstesa=\"OPERE\"",
        "Capitolo 1 Codice=\"\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"OPERE MURARIE\"",
        "VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Muro\" DesEstesa=\"Muro\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"}},
      {"prima di un super capitolo", {"1/01.01\tTubo\t\t", "\tSCAVI\t\t", "2/00.00\tIMPIANTI"},
       {"VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\"",
        "Capitolo 1 Codice=\"\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\"",
        "SuperCapitolo 1 Codice=\"2/00.00\" DesSintetica=\"IMPIANTI\" DesEstesa=\"IMPIANTI\""}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe t = test::Traccia(LeggiFile({test::FileTemporaneo("tassinari.txt", c.righe)}), "");
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const std::string& r) {
                             return r.rfind("VoceEP", 0) != 0 && r.rfind("Capitolo", 0) != 0 &&
                                    r.rfind("SuperCapitolo", 0) != 0;
                           }),
            t.end());
    EXPECT_EQ(t, c.traccia);
  }
}

// CR LF, LF, CR alone: the same document (CR alone once gave 2 items of 6).
TEST(Tassinari, FineRiga) {
  const Righe righe = {"1/00.00\tOPERE", "\tMURATURE", "1/01.01\tTubo\tm\t1", "1/01.02\tCurva\tm\t2",
                       "1/01.03\tTee\tm\t3"};
  const Righe base = test::Traccia(LeggiFile({test::FileTemporaneo("tassinari.txt", righe)}), "");
  for (const char* fine : {"\n", "\r"}) {
    std::string testo;
    for (const std::string& r : righe) testo += r + fine;
    const std::string file = test::CartellaTemporanea("tass") + "t.txt";
    std::ofstream(file, std::ios::binary) << testo;
    EXPECT_EQ(test::Traccia(LeggiFile({file}), ""), base) << int(fine[0]);
  }
  EXPECT_EQ(std::count_if(base.begin(), base.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }), 3);
}

TEST(Tassinari, NessunFileOFileMancante) {
  EXPECT_THROW(test::Traccia(LeggiFile({}), ""), TarivoxError);
  try {
    test::Traccia(LeggiFile({}), "");
  } catch (const TarivoxError& e) {
    EXPECT_EQ(std::string(e.what()), "Non \xE8 stato scelto alcun file da convertire.");
  }
  EXPECT_THROW(test::Traccia(LeggiFile({test::Dato("tassinari1.txt"), test::Dato("manca.txt")}), ""),
               TarivoxError);
}

}  // namespace
}  // namespace tarivox
