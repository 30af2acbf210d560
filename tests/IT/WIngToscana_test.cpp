#include "IT/WIngToscana.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Lettore(std::vector<int> prezzi) {
  return [prezzi](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioIngToscana(OpzioniIngToscana{prezzi}, sorgente, exp, ctx);
  };
}

const char* const kTesta = "CODICE;TESTO;UM;P1;P2;P3;P4;P5;P6;P7;P8;P9;P10;P11";

// A folder with one file "Bi_01.txt" of these lines after the header.
std::string Cartella(const Righe& righe) {
  std::string c = test::CartellaTemporanea("bi");
  std::ofstream f(c + "Bi_01.txt", std::ios::binary);
  f << kTesta << "\r\n";
  for (const std::string& r : righe) f << r << "\r\n";
  return c;
}

// The fixture walks the bulletin's rules (see data/genera_listini_gruppo1.py).
TEST(IngToscana, LeggeLivelliGruppiEVociConIPrezziScelti) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A heading adds its level and is also written as an item.
      "SuperCapitolo 1 Codice=\"01.00.000.000\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "VoceEP 2 Tariffa=\"01.00.000.000\" DesEstesa=\"OPERE EDILI \" IDSpCap=1",
      "Capitolo 1 Codice=\"01.05.000.000\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\"",
      "VoceEP 3 Tariffa=\"01.05.000.000\" DesEstesa=\"SCAVI \" IDSpCap=1 IDCap=1",
      // The group heading is not written; its text, joined over two lines at
      // the "-", goes in front of its items. Boxes 7, 2 and 9 ticked: prices
      // from columns 2, 7 and 9.
      "VoceEP 4 Tariffa=\"01.05.003.001\" DesEstesa=\"Scavo a sezione obbligata: in terra \" UnMisura=\"m\\xB3\" "
      "Prezzo1=2 Prezzo2=7 Prezzo3=9 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"01.05.003.002\" DesEstesa=\"Scavo a sezione obbligata: in roccia \" UnMisura=\"m\\xB3\" "
      "Prezzo1=2 Prezzo2=7 Prezzo3=9 IDSpCap=1 IDCap=1",
      // Unit and prices of an item are those of its last line.
      "VoceEP 6 Tariffa=\"01.05.004.001\" DesEstesa=\"Trasporto a discarica \" UnMisura=\"m\\xB3\" Prezzo1=3 "
      "Prezzo2=3 Prezzo3=3 IDSpCap=1 IDCap=1",
      // The second file ("bi_02.TXT"): the levels go on; the percentage
      // takes the first chosen price (column 2, empty here).
      "VoceEP 7 Tariffa=\"01.06.001.001\" DesEstesa=\"Oneri  (Percentuale 0%)\" IDSpCap=1 IDCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Bollettino Ingegneri della TOSCANA\"",
  };
  EXPECT_EQ(test::Traccia(Lettore({7, 2, 9}), test::Dato("ingtoscana")), attese);
}

TEST(IngToscana, PrezziEPercentuali) {
  // Column 1 first: thousands point and decimal comma; the percentage of the
  // last item of a file is built from 2.5.
  Righe voci = test::Traccia(Lettore({1}), test::Dato("ingtoscana"), "VoceEP");
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_NE(voci[3].find("Prezzo1=1234.5 "), std::string::npos) << voci[3];
  EXPECT_NE(voci[4].find("Prezzo1=12.5 "), std::string::npos) << voci[4];
  EXPECT_EQ(voci[5], "VoceEP 7 Tariffa=\"01.06.001.001\" DesEstesa=\"Oneri  (Percentuale 2.5%)\" IDSpCap=1 IDCap=1");
  // No price chosen: every price 0.
  for (const std::string& v : test::Traccia(Lettore({}), test::Dato("ingtoscana"), "VoceEP"))
    EXPECT_EQ(v.find("Prezzo"), std::string::npos) << v;
}

TEST(IngToscana, CasiDelleRighe) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
  } casi[] = {
      {"gruppo in fondo al file: nulla", {"\"01.05.003.000\";\"Gruppo:\";\"\";;;;;;;;;;;"}, {}},
      {"riga vuota in mezzo: saltata, i prezzi restano",
       {"\"01.05.004.001\";\"Voce\";\"m\";5,00;;;;;;;;;;", ""},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"Voce \" UnMisura=\"m\" Prezzo1=5"}},
      {"codice con parte 3 000 e parte 4 no: voce del capitolo",
       {"\"01.00.000.000\";\"OPERE\";\"\";;;;;;;;;;;", "\"01.05.000.000\";\"SCAVI\";\"\";;;;;;;;;;;",
        "\"01.05.000.001\";\"Scavo di sbancamento\";\"m3\";5,00;;;;;;;;;;",
        "\"01.05.000.002\";\"Scavo a mano\";\"m3\";7,00;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.00.000.000\" DesEstesa=\"OPERE \" IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.05.000.000\" DesEstesa=\"SCAVI \" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"01.05.000.001\" DesEstesa=\"Scavo di sbancamento \" UnMisura=\"m3\" Prezzo1=5 IDSpCap=1 "
        "IDCap=1",
        "VoceEP 5 Tariffa=\"01.05.000.002\" DesEstesa=\"Scavo a mano \" UnMisura=\"m3\" Prezzo1=7 IDSpCap=1 IDCap=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(test::Traccia(Lettore({1}), Cartella(c.righe), "VoceEP"), c.voci);
  }
}

TEST(IngToscana, ErroriConIlMessaggioDelProgramma) {
  struct Caso {
    const char* nome;
    std::string cartella;
    std::vector<int> prezzi;
    const char* messaggio;
  } casi[] = {
      {"cartella senza Bi_*.txt", test::CartellaTemporanea("nessuno"), {1},
       "Non sono presenti tutti i files necesari alla conversione"},
      {"sei prezzi", test::Dato("ingtoscana"), {1, 2, 3, 4, 5, 6}, "Sono stati gi\xE0 indicati 5 prezzi"},
      {"prezzo non numerico", Cartella({"\"01.05.004.001\";\"Voce\";\"m\";5,0x;;;;;;;;;;"}), {1},
       "Il prezzo \"5,0x\" non \xE8 un numero valido."},
      {"parte di codice non numerica", Cartella({"\"01.05.004.00a\";\"Voce\";\"m\";5,00;;;;;;;;;;"}), {1},
       "La parte di codice \"00a\" non \xE8 un numero."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    try {
      test::Traccia(Lettore(c.prezzi), c.cartella);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
    }
  }
}

}  // namespace
}  // namespace tarivox
