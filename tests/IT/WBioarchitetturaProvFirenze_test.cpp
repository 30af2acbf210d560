#include "IT/WBioarchitetturaProvFirenze.h"

#include <gtest/gtest.h>

#include <fstream>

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
      // A line one field short and one with a trailing TAB are items with
      // what they have.
      "VoceEP 5 Tariffa=\"01.A.1.04\" DesEstesa=\"Quattro campi - a\" UnMisura=\"m\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"01.A.1.05\" DesEstesa=\"Sei campi - a\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "SuperCapitolo 2 Codice=\"02\" DesSintetica=\"OPERE VARIE\" DesEstesa=\"\"",
      "VoceEP 7 Tariffa=\"02.01\" DesEstesa=\"Opera - senza capitolo\" UnMisura=\"cad\" Prezzo1=3 IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Opere Edili Bioarchitettura Firenze\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("firenze.txt")), attese);
}

// Prices read the Italian way, one that is no number 0 and named; lines one
// field off the common shape are items; what cannot be placed is named.
// `%F` in a warning stands for the file's path.
TEST(BioArchitetturaProvFirenze, PrezziERigheFuoriForma) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
    Righe avvisi;
  } casi[] = {
      {"prezzi all'italiana",
       {"01.01\tA\ta\tm\t12.50", "01.02\tB\tb\tm\t1.250", "01.03\tC\tc\tm\t-2,50"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"A - a\" UnMisura=\"m\" Prezzo1=12.5",
        "VoceEP 3 Tariffa=\"01.02\" DesEstesa=\"B - b\" UnMisura=\"m\" Prezzo1=1250",
        "VoceEP 4 Tariffa=\"01.03\" DesEstesa=\"C - c\" UnMisura=\"m\" Prezzo1=-2.5"},
       {}},
      {"descrizione su piu' righe senza codice, unita' e prezzo sull'ultima",
       {"01.A.1.30\tcinque righe\triga uno\t\t", "\t\triga due\t\t", "\t\triga tre\t\t", "\t\triga quattro\tm\t1,00",
        "01.A.1.31\tdopo\ta\tm\t2,00"},
       {"VoceEP 2 Tariffa=\"01.A.1.30\" DesEstesa=\"cinque righe - riga uno riga due riga tre riga quattro\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.A.1.31\" DesEstesa=\"dopo - a\" UnMisura=\"m\" Prezzo1=2"},
       {}},
      // Code-less text lines after a complete item go on with its text (they
      // were once dropped); a code-less line with a price of its own is not
      // taken into it. ("m" in the second text's column is text.)
      {"testo dopo una voce completa",
       {"01.A.1.51\tprima\tseconda\tm\t1,00", "\t\tcontinua seconda\t\t", "\t\tm\t\t",
        "01.A.1.52\tdopo\ta\tm\t2,00", "\tAltro\tb\tm\t3,00"},
       {"VoceEP 2 Tariffa=\"01.A.1.51\" DesEstesa=\"prima - seconda continua seconda m\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.A.1.52\" DesEstesa=\"dopo - a\" UnMisura=\"m\" Prezzo1=2"},
       {"La riga \"Altro\" ha il prezzo \"3,00\" ma nessun codice: non \xE8 scritta. (File: %F, Riga: 5)"}},
      {"primo testo vuoto: il secondo senza separatore", {"01.A.1.41\t\tsolo seconda\tm\t6,00"},
       {"VoceEP 2 Tariffa=\"01.A.1.41\" DesEstesa=\"solo seconda\" UnMisura=\"m\" Prezzo1=6"}, {}},
      {"n.d.", {"01.01\tScavo\ta\tm\tn.d."}, {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Scavo - a\" UnMisura=\"m\""},
       {"Il prezzo \"n.d.\" della voce \"01.01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: %F, "
        "Riga: 1)"}},
      {"un campo in meno, con il prezzo", {"01.01\tScavo\tm\t5,00"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=5"}, {}},
      {"un campo in piu' pieno", {"01.01\tScavo\ta\tm\t5,00\tnota"},
       {"VoceEP 2 Tariffa=\"01.01\" DesEstesa=\"Scavo - a\" UnMisura=\"m\" Prezzo1=5"},
       {"La riga della voce \"01.01\" ha 6 campi invece di cinque: i campi dopo il quinto non sono scritti. (File: "
        "%F, Riga: 1)"}},
      {"prezzo senza codice", {"\tScavo\ta\tm\t5,00"}, {},
       {"La riga \"Scavo\" ha il prezzo \"5,00\" ma nessun codice: non \xE8 scritta. (File: %F, Riga: 1)"}},
      {"intestazione di quarto livello", {"01.A.1.1\tQuarto livello\t\t\t"}, {},
       {"L'intestazione \"01.A.1.1\" \xE8 pi\xF9 profonda del terzo livello: non \xE8 scritta. (File: %F, Riga: 1)"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("firenze.txt", c.righe);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, file, "VoceEP", &avvisi), c.voci);
    EXPECT_EQ(avvisi, test::ConIlFile(c.avvisi, file));
  }
}

// A heading with a unit and a price of its own whose next code lies under
// it is its level and an item: its items sit under it, not under the level
// before (once they did). A priced code at a heading's depth with nothing
// under it stays an item alone.
TEST(BioArchitetturaProvFirenze, IntestazioneConPrezzo) {
  const Righe righe = {"01\tSCAVI\t\t\t", "01.A\tScavi a mano\t\t\t", "01.A.1\tIn terreno\t\t\t",
                       "01.A.2\tIn terreno con prezzo\t\tm\t9,00", "01.A.2.70\tfiglio\t\tm\t1,00",
                       "01.B\tsolo voce\t\tm\t2,00"};
  const Righe attese = {
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"SCAVI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"01.A\" DesSintetica=\"Scavi a mano\" DesEstesa=\"\"",
      "SubCapitolo 1 Codice=\"01.A.1\" DesSintetica=\"In terreno\" DesEstesa=\"\"",
      "SubCapitolo 2 Codice=\"01.A.2\" DesSintetica=\"In terreno con prezzo\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"01.A.2\" DesEstesa=\"In terreno con prezzo\" UnMisura=\"m\" Prezzo1=9 IDSpCap=1 IDCap=1 "
      "IDSbCap=2",
      "VoceEP 3 Tariffa=\"01.A.2.70\" DesEstesa=\"figlio\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 4 Tariffa=\"01.B\" DesEstesa=\"solo voce\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=2",
  };
  Righe traccia;
  for (const std::string& r : test::Traccia(Leggi, test::FileTemporaneo("firenze.txt", righe)))
    if (r.rfind("VoceEP", 0) == 0 || r.find("Capitolo ") != std::string::npos) traccia.push_back(r);
  EXPECT_EQ(traccia, attese);
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(BioArchitetturaProvFirenze, FineRigheEMarcaBOM) {
  const Righe righe = {"01\tSCAVI\t\t\t", "01.01\tScavo\ta\tm\t1,00", "", "01.02\tRinterro\tb\tm\t2,00"};
  std::vector<Righe> tracce;
  for (const auto& [inizio, fine] : std::vector<std::pair<std::string, std::string>>{
           {"", "\r\n"}, {"", "\n"}, {"", "\r"}, {"\xEF\xBB\xBF", "\r\n"}}) {
    std::string path = test::CartellaTemporanea("firenze_fine") + "/f.txt";
    std::ofstream f(path, std::ios::binary);
    f << inizio;
    for (const std::string& r : righe) f << r << fine;
    f.close();
    tracce.push_back(test::Traccia(Leggi, path, "VoceEP"));
  }
  ASSERT_EQ(tracce[0].size(), 2u);
  for (size_t i = 1; i < tracce.size(); ++i) EXPECT_EQ(tracce[i], tracce[0]) << i;
}

}  // namespace
}  // namespace tarivox
