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
