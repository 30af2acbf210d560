#include "IT/WIngToscanaXLS.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Con(std::vector<std::string> province) {
  return [province](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioIngToscanaXLS(OpzioniIngToscanaXLS{province}, sorgente, exp, ctx);
  };
}

// The header row of the active sheet, up to its first blank cell.
TEST(IngToscanaXLS, ProvinceDellIntestazione) {
  const auto province = ProvinceIngToscanaXLS(test::Dato("toscana.xls"));
  const std::vector<std::pair<std::string, int>> attese = {{"FIRENZE", 4}, {"Pisa", 5},  {"SIENA", 6},
                                                           {"AREZZO", 7},  {"LUCCA", 8}, {"LIVORNO", 9}};
  EXPECT_EQ(province, attese);
}

// data/genera_listini_xls.py lists the rule each row exercises.
TEST(IngToscanaXLS, LivelliGruppiEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"1.00.000.000\" DesSintetica=\"SCAVI E DEMOLIZIONI - S\" "
      "DesEstesa=\"SCAVI E DEMOLIZIONI - Scavo a sezione\"",
      "Capitolo 1 Codice=\"1.01.000.000\" DesSintetica=\"SCAVI G\" DesEstesa=\"SCAVI Generali\"",
      "SubCapitolo 1 Codice=\"1.01.001.000\" DesSintetica=\"SCAVI A MANO \" DesEstesa=\"SCAVI A MANO eseguiti\"",
      // Prices in the order chosen: FIRENZE, then PISA (case ignored), then SIENA (empty: 0).
      "VoceEP 2 Tariffa=\"1.01.001.001\" DesEstesa=\"Scavo in terra\" UnMisura=\"m\\xB3\" Prezzo1=10 Prezzo2=11 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"1.01.002.001\" DesEstesa=\"Scavi a macchina: fino a 2 m\" UnMisura=\"m\\xB3\" Prezzo1=5 "
      "Prezzo2=6 Prezzo3=7 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"1.01.002.002\" DesEstesa=\"Scavi a macchina: Maggiorazione ( Percentuale 4 % )\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "SubCapitolo 2 Codice=\"1.01.003.000\" DesSintetica=\"REINTERRI\" DesEstesa=\"REINTERRI\"",
      "VoceEP 5 Tariffa=\"1.01.003.001\" DesEstesa=\"Reinterro\" UnMisura=\"m\\xB3\" Prezzo1=3.5 IDSpCap=1 IDCap=1 "
      "IDSbCap=2",
      // After 100 empty rows, and after 101: the sheet is read to its last
      // used row.
      "VoceEP 6 Tariffa=\"1.01.003.002\" DesEstesa=\"Dopo il vuoto\" UnMisura=\"m\" Prezzo1=1 Prezzo2=2 Prezzo3=3 "
      "IDSpCap=1 IDCap=1 IDSbCap=2",
      "VoceEP 7 Tariffa=\"1.01.003.003\" DesEstesa=\"In fondo al foglio\" UnMisura=\"m\" Prezzo1=1 Prezzo2=2 "
      "Prezzo3=3 IDSpCap=1 IDCap=1 IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Bollettino Ingegneri della TOSCANA\"",
  };
  EXPECT_EQ(test::Traccia(Con({"FIRENZE", "pisa", "Siena"}), test::Dato("toscana.xls")), attese);
}

// Moving PISA up makes it price 1.
TEST(IngToscanaXLS, LOrdineDaIPrezzi) {
  Righe voci = test::Traccia(Con({"PISA", "FIRENZE"}), test::Dato("toscana.xls"), "VoceEP");
  ASSERT_FALSE(voci.empty());
  EXPECT_NE(voci[0].find("Prezzo1=11 Prezzo2=10 IDSpCap"), std::string::npos) << voci[0];
}

// A province given twice is one province: one price, and it does not count
// twice towards the five.
TEST(IngToscanaXLS, ProvinciaRipetutaUnaVolta) {
  Righe voci = test::Traccia(Con({"PISA", "pisa ", "FIRENZE", "PISA"}), test::Dato("toscana.xls"), "VoceEP");
  ASSERT_FALSE(voci.empty());
  EXPECT_NE(voci[0].find("Prezzo1=11 Prezzo2=10 IDSpCap"), std::string::npos) << voci[0];
  voci = test::Traccia(Con({"FIRENZE", "PISA", "SIENA", "AREZZO", "FIRENZE", "LUCCA"}), test::Dato("toscana.xls"),
                       "VoceEP");
  ASSERT_FALSE(voci.empty());
  EXPECT_NE(voci[0].find("Prezzo1=10 Prezzo2=11 IDSpCap"), std::string::npos) << voci[0];
}

TEST(IngToscanaXLS, SceltaRifiutata) {
  const std::pair<std::vector<std::string>, const char*> casi[] = {
      {{}, "Aggiungere almeno un provincia nella lista \"Province da importare\""},
      {{"FIRENZE", "PISA", "SIENA", "AREZZO", "LUCCA", "LIVORNO"}, "Aggiungere in \"Province da importare\""},
      {{"PRATO"}, "La provincia \"PRATO\" non \xE8 tra le \"Province disponibili\" del foglio."},
  };
  for (const auto& [province, messaggio] : casi) {
    try {
      test::Traccia(Con(province), test::Dato("toscana.xls"));
      ADD_FAILURE() << messaggio << ": no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind(messaggio, 0), 0u) << e.Messaggio();
    }
  }
}

// Prices written as texts are read the Italian way; one that is no number is
// 0 and a warning naming the item, the text and its row and province.
TEST(IngToscanaXLS, PrezziScrittiComeTesto) {
  const std::string file = test::Dato("toscana_prezzi_testo.xls");
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Con({"FIRENZE", "PISA", "SIENA"}), file, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"1.01.001.001\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=10",
                   "VoceEP 3 Tariffa=\"1.01.001.002\" DesEstesa=\"Punto\" UnMisura=\"m\" Prezzo1=12.5 Prezzo2=1250 "
                   "Prezzo3=-2.5",
                   "VoceEP 4 Tariffa=\"1.01.001.003\" DesEstesa=\"Non disponibile\" UnMisura=\"m\""}));
  EXPECT_EQ(avvisi, (Righe{"Il prezzo \"dieci\" della voce \"1.01.001.001\" non \xE8 un numero: la voce \xE8 scritta "
                           "con prezzo 0. (File: " + file + ", Tabella: Bollettino, Riga: 2, Campo: Pisa)",
                           "Il prezzo \"n.d.\" della voce \"1.01.001.003\" non \xE8 un numero: la voce \xE8 scritta "
                           "con prezzo 0. (File: " + file + ", Tabella: Bollettino, Riga: 4, Campo: FIRENZE)"}));
}

// Rows without a code continue the item before them: text in order, the
// unit and prices the item lacks; prices of their own besides the item's
// are named. No item has an empty code.
// A title above the columns' heading: the heading is the first row that
// names provinces, the rows above it pass over (the provinces were once
// looked for in the title row, and the run refused).
TEST(IngToscanaXLS, TitoloSopraLIntestazione) {
  const std::string file = test::Dato("toscana_titolo.xls");
  EXPECT_EQ(ProvinceIngToscanaXLS(file).size(), 6u);
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Con({"FIRENZE", "PISA"}), file, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"1.01.001.001\" DesEstesa=\"Scavo\" UnMisura=\"m\" Prezzo1=10 Prezzo2=11",
                   "VoceEP 3 Tariffa=\"1.01.001.002\" DesEstesa=\"Rinterro\" UnMisura=\"m\" Prezzo1=12.5 Prezzo2=13"}));
  EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
}

// A row with a level's code and a unit and prices of its own is the level
// and an item: the items below it sit under it (they once went under the
// level before).
TEST(IngToscanaXLS, LivelloConPrezzo) {
  Righe traccia;
  for (const std::string& r : test::Traccia(Con({"FIRENZE", "Pisa"}), test::Dato("toscana_gruppo_prezzo.xls")))
    if (r.find("Capitolo ") != std::string::npos || r.find("Tariffa=\"1.02.003") != std::string::npos)
      traccia.push_back(r.substr(0, r.find(" DesSintetica")));
  EXPECT_EQ(traccia, (Righe{
                         "SuperCapitolo 1 Codice=\"1.00.000.000\"",
                         "Capitolo 1 Codice=\"1.02.000.000\"",
                         "SubCapitolo 1 Codice=\"1.02.001.000\"",
                         "SubCapitolo 2 Codice=\"1.02.002.000\"",
                         "SubCapitolo 3 Codice=\"1.02.003.000\"",
                         "VoceEP 6 Tariffa=\"1.02.003.000\" DesEstesa=\"GRUPPO CON PREZZO\" UnMisura=\"m\" Prezzo1=5 "
                         "Prezzo2=6 IDSpCap=1 IDCap=1 IDSbCap=3",
                         "VoceEP 7 Tariffa=\"1.02.003.001\" DesEstesa=\"figlio\" UnMisura=\"m\" Prezzo1=7 Prezzo2=8 "
                         "IDSpCap=1 IDCap=1 IDSbCap=3",
                         "SubCapitolo 4 Codice=\"1.02.004.000\"",
                     }));
}

TEST(IngToscanaXLS, RigheDiContinuazione) {
  const std::string file = test::Dato("toscana_continuazione.xls");
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Con({"FIRENZE", "PISA"}), file, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"1.01.001.001\" DesEstesa=\"Scavo in terra fino alla profondit\\xE0 di 2 m e "
                   "oltre\" UnMisura=\"m\\xB3\" Prezzo1=10 Prezzo2=11 IDSbCap=1",
                   "VoceEP 3 Tariffa=\"1.01.001.002\" DesEstesa=\"Scavo in roccia con mezzi nota con prezzo\" "
                   "UnMisura=\"m\\xB3\" Prezzo1=20 Prezzo2=21 IDSbCap=1",
                   "VoceEP 4 Tariffa=\"1.01.001.003\" DesEstesa=\"Ultimo continua in fondo\" UnMisura=\"m\" "
                   "Prezzo1=1 Prezzo2=2 IDSbCap=1"}));
  EXPECT_EQ(avvisi, (Righe{"La riga senza codice dopo la voce \"1.01.001.002\" ha prezzi propri: il testo \xE8 unito "
                           "a quello della voce, i prezzi non sono scritti. (File: " + file +
                           ", Tabella: Bollettino, Riga: 8)"}));
}

}  // namespace
}  // namespace tarivox
