#include "IT/WUdine2000.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Lettore(bool lire) {
  return [lire](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
    OpzioniUdine2000 o;
    o.Lire = lire;
    LeggiPrezzarioUdine2000(o, sorgente, exp, ctx);
  };
}

// The fixture walks the list's rules line by line (see data/genera_listini_gruppo1.py).
TEST(Udine2000, PadriEFigliConIlPrezzoInEuro) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "VoceEP 2 Tariffa=\"01.01\" DesRidotta=\"Scavo\" DesEstesa=\"Scavo a sezione\" UnMisura=\"m\\xB3\" Prezzo1=6.46",
      // The parent 01.02.03.04 is not written; its children carry its long
      // text, also past a header line between them.
      "VoceEP 3 Tariffa=\"01.02.03.04.a\" DesRidotta=\"Tubo in ferro d. 20\" DesEstesa=\"Tubo in ferro diametro 20 mm\" "
      "UnMisura=\"m\" Prezzo1=0.52",
      "VoceEP 4 Tariffa=\"01.02.03.04.b\" DesRidotta=\"Tubo in ferro d. 25\" DesEstesa=\"Tubo in ferro diam. 25\" "
      "UnMisura=\"m\" Prezzo1=1234.56",
      // A parent followed by an unrelated code is written with its own texts.
      "VoceEP 5 Tariffa=\"02.01.01.01\" DesRidotta=\"Solo\" DesEstesa=\"Padre senza figli\" UnMisura=\"cad\" "
      "Prezzo1=2.58",
      // A long text shorter than the short one is replaced; an empty price is 0.
      "VoceEP 6 Tariffa=\"02.02\" DesRidotta=\"Breve lungo\" DesEstesa=\"Breve lungo\" UnMisura=\"cad\"",
      // A parent on the last line is written.
      "VoceEP 7 Tariffa=\"03.01.01.01\" DesRidotta=\"Ultimo\" DesEstesa=\"Padre sull'ultima riga\" UnMisura=\"cad\" "
      "Prezzo1=9.99",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di UDINE\"",
  };
  EXPECT_EQ(test::Traccia(Lettore(false), test::Dato("udine.txt")), attese);
}

TEST(Udine2000, ConLeLireIlPrezzoDellaColonnaLire) {
  Righe voci = test::Traccia(Lettore(true), test::Dato("udine.txt"), "VoceEP");
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_NE(voci[0].find("Prezzo1=12500"), std::string::npos) << voci[0];
  EXPECT_NE(voci[1].find("Prezzo1=1000"), std::string::npos) << voci[1];
  // An empty lire price is 0, whatever the euro column holds.
  EXPECT_EQ(voci[5].find("Prezzo1"), std::string::npos) << voci[5];
}

TEST(Udine2000, UltimoFiglioEVoceDopoIFigli) {
  Righe voci = test::Traccia(Lettore(false),
                             test::FileTemporaneo("u.txt", {"01.02.03.04\tTubo\tTubo\tm\t\t",
                                                            "01.02.03.04.a\tA\tA\tm\t\t1",
                                                            "05\tDopo\tDopo\tm\t\t2"}),
                             "VoceEP");
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"01.02.03.04.a\" DesRidotta=\"Tubo A\" DesEstesa=\"Tubo A\" UnMisura=\"m\" "
                         "Prezzo1=1",
                         "VoceEP 3 Tariffa=\"05\" DesRidotta=\"Dopo\" DesEstesa=\"Dopo\" UnMisura=\"m\" Prezzo1=2"}));
}

// A child continues its parent's code at a piece boundary: "01.02.03.10"
// is a parent of its own after "01.02.03.1", not its child, and the parent
// without children is written.
TEST(Udine2000, FigliSoloAlConfineDiUnaParte) {
  Righe voci = test::Traccia(Lettore(false),
                             test::FileTemporaneo("u.txt", {"01.02.03.1	Tubo	Tubo	m		1",
                                                            "01.02.03.10	Guaina	Guaina	m		2",
                                                            "01.02.03.10.a	A	A	m		3",
                                                            "01.02.03.10a	B	B	m		4"}),
                             "VoceEP");
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"01.02.03.1\" DesRidotta=\"Tubo\" DesEstesa=\"Tubo\" UnMisura=\"m\" "
                         "Prezzo1=1",
                         "VoceEP 3 Tariffa=\"01.02.03.10.a\" DesRidotta=\"Guaina A\" DesEstesa=\"Guaina A\" "
                         "UnMisura=\"m\" Prezzo1=3",
                         "VoceEP 4 Tariffa=\"01.02.03.10a\" DesRidotta=\"B\" DesEstesa=\"B\" UnMisura=\"m\" "
                         "Prezzo1=4"}));
}

TEST(Udine2000, RigaCortaEPrezzoNonNumericoSonoErrori) {
  struct Caso {
    Righe sorgente;
    const char* messaggio;
  } casi[] = {
      {{"01\tA\tA\tm\t1"},
       "La riga dell'articolo \"01\" non ha tutti i campi (codice, descrizioni, unit\xE0, prezzi in lire e in euro)."},
      {{"01\tA\tA\tm\t\t1,2x"}, "Il prezzo \"1,2x\" non \xE8 un numero valido."},
  };
  for (const Caso& c : casi) {
    try {
      test::Traccia(Lettore(false), test::FileTemporaneo("u.txt", c.sorgente));
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
    }
  }
}

}  // namespace
}  // namespace tarivox
