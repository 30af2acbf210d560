// The Tassinari bulletin: TAB-separated files read together into one
// document (data/genera_tassinari.py lists the rule each line exercises).
#include "IT/WTassinari.h"

#include <gtest/gtest.h>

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
      // The chapters go on over the second file.
      "VoceEP 6 Tariffa=\"12.3/01.09\" DesRidotta=\"Sabbia\" DesEstesa=\"Sabbia\" UnMisura=\"m3\" Prezzo1=30 "
      "IDSpCap=1 IDCap=2",
      "SuperCapitolo 2 Codice=\"13.1/00.00\" DesSintetica=\"IMPIANTI\" DesEstesa=\"IMPIANTI\"",
      "VoceEP 7 Tariffa=\"13.1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=5 Prezzo2=6 "
      "Prezzo3=7 Prezzo4=8 Prezzo5=9 IDSpCap=2",
      // One set of general data for the whole document.
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Bollettino architetti TOSCANA - Ed. TASSINARI\"",
  };
  EXPECT_EQ(test::Traccia(LeggiFile({test::Dato("tassinari1.txt"), test::Dato("tassinari2.txt")}), ""), attese);
}

// An empty price and "n.d." are 0; any other text that is no number stops
// the run naming the file and its line (it was once 0 too).
TEST(Tassinari, PrezzoCheNonEUnNumero) {
  const std::pair<const char*, const char*> letti[] = {
      {"", "VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""},
      {" n.d. ", "VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""},
      {"N.D.", "VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\""},
      {"1.234,5", "VoceEP 2 Tariffa=\"1/01.01\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=1234.5"},
  };
  for (const auto& [prezzo, voce] : letti) {
    SCOPED_TRACE(prezzo);
    const std::string f = test::FileTemporaneo("tassinari.txt", {std::string("1/01.01\tTubo\tm\t") + prezzo});
    EXPECT_EQ(test::Traccia(LeggiFile({f}), "", "VoceEP"), Righe{voce});
  }

  // The second file's line 3; the first file's lines are not counted.
  const std::string errato = test::Dato("tassinari_errato.txt");
  try {
    test::Traccia(LeggiFile({test::Dato("tassinari1.txt"), errato}), "");
    ADD_FAILURE() << "the reading went through";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il prezzo \"a corpo\" della voce \"13.1/01.02\" non \xE8 un numero valido.");
    EXPECT_EQ(e.Dove().file, errato);
    EXPECT_EQ(e.Dove().riga, 3);
  }

  test::VerificaErrori(
      [](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
        LeggiPrezzarioTassinari(OpzioniTassinari{}, {sorgente}, exp, ctx);
      },
      "tassinari.txt",
      {
          {"numero seguito da un testo", {"1/01.01\tTubo\tm\t12,50 al m"},
           "Il prezzo \"12,50 al m\" della voce \"1/01.01\" non \xE8 un numero valido.", 1},
          {"due virgole nel quinto prezzo", {"1/01.01\tTubo\tm\t1\t2\t3\t4\t1,2,3"},
           "Il prezzo \"1,2,3\" della voce \"1/01.01\" non \xE8 un numero valido.", 1},
          // Without a code, unit or price it would be a chapter: its price
          // must be read to tell.
          {"riga senza codice", {"1/00.00\tOPERE", "\tMURATURE\t\tvedi"},
           "Il prezzo \"vedi\" della voce \"No_Tariffa\" non \xE8 un numero valido.", 2},
      });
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
