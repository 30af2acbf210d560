#include "IT/WBioarchitetturaProvFirenze.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBioArchitetturaProvFirenze(OpzioniBioArchitetturaProvFirenze{}, sorgente, exp, ctx);
}

// The fixture walks the source's rules line by line (see data/genera_firenze_trento.py).
TEST(BioArchitetturaProvFirenze, LeggeLivelliEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"01.A\" DesSintetica=\"Scavi a mano\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"01.A.1\" DesSintetica=\"In terreno sciolto\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"01.A.1.01\" DesEstesa=\"Scavo - fino a 2 m\" UnMisura=\"m\\xB3\" Prezzo1=1234.5 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"01.A.1.02\" DesEstesa=\"Scavo - oltre 2 m\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // A blank second text leaves no dangling " - ".
      "VoceEP 4 Tariffa=\"01.A.1.03\" DesEstesa=\"Reinterro\" UnMisura=\"m\\xB3\" Prezzo1=7.5 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "SuperCapitolo 2 Codice=\"02\" DesSintetica=\"OPERE VARIE\" DesEstesa=\"\"",
      "VoceEP 5 Tariffa=\"02.01\" DesEstesa=\"Opera - senza capitolo\" UnMisura=\"cad\" Prezzo1=3 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Opere Edili Bioarchitettura Firenze\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("firenze.txt")), attese);
}

TEST(BioArchitetturaProvFirenze, PrezzoNonNumericoEUnErrore) {
  const std::string f = test::FileTemporaneo("firenze.txt", {"01.01\tScavo\ta\tm\t12,x"});
  try {
    test::Traccia(Leggi, f);
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il prezzo \"12,x\" della voce \"01.01\" non \xE8 un numero valido.");
    EXPECT_EQ(e.Dove().riga, 1);
  }
}

}  // namespace
}  // namespace tarivox
