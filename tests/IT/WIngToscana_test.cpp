#include "IT/WIngToscana.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/traceexport.h"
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
    Righe avvisi;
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
      {"prezzi letti all'italiana",
       {"\"01.05.004.001\";\"A\";\"m\";12.50;;;;;;;;;;", "\"01.05.004.002\";\"B\";\"m\";1.250;;;;;;;;;;",
        "\"01.05.004.003\";\"C\";\"m\";-2,50;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"A \" UnMisura=\"m\" Prezzo1=12.5",
        "VoceEP 3 Tariffa=\"01.05.004.002\" DesEstesa=\"B \" UnMisura=\"m\" Prezzo1=1250",
        "VoceEP 4 Tariffa=\"01.05.004.003\" DesEstesa=\"C \" UnMisura=\"m\" Prezzo1=-2.5"}},
      {"prezzo che non e' un numero: 0 e un avviso",
       {"\"01.05.004.001\";\"Voce\";\"m\";n.d.;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"Voce \" UnMisura=\"m\""},
       {"Il prezzo \"n.d.\" della voce \"01.05.004.001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
        "(File: %F, Riga: 2, Campo: prezzo 1)"}},
      {"riga di continuazione senza unita' ne' prezzi: unita' e prezzi restano",
       {"\"01.05.004.001\";\"Tubo in acciaio\";\"m\";7,50;;;;;;;;;;", "\"\";\"zincato\";\"\";;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"Tubo in acciaio zincato \" UnMisura=\"m\" Prezzo1=7.5"}},
      {"riga di continuazione con unita' e prezzo: sono quelli della voce",
       {"\"01.05.004.001\";\"Tubo in acciaio\";\"\";;;;;;;;;;;", "\"\";\"zincato\";\"m\";7,50;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"Tubo in acciaio zincato \" UnMisura=\"m\" Prezzo1=7.5"}},
      // A priced line without a code once replaced the prices of the item
      // above it: the item keeps its own, the line is named.
      {"riga senza codice con prezzi propri dopo una voce con prezzo: avviso",
       {"\"01.05.001.001\";\"uno\";\"m\";1,00;", "\"\";\"senza codice con prezzo\";\"kg\";5,00;"},
       {"VoceEP 2 Tariffa=\"01.05.001.001\" DesEstesa=\"uno senza codice con prezzo \" UnMisura=\"m\" Prezzo1=1"},
       {"La riga senza codice dopo la voce \"01.05.001.001\" ha prezzi propri: il testo \xE8 unito a quello della "
        "voce, i prezzi non sono scritti. (File: %F, Riga: 3)"}},
      {"codice con una parte non numerica: voce",
       {"\"01.05.004.00a\";\"Voce\";\"m\";5,00;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.004.00a\" DesEstesa=\"Voce \" UnMisura=\"m\" Prezzo1=5"}},
      {"intestazione di gruppo con un prezzo: avviso",
       {"\"01.05.003.000\";\"Gruppo:\";\"\";4,00;;;;;;;;;;", "\"01.05.003.001\";\"voce\";\"m\";5,00;;;;;;;;;;"},
       {"VoceEP 2 Tariffa=\"01.05.003.001\" DesEstesa=\"Gruppo: voce \" UnMisura=\"m\" Prezzo1=5"},
       {"L'intestazione di gruppo \"01.05.003.000\" ha un prezzo, che non \xE8 scritto: \xE8 il testo iniziale delle "
        "sue voci. (File: %F, Riga: 2)"}},
      // A unit written without quotes is this record's own, also when empty:
      // the unit of the record before once stayed and the prices were lost.
      {"unita' senza virgolette",
       {"\"01.05.001.001\";\"con unita\";\"kg\";1,00;", "\"01.05.001.002\";\"unita non quotata\";;2,00;",
        "\"01.05.001.003\";\"unita senza virgolette\";m2;3,00;"},
       {"VoceEP 2 Tariffa=\"01.05.001.001\" DesEstesa=\"con unita \" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"01.05.001.002\" DesEstesa=\"unita non quotata \" Prezzo1=2",
        "VoceEP 4 Tariffa=\"01.05.001.003\" DesEstesa=\"unita senza virgolette \" UnMisura=\"m2\" Prezzo1=3"},
       {}},
      // A quote inside a quoted text is written doubled: it is one quote.
      {"virgolette raddoppiate nel testo", {"\"01.05.001.001\";\"Tubo da 1/2\"\" zincato; filettato\";\"m\";1,00;"},
       {"VoceEP 2 Tariffa=\"01.05.001.001\" DesEstesa=\"Tubo da 1/2\\\" zincato; filettato \" UnMisura=\"m\" Prezzo1=1"},
       {}},
      // Bytes of another kind of file before a field's end are no code: named,
      // not written; a real item without the trailing empty columns is kept.
      {"primo campo che non e' un codice: avviso",
       {"\"\x80x: \xFE\";\"rumore\";\"m\";5,00;;;;;;;;;;", "\"01.05.004.001\";\"Voce\";\"m\";5,00"},
       {"VoceEP 2 Tariffa=\"01.05.004.001\" DesEstesa=\"Voce \" UnMisura=\"m\" Prezzo1=5"},
       {"La riga non inizia con un codice del prezzario e non \xE8 stata scritta: \"\x80x: \xFE\" (File: %F, Riga: 2)."}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string cartella = Cartella(c.righe);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Lettore({1}), cartella, "VoceEP", &avvisi), c.voci);
    Righe attesi;
    for (std::string a : c.avvisi) {
      a.replace(a.find("%F"), 2, cartella + "Bi_01.txt");
      attesi.push_back(a);
    }
    EXPECT_EQ(avvisi, attesi);
  }
}

// The lines before the first record: a heading or a title passes over, a
// record on the first line is read (it was once taken for the heading).
TEST(IngToscana, PrimeRigheDelFile) {
  const std::string voce = "\"01.05.001.001\";\"primo\";\"m\";1,00;;;;;;;;;;";
  const std::string altra = "\"01.05.001.002\";\"secondo\";\"m\";2,00;;;;;;;;;;";
  const Righe attese = {"VoceEP 2 Tariffa=\"01.05.001.001\" DesEstesa=\"primo \" UnMisura=\"m\" Prezzo1=1",
                        "VoceEP 3 Tariffa=\"01.05.001.002\" DesEstesa=\"secondo \" UnMisura=\"m\" Prezzo1=2"};
  const struct {
    const char* nome;
    Righe righe;
  } casi[] = {
      {"intestazione", {kTesta, voce, altra}},
      {"nessuna intestazione", {voce, altra}},
      {"titolo e intestazione", {"PREZZARIO INGEGNERI TOSCANA 2012", kTesta, voce, altra}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string cartella = test::CartellaTemporanea("bi_prime");
    std::ofstream f(cartella + "Bi_01.txt", std::ios::binary);
    for (const std::string& r : c.righe) f << r << "\r\n";
    f.close();
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Lettore({1}), cartella, "VoceEP", &avvisi), attese);
    EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(IngToscana, FineRigheEMarcaBOM) {
  const Righe righe = {kTesta,
                       "\"01.00.000.000\";\"OPERE\";\"\";;;;;;;;;;;",
                       "\"01.05.003.000\";\"Gruppo:\";\"\";;;;;;;;;;;",
                       "\"01.05.003.001\";\"Scavo in terra di-\";\"m3\";5,00;;;;;;;;;;",
                       "\"\";\"verse specie\";\"\";;;;;;;;;;;",
                       "\"01.05.003.002\";\"Scavo in roccia\";\"m3\";7,00;;;;;;;;;;"};
  std::vector<Righe> tracce;
  for (const auto& [inizio, fine] : std::vector<std::pair<std::string, std::string>>{
           {"", "\r\n"}, {"", "\n"}, {"", "\r"}, {"\xEF\xBB\xBF", "\r\n"}}) {
    std::string c = test::CartellaTemporanea("bi_fine");
    std::ofstream f(c + "Bi_01.txt", std::ios::binary);
    f << inizio;
    for (const std::string& r : righe) f << r << fine;
    f.close();
    tracce.push_back(test::Traccia(Lettore({1}), c, "VoceEP"));
  }
  ASSERT_EQ(tracce[0].size(), 3u);
  for (size_t i = 1; i < tracce.size(); ++i) EXPECT_EQ(tracce[i], tracce[0]) << i;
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

// Headings alone are no list: no item is counted, so the run ends with the
// program's "no items" error and nothing is written.
TEST(IngToscana, SoloIntestazioniNessunaVoce) {
  const std::string cartella = Cartella({"\"01.00.000.000\";\"OPERE EDILI\";\"\";;;;;;;;;;;",
                                         "\"01.05.000.000\";\"SCAVI\";\"\";;;;;;;;;;;"});
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  LeggiPrezzarioIngToscana(OpzioniIngToscana{{1}}, cartella, exp, ctx);
  EXPECT_EQ(ctx.VociScritte(), 0);
  // A heading with a price of its own is an item of the list.
  TExportTraccia altro(&proprietario);
  altro.ApriDocumento(0, 0);
  ContestoConversione conPrezzo;
  LeggiPrezzarioIngToscana(OpzioniIngToscana{{1}}, Cartella({"\"01.00.000.000\";\"OPERE EDILI\";\"\";5,00;;;;;;;;;;"}),
                           altro, conPrezzo);
  EXPECT_EQ(conPrezzo.VociScritte(), 1);
}

}  // namespace
}  // namespace tarivox
