#include "IT/WUdine2000.h"

#include <gtest/gtest.h>

#include <fstream>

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
      // A long text shorter than the short one stays when it holds words of
      // its own (it was once replaced, and its words lost); an empty price
      // is 0.
      "VoceEP 6 Tariffa=\"02.02\" DesRidotta=\"Breve lungo\" DesEstesa=\"Corta\" UnMisura=\"cad\"",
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
                         // The parent has a price of its own: written before its child.
                         "VoceEP 3 Tariffa=\"01.02.03.10\" DesRidotta=\"Guaina\" DesEstesa=\"Guaina\" "
                         "UnMisura=\"m\" Prezzo1=2",
                         "VoceEP 4 Tariffa=\"01.02.03.10.a\" DesRidotta=\"Guaina A\" DesEstesa=\"Guaina A\" "
                         "UnMisura=\"m\" Prezzo1=3",
                         "VoceEP 5 Tariffa=\"01.02.03.10a\" DesRidotta=\"B\" DesEstesa=\"B\" UnMisura=\"m\" "
                         "Prezzo1=4"}));
}

// Prices read by the one Italian routine; a line short of fields is still
// its article; a price that is no number is 0 and named; a title line passes;
// a parent with a price of its own is written before its children. `%F` in a
// warning stands for the file's path.
TEST(Udine2000, PrezziRigheCorteEAvvisi) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe voci;
    Righe avvisi;
    bool lire = false;
  } casi[] = {
      {"punto decimale", {"01\tA\tA\tm\t\t12.50"}, {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\" Prezzo1=12.5"}, {}},
      {"migliaia", {"01\tA\tA\tm\t\t1.250"}, {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\" Prezzo1=1250"}, {}},
      {"segno", {"01\tA\tA\tm\t\t-2,50"}, {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\" Prezzo1=-2.5"}, {}},
      {"n.d.", {"01\tA\tA\tm\t\tn.d."}, {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\""},
       {"Il prezzo \"n.d.\" della voce \"01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: %F, Riga: 1, "
        "Campo: euro)"}},
      // A price only in the other currency's column is 0, and named (it was
      // once a silent 0).
      {"riga corta, prezzo solo in lire", {"01\tA\tA\tm\t1"},
       {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\""},
       {"Il prezzo in euro della voce \"01\" \xE8 vuoto, ma la riga ha il prezzo \"1\" in lire: la voce \xE8 scritta "
        "con prezzo 0. (File: %F, Riga: 1, Campo: euro)"}},
      {"prezzo solo in euro, scelte le lire", {"01\tA\tA\tm\t\t2,00"},
       {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\""},
       {"Il prezzo in lire della voce \"01\" \xE8 vuoto, ma la riga ha il prezzo \"2,00\" in euro: la voce \xE8 "
        "scritta con prezzo 0. (File: %F, Riga: 1, Campo: lire)"},
       true},
      {"testo esteso che e' parte del breve", {"01\tScavo a mano\tScavo\tm\t\t1"},
       {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"Scavo a mano\" DesEstesa=\"Scavo a mano\" UnMisura=\"m\" Prezzo1=1"}, {}},
      {"testo esteso vuoto", {"01\tScavo a mano\t\tm\t\t1"},
       {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"Scavo a mano\" DesEstesa=\"Scavo a mano\" UnMisura=\"m\" Prezzo1=1"}, {}},
      {"nessun prezzo", {"01\tA\tA\tm\t\t"}, {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\""}, {}},
      {"titolo prima delle voci", {"PREZZARIO OPERE EDILI 2000", "01\tA\tA\tm\t\t3"},
       {"VoceEP 2 Tariffa=\"01\" DesRidotta=\"A\" DesEstesa=\"A\" UnMisura=\"m\" Prezzo1=3"}, {}},
      {"padre con prezzo e figli", {"01.02.03.04\tMuro\tMuro\tm2\t\t5,00", "01.02.03.04.a\tsottile\tsottile\tm2\t\t6,00"},
       {"VoceEP 2 Tariffa=\"01.02.03.04\" DesRidotta=\"Muro\" DesEstesa=\"Muro\" UnMisura=\"m2\" Prezzo1=5",
        "VoceEP 3 Tariffa=\"01.02.03.04.a\" DesRidotta=\"Muro sottile\" DesEstesa=\"Muro sottile\" UnMisura=\"m2\" "
        "Prezzo1=6"},
       {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("u.txt", c.sorgente);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Lettore(c.lire), file, "VoceEP", &avvisi), c.voci);
    EXPECT_EQ(avvisi, test::ConIlFile(c.avvisi, file));
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(Udine2000, FineRigheEMarcaBOM) {
  const Righe righe = {"CODICE\tBREVE\tESTESA\tUM\tLIRE\tEURO", "01.02.03.04\tMuro\tMuro\tm2\t\t",
                       "01.02.03.04.a\tsottile\tsottile\tm2\t10.000\t5,16", "02\tScavo\tScavo\tm3\t2.000\t1,03"};
  auto scrivi = [&](const std::string& nome, const std::string& inizio, const std::string& fine) {
    std::string testo = inizio;
    for (const std::string& r : righe) testo += r + fine;
    std::string path = test::CartellaTemporanea("udine_fine") + "/" + nome;
    std::ofstream(path, std::ios::binary) << testo;
    return path;
  };
  Righe attese = test::Traccia(Lettore(false), scrivi("crlf.txt", "", "\r\n"), "VoceEP");
  ASSERT_EQ(attese.size(), 2u);
  EXPECT_EQ(test::Traccia(Lettore(false), scrivi("lf.txt", "", "\n"), "VoceEP"), attese);
  EXPECT_EQ(test::Traccia(Lettore(false), scrivi("cr.txt", "", "\r"), "VoceEP"), attese);
  EXPECT_EQ(test::Traccia(Lettore(false), scrivi("bom.txt", "\xEF\xBB\xBF", "\r\n"), "VoceEP"), attese);
}

}  // namespace
}  // namespace tarivox
