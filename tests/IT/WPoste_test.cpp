// The postal company's list in its three layouts
// (data/genera_poste.py lists the rule each line exercises).
#include "IT/WPoste.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioPoste(OpzioniPoste{}, sorgente, exp, ctx);
}

TEST(Poste, LayoutPrezzo) {
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Codes of one and of two characters: levels, not items.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"A1\" DesSintetica=\"MURATURE\" DesEstesa=\"MURATURE\"",
      // The heading's text heads the item under its code; the row without
      // a code goes on with it.
      "VoceEP 2 Tariffa=\"A1001.a\" DesEstesa=\"Murature in mattoni spessore 12 cm compreso trasporto\" "
      "UnMisura=\"m2\" Prezzo1=1234.5 IDSpCap=1 IDCap=1",
      // A cell over two lines keeps its line break; "\xF9" stays as read.
      "VoceEP 3 Tariffa=\"A1.002\" DesEstesa=\"Tinteggiatura\\r\\na pi\\xF9 mani\" UnMisura=\"m2\" Prezzo1=12 "
      "IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"A1.003\" DesEstesa=\"Oneri (5.5 %)\" IDSpCap=1 IDCap=1",
      // The item on the last line is written.
      "VoceEP 5 Tariffa=\"A1.004\" DesEstesa=\"Ultima voce\" UnMisura=\"cad\" Prezzo1=10 IDSpCap=1 IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Elenco prezzi POSTE ITALIANE\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("poste_prezzo.txt")), attese);
}

TEST(Poste, LayoutCostoEAltro) {
  // The price column follows the layout; "1.234,50" is 1234.5 in each.
  const std::pair<const char*, const char*> casi[] = {
      {"poste_costo.txt", "VoceEP 2 Tariffa=\"B1.001\" DesEstesa=\"Nolo\" UnMisura=\"ora\" Prezzo1=1234.5"},
      {"poste_altro.txt", "VoceEP 2 Tariffa=\"C1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=12.5"},
  };
  for (const auto& [file, voce] : casi) {
    const Righe t = test::Traccia(Leggi, test::Dato(file));
    ASSERT_GE(t.size(), 2u) << file;
    EXPECT_EQ(t[1], voce) << file;
  }
}

// A price that is no number stops the run on the line it stands on; it was
// once read as 0. An empty price is 0.
TEST(Poste, PrezzoCheNonEUnNumero) {
  try {
    test::Traccia(Leggi, test::Dato("poste_prezzo_errato.txt"));
    ADD_FAILURE() << "the reading went through";
  } catch (const TarivoxError& e) {
    // The cell over two lines takes its price from the line that closes it.
    EXPECT_EQ(e.Messaggio(), "Il prezzo \"a corpo\" della voce \"A1.002\" non \xE8 un numero valido.");
    EXPECT_EQ(e.Dove().riga, 6);
  }
  const std::string intestazione = "CODICE\tDESCRIZIONE\tU.M.\tPREZZO";
  test::VerificaErrori(
      Leggi, "poste.txt",
      {
          {"numero seguito da un testo", {intestazione, "A1.001\tScavo\tm3\t12,50 al m3"},
           "Il prezzo \"12,50 al m3\" della voce \"A1.001\" non \xE8 un numero valido.", 2},
          {"due virgole, dopo una riga che segue il testo",
           {intestazione, "A1.001\tScavo\tm3\t1", "\tcon mezzi\t\t", "A1.002\tRinterro\tm3\t1,2,3"},
           "Il prezzo \"1,2,3\" della voce \"A1.002\" non \xE8 un numero valido.", 4},
          {"percentuale", {intestazione, "A1.001\tOneri\t%\tvedi"},
           "Il prezzo \"vedi\" della voce \"A1.001\" non \xE8 un numero valido.", 2},
          {"colonna COSTO", {"CODICE\tDESCRIZIONE\tU.M.\tCOSTO\tPREZZO", "B1.001\tNolo\tora\t99\tn.d."},
           "Il prezzo \"n.d.\" della voce \"B1.001\" non \xE8 un numero valido.", 2},
      });
  const Righe voci =
      test::Traccia(Leggi, test::FileTemporaneo("poste.txt", {intestazione, "A1.001\tScavo\tm3\t  "}), "VoceEP");
  EXPECT_EQ(voci, Righe{"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\""});
}

TEST(Poste, IntestazioneSenzaColonne) {
  const std::string f = test::FileTemporaneo("poste.txt", {"ARTICOLO\tTESTO\tU.M.\tPREZZO", "A1.001\tScavo\tm3\t1"});
  try {
    test::Traccia(Leggi, f);
    FAIL() << "a header without \"CODICE\" was read";
  } catch (const TarivoxError& e) {
    EXPECT_NE(std::string(e.what()).find("\"CODICE\" e \"U.M.\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tarivox
