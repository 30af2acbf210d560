#include "IT/WBologna97.h"

#include <gtest/gtest.h>

#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBologna97(OpzioniBologna97{}, sorgente, exp, ctx);
}

// The fixture walks the list's rules record by record (see the Bologna
// block of data/genera_fixture.py).
TEST(Bologna97, RecordDescrizioniELivelli) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A code without "." opens a super-chapter and is an item too.
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"OPERE EDILI.\" DesEstesa=\"OPERE EDILI.\"",
      "VoceEP 2 Tariffa=\"01\" DesEstesa=\"OPERE EDILI.\" IDSpCap=1",
      // Level texts come from the DOS code page too.
      "Capitolo 1 Codice=\"01.001\" DesSintetica=\"Scavi e movimenti di terra in citt\\xE0.\" "
      "DesEstesa=\"Scavi e movimenti di terra in citt\\xE0.\"",
      "VoceEP 3 Tariffa=\"01.001\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0.\" IDSpCap=1 IDCap=1",
      // The section's text first, sentences capitalised; a whole price.
      "VoceEP 4 Tariffa=\"01.001.001\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavo di sbancamento. "
      "Compreso il carico.\" UnMisura=\"m\\xB3\" Prezzo1=12500 IDSpCap=1 IDCap=1",
      // Two lines of one code: texts joined, the first unit, the last price.
      "VoceEP 5 Tariffa=\"01.001.002\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavo a mano in terreno "
      "duro.\" UnMisura=\"m\\xB3\" Prezzo1=45.5 IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"01.001.100\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavi in roccia.\" "
      "IDSpCap=1 IDCap=1",
      // Under the heading, whose code less "00" it contains: its text first.
      "VoceEP 7 Tariffa=\"01.001.101\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavi in roccia con "
      "martello.\" UnMisura=\"m\\xB3\" Prezzo1=30 IDSpCap=1 IDCap=1",
      // The section 01.002.003 is not written, but its text goes on.
      "VoceEP 8 Tariffa=\"01.002.001\" DesEstesa=\"Sezione non scritta tubo in rame.\" UnMisura=\"m\" Prezzo1=7 "
      "IDSpCap=1 IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzi informativi opere edili C.C.I.A.A. BOLOGNA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("bologna.txt")), attese);
}

TEST(Bologna97, RigheVuoteNonSonoRecord) {
  auto voce = [](const std::string& codice) {
    return "C" + codice + std::string(20 - codice.size(), ' ') + "scavo" + std::string(65, ' ') + "m     12.00";
  };
  EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("bologna.txt", {voce("01.001.001"), "", "   ", voce("01.001.002")}),
                          "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=12",
                   "VoceEP 3 Tariffa=\"01.001.002\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=12"}));
}

TEST(Bologna97, FrasiMaiuscole) {
  const std::pair<const char*, const char*> casi[] = {
      {"muratura in mattoni. compresi i ponteggi", "Muratura in mattoni. Compresi i ponteggi."},
      {"  gi\xE0 fatto.   \xE8 finito.  ", "Gi\xE0 fatto. \xC8 finito."},
      {"testo  con    blank", "Testo con blank."},
      {"", ""},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(FrasiMaiuscole(testo), atteso) << testo;
}

}  // namespace
}  // namespace tarivox
