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
      // Rows of seven and nine fields are skipped; leggimi.doc is not read.
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "VoceEP 7 Tariffa=\"0B.01.001\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=10 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Venezia - Mestre\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("veneziamestre")), attese);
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
  // A price that is no number ends the run with the row it was read on.
  const std::string cartella = test::CartellaTemporanea("vm_prezzo");
  {
    std::ofstream f(cartella + "a.txt", std::ios::binary);
    f << "\tA.1.1\t\tScavo\t\tm3\t12,5\tcirca 13\r\n";
  }
  try {
    test::Traccia(Leggi, cartella);
    FAIL() << "a price that is no number was read";
  } catch (const TarivoxError& e) {
    EXPECT_NE(std::string(e.what()).find("\"circa 13\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tarivox
