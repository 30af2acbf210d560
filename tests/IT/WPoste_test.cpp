// The postal company's list in its three layouts
// (data/genera_poste.py lists the rule each line exercises).
#include "IT/WPoste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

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

const std::string kIntestazione = "CODICE\tDESCRIZIONE\tU.M.\tPREZZO";

// Prices by the Italian routine; a price that is no number is 0 and a
// warning names the item, the text and the line (the run once ended on
// it); an empty price is 0. Rows that hold a price are items; a title
// before the columns' heading passes over.
TEST(Poste, PrezziERigheFuoriForma) {
  const struct {
    const char* nome;
    Righe righe;
    Righe voci;
    std::string avviso;  // the start of the one warning, then "|" and its place
  } casi[] = {
      {"vuoto", {kIntestazione, "A1.001\tScavo\tm3\t  "}, {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\""}, ""},
      {"12.50", {kIntestazione, "A1.001\tScavo\tm3\t12.50"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=12.5"}, ""},
      {"1.250", {kIntestazione, "A1.001\tScavo\tm3\t1.250"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=1250"}, ""},
      {"-2,50", {kIntestazione, "A1.001\tScavo\tm3\t-2,50"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=-2.5"}, ""},
      {"numero seguito da un testo", {kIntestazione, "A1.001\tScavo\tm3\t12,50 al m3"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\""},
       "Il prezzo \"12,50 al m3\" della voce \"A1.001\" non \xE8 un numero|Riga: 2)"},
      {"due virgole, dopo una riga che segue il testo",
       {kIntestazione, "A1.001\tScavo\tm3\t1", "\tcon mezzi\t\t", "A1.002\tRinterro\tm3\t1,2,3"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo con mezzi\" UnMisura=\"m3\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"A1.002\" DesEstesa=\"Rinterro\" UnMisura=\"m3\""},
       "Il prezzo \"1,2,3\" della voce \"A1.002\" non \xE8 un numero|Riga: 4)"},
      {"percentuale", {kIntestazione, "A1.001\tOneri\t%\tvedi"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Oneri (vedi %)\""},
       "Il prezzo \"vedi\" della voce \"A1.001\" non \xE8 un numero|Riga: 2)"},
      {"colonna COSTO", {"CODICE\tDESCRIZIONE\tU.M.\tCOSTO\tPREZZO", "B1.001\tNolo\tora\t99\tn.d."},
       {"VoceEP 2 Tariffa=\"B1.001\" DesEstesa=\"Nolo\" UnMisura=\"ora\""},
       "Il prezzo \"n.d.\" della voce \"B1.001\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0.|Riga: 2)"},
      {"titolo prima dell'intestazione", {"ELENCO PREZZI 2004", "", kIntestazione, "A1.001\tScavo\tm3\t1"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"Scavo\" UnMisura=\"m3\" Prezzo1=1"}, ""},
      {"capitolo con un prezzo", {kIntestazione, "A1\tMURATURE\tm2\t5"},
       {"VoceEP 2 Tariffa=\"A1\" DesEstesa=\"MURATURE\" UnMisura=\"m2\" Prezzo1=5"}, ""},
      {"codice senza punto con un prezzo", {kIntestazione, "A1001\tMuratura\tm2\t5"},
       {"VoceEP 2 Tariffa=\"A1001\" DesEstesa=\"Muratura\" UnMisura=\"m2\" Prezzo1=5"}, ""},
      {"codice lungo con un prezzo", {kIntestazione, "A1.001.0001\tMuratura\tm2\t5"},
       {"VoceEP 2 Tariffa=\"A1.001.0001\" DesEstesa=\"Muratura\" UnMisura=\"m2\" Prezzo1=5"}, ""},
      // TABs inside a quoted cell over several lines are the cell's, not
      // field ends: the item once lost its code and first line.
      {"cella tra virgolette con TAB su piu righe", {kIntestazione, "A1.017\t\"Testo su\t\t", "tre righe", "e cinque\"\tm\t9,00"},
       {"VoceEP 2 Tariffa=\"A1.017\" DesEstesa=\"Testo su\\r\\ntre righe e cinque\" UnMisura=\"m\" Prezzo1=9"}, ""},
      {"cella tra virgolette su una riga", {kIntestazione, "A1.009\t\"Tubo da 1/2\"\" zincato; filettato\"\tm\t1"},
       {"VoceEP 2 Tariffa=\"A1.009\" DesEstesa=\"Tubo da 1/2\\\" zincato; filettato\" UnMisura=\"m\" Prezzo1=1"}, ""},
      {"segno di pollice senza virgolette", {kIntestazione, "A1.010\tTubo da 1/2\"\tm\t1"},
       {"VoceEP 2 Tariffa=\"A1.010\" DesEstesa=\"Tubo da 1/2\\\"\" UnMisura=\"m\" Prezzo1=1"}, ""},
      {"TAB nella riga che chiude la cella", {kIntestazione, "A1.018\t\"Testo su", "due\trighe\"\tm\t4,00"},
       {"VoceEP 2 Tariffa=\"A1.018\" DesEstesa=\"Testo su due\\trighe\" UnMisura=\"m\" Prezzo1=4"}, ""},
      // A row without a code but with a price of its own once gave its text
      // to the item above and lost the price; only the first of several
      // text rows joined; a code with a text alone, heading no item, was lost.
      {"riga senza codice con un prezzo: voce a se'", {kIntestazione, "A1.001\tbase\tm\t1,00", "\tsenza codice\tm\t2,00"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"base\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 DesEstesa=\"senza codice\" UnMisura=\"m\" Prezzo1=2"}, ""},
      {"riga senza codice con un prezzo, colonna COSTO",
       {"CODICE\tDESCRIZIONE\tU.M.\tCOSTO\tPREZZO", "B1.003\tsolo codice\t\t\t", "\tsenza codice\tora\t\t7,00"},
       {"VoceEP 2 Tariffa=\"B1.003\" DesEstesa=\"solo codice\"",
        "VoceEP 3 DesEstesa=\"senza codice\" UnMisura=\"ora\" Prezzo1=7"}, ""},
      {"piu' righe che seguono il testo",
       {kIntestazione, "A1.001\triga uno\tm\t1,00", "\triga due\t\t", "\triga tre\t\t", "\t150\t\t",
        "\triga cinque\t\t", "A1.002\tdopo\tm\t2"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"riga uno riga due riga tre 150 riga cinque\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"A1.002\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=2"}, ""},
      {"codice e testo senza unita' ne' prezzo",
       {kIntestazione, "A\tOPERE EDILI\t\t", "A1\tMURATURE\t\t", "A1.001\tbase\tm\t1,00",
        "A1.004\tsolo codice\t\t", "A1.005\tdopo\tm\t5,00"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"base\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"A1.004\" DesEstesa=\"solo codice\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"A1.005\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=5 IDSpCap=1 IDCap=1"}, ""},
      {"codice e testo senza unita' ne' prezzo in fondo al file", {kIntestazione, "A1.001\tbase\tm\t1,00", "A1.004\tsolo codice\t\t"},
       {"VoceEP 2 Tariffa=\"A1.001\" DesEstesa=\"base\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"A1.004\" DesEstesa=\"solo codice\""}, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("poste.txt", c.righe), "VoceEP", &avvisi), c.voci);
    if (c.avviso.empty()) {
      EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
      continue;
    }
    ASSERT_EQ(avvisi.size(), 1u);
    const size_t sbarra = c.avviso.find('|');
    EXPECT_EQ(avvisi[0].rfind(c.avviso.substr(0, sbarra), 0), 0u) << avvisi[0];
    EXPECT_NE(avvisi[0].find(c.avviso.substr(sbarra + 1)), std::string::npos) << avvisi[0];
  }
  // The cell over two lines takes its price from the line that closes it.
  Righe avvisi;
  test::Traccia(Leggi, test::Dato("poste_prezzo_errato.txt"), "VoceEP", &avvisi);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"a corpo\" della voce \"A1.002\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 6)"), std::string::npos) << avvisi[0];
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

// CR LF, LF, CR alone, with and without a byte-order mark: the same document.
TEST(Poste, FineRiga) {
  const Righe righe = {kIntestazione, "A\tOPERE EDILI", "A1\tMURATURE", "A1.001\tScavo\tm3\t1",
                       "\tcon mezzi\t\t", "A1.002\tRinterro\tm3\t2"};
  const Righe base = test::Traccia(Leggi, test::FileTemporaneo("poste.txt", righe));
  for (const char* fine : {"\r\n", "\n", "\r"})
    for (const char* bom : {"", "\xEF\xBB\xBF"}) {
      std::string testo = bom;
      for (const std::string& r : righe) testo += r + fine;
      const std::string file = test::CartellaTemporanea("poste") + "p.txt";
      std::ofstream(file, std::ios::binary) << testo;
      EXPECT_EQ(test::Traccia(Leggi, file), base) << *bom << int(fine[1] ? 0 : fine[0]);
    }
  EXPECT_EQ(std::count_if(base.begin(), base.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }), 2);
}

}  // namespace
}  // namespace tarivox
