// The Italian price lists read from workbooks and web pages through the
// driver, on the reader tests' fixtures: each procedure once end to end, and
// a source of the wrong shape that ends with exit 1, a message and no
// document.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;
using Righe = std::vector<std::string>;

// Runs a procedure into a fresh folder and reads its document back.
Righe Converti(const std::string& caption, const std::string& sorgente, const std::string& nome,
               const std::vector<std::string>& opzioni = {}, pugi::xml_document* doc = nullptr) {
  std::string out = Cartella("xlshtml-" + nome);
  std::vector<std::string> argomenti = {"--caption", caption, "--source", sorgente, "--output-dir", out,
                                        "--output-name", nome};
  argomenti.insert(argomenti.end(), opzioni.begin(), opzioni.end());
  Uscita u = Esegui(argomenti);
  EXPECT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document locale;
  pugi::xml_document& d = doc ? *doc : locale;
  EXPECT_TRUE(d.load_file((out + "/" + nome + ".XQXE").c_str())) << u.testo;
  fs::remove_all(out);
  return Voci(d);
}

const char* const kBrescia = "Prezzario opere edili della Provincia di BRESCIA 2014";

TEST(TarivoxRunXlsHtml, BresciaProv2014) {
  EXPECT_EQ(Converti(kBrescia, Dato("brescia2014.xls"), "brescia"),
            (Righe{"2|0A.01.12.03|Scavo a sezione|m\u00b3|12.35|0|0|0",
                   "3|01.02.03.04.a|Muratura in mattoni|m\u00b2|0.13|0|0|0",
                   "4|01.02.10.05.06.07|Intonaco|m\u00b2|7.5|0|0|0",
                   "5|0B.01|Oneri (Percentuale del 10% )|%|3|0|0|0",
                   "6|0B.02|Voce gratuita|cad|0|0|0|0"}));
  // A price written as a text "12,50" is 12.5 (it once ended the run).
  const Righe voci = Converti(kBrescia, Dato("brescia2014_prezzo_errato.xls"), "brescia");
  ASSERT_EQ(voci.size(), 2u);
  EXPECT_NE(voci[1].find("|12.5|"), std::string::npos) << voci[1];
  // Only the header: no item, which is an error of the run.
  Rifiuta(kBrescia, Dato("brescia2014_intestazione.xls"), "ERRORE");
}

const char* const kPadova = "Prezzi informativi opere edili C.C.I.A.A. PADOVA";

// The source is a folder: its workbooks are read in name order.
TEST(TarivoxRunXlsHtml, CCIAAPadovaXLS) {
  pugi::xml_document doc;
  Righe voci = Converti(kPadova, Dato("padova"), "padova", {}, &doc);
  ASSERT_EQ(voci.size(), 8u);
  EXPECT_EQ(voci.front(), "2|A.1.001.001.0001.001|Scavo a mano|m\u00b3|10|1|1|1");
  // The row after 21 empty ones is read.
  EXPECT_EQ(voci[6], "8|Z.1.001.001.0001.001|dopo il vuoto|m|1|2|3|3");
  EXPECT_EQ(voci.back(), "9|A.2.001.002.0005.001|Rimozione di infissi|cad|7|3|4|4");
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"), (Righe{"1|", "2|", "3|"}));
  // Price 0 with an empty percentage column: a free item with its unit.
  EXPECT_EQ(Converti(kPadova, Dato("padova_gratuita"), "padova-gratuita"),
            (Righe{"2|A.1.001.001.0001.001|Voce gratuita|cad|0|1|1|1",
                   "3|A.1.001.001.0001.002|Voce gratuita con zero|cad|0|1|1|1",
                   "4|A.1.001.001.0001.003|Oneri di sicurezza ( Percentuale del 2.5 % )||0|1|1|1"}));
  Rifiuta(kPadova, Dato("padova_vuota"),
          "ERRORE: Nella cartella indicata non sono presenti files 'xls' da convertire.");
  // Prices written as texts convert; one that is no number is 0 and named.
  EXPECT_EQ(Converti(kPadova, Dato("padova_prezzo"), "padova_prezzo").size(), 8u);
}

const char* const kToscana = "Prezzario Bollettino Ingegneri della TOSCANA - XLS";

// The order of the provinces gives prices 1 to 5; letter case is ignored
// and a province given twice is one. The row after 101 empty ones is read.
TEST(TarivoxRunXlsHtml, IngToscanaXLS) {
  Righe voci = Converti(kToscana, Dato("toscana.xls"), "toscana", {"province=pisa,FIRENZE,PISA"});
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_EQ(voci[0], "2|1.01.001.001|Scavo in terra|m\u00b3|11|1|1|1");
  EXPECT_EQ(voci[5], "7|1.01.003.003|In fondo al foglio|m|2|1|1|2");
  Rifiuta(kToscana, Dato("toscana.xls"), "Aggiungere almeno un provincia nella lista \"Province da importare\"");
  Rifiuta(kToscana, Dato("toscana.xls"), "(max 5)", {"province=FIRENZE,PISA,SIENA,AREZZO,LUCCA,LIVORNO"});
  Rifiuta(kToscana, Dato("toscana.xls"), "La provincia \"ROMA\"", {"province=ROMA"});
  // A price that is no number: the item at 0, a warning on stderr, exit 0.
  voci = Converti(kToscana, Dato("toscana_prezzi_testo.xls"), "toscana_testo", {"province=FIRENZE,PISA"});
  ASSERT_EQ(voci.size(), 3u);
  EXPECT_EQ(voci[0], "2|1.01.001.001|Scavo|m|10|0|0|0");
}

// One form for two nodes: the 2012 node always reads the second layout.
TEST(TarivoxRunXlsHtml, Pavia99) {
  const char* pavia = "Prezzario edile C.C.I.A.A. Provincia di PAVIA";
  const char* pavia2012 = "Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012";
  // The list's "^" is the feminine ordinal.
  EXPECT_EQ(Converti(pavia, Dato("pavia_primo.txt"), "pavia1", {"semestre=primo"}),
            (Righe{"2|A1.01.012.1|Scavo al 1\u00aa piano|m3|10.5|1|1|0",
                   "3|A1.01.012.2|Oneri ( Percentuale 3 % )||0|1|1|0"}));
  const Righe secondo = {"2|F2.03.0003|Nolo escavatore|ora|50|1|0|0",
                         "3|F2.03.0003.00a|Nolo escavatore con operatore|ora|1060|1|0|0"};
  EXPECT_EQ(Converti(pavia, Dato("pavia_secondo.txt"), "pavia2"), secondo);
  EXPECT_EQ(Converti(pavia2012, Dato("pavia_secondo.txt"), "pavia3", {"semestre=primo"}), secondo);
  // A price that is no number: the item at 0 and a warning, exit 0.
  EXPECT_EQ(Converti(pavia, Dato("pavia_prezzo_errato.txt"), "pavia-errato", {"semestre=primo"}).size(), 1u);
  EXPECT_EQ(Esegui({"--caption", pavia, "--source", Dato("pavia_primo.txt"), "--output-dir", "/nonexistent",
                    "--output-name", "x", "semestre=terzo"})
                .codice,
            2);
}

// One Pavia web page end to end: its items counted and some of them read
// back by their place (-1: the last), one table of levels, and a source of
// another shape refused as no page of the list.
void PaginaPavia(const char* caption, const std::string& pagina, const std::string& nome, size_t quante,
                 const std::vector<std::pair<int, std::string>>& attese, const char* livello, const Righe& livelli,
                 const std::string& altraSorgente,
                 const std::string& rifiuto =
                     "ERRORE: Il file non \u00e8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.") {
  SCOPED_TRACE(caption);
  pugi::xml_document doc;
  Righe voci = Converti(caption, Dato(pagina), nome, {}, &doc);
  ASSERT_EQ(voci.size(), quante);
  for (const auto& [i, voce] : attese) EXPECT_EQ(i < 0 ? voci.back() : voci[static_cast<size_t>(i)], voce);
  EXPECT_EQ(Livelli(doc, livello), livelli);
  Rifiuta(caption, Dato(altraSorgente), rifiuto);
}

// The 2013 page: the codes give the levels, a parent's text leads its
// children, a price written "1234,50" is read; a row whose text holds "TH"
// is an item and the page's character references are resolved; a parent
// left open at the end of the page is written alone. A text file is no page
// of the list; a row left open ends the run, a price that is no number not.
TEST(TarivoxRunXlsHtml, Pavia2013_2) {
  const char* caption = "Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2013";
  PaginaPavia(caption, "pavia2013.html", "pavia2013", 11,
              {{0, "2|E1.2.005.a|Muratura di qualit\u00e0 spessore 12 cm|m\u00b2|12.345|1|1|0"},
               {2, "4|E1.2.005.c|Muratura di qualit\u00e0 spessore 38 cm|m\u00b2|1234.5|1|1|0"},
               {9, "11|E1.2.012|METHANO THERMO & C. \"tipo A\" caff\u00e9 \u00e8 90\u00b0 \u2013 \u00bd|m\u00b3|3|1|1|0"},
               {-1, "12|E1.2.011|Ponteggi||0|1|1|0"}},
              "QxeDGCapitoli", {"1|in genere"}, "pavia_primo.txt");
  // A price that is no number: the item at 0 and a warning, exit 0.
  EXPECT_EQ(Converti(caption, Dato("pavia2013_prezzo.html"), "pavia2013-prezzo").size(), 3u);
  Rifiuta(caption, Dato("pavia2013_rotta.html"),
          "La pagina non \u00e8 ben formata alla riga 20: l'elemento <TR> aperto alla riga 15 non \u00e8 chiuso "
          "prima di <TR>.\r\n(File: " + Dato("pavia2013_rotta.html"));
}

// The 2012 page: four cells a row across table rows, levels from the
// capitals of the first printed line, parents' texts leading their
// children's, the printed lines joined by blanks. The 2013 page has no
// table of this layout.
TEST(TarivoxRunXlsHtml, Pavia) {
  PaginaPavia("Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2012", "pavia2012.html", "pavia2012", 7,
              {{0, "2|E1.2.005.a|Muratura in mattoni pieni spessore 12 cm a una testa in malta|m\u00b2|1234.56|1|1|1"},
               {1, "3|E1.2.005.b|Muratura in mattoni pieni spessore 25 cm|m\u00b2|1234.5|1|1|1"},
               {-1, "8|B2.3.009|Ponteggi||0|1|1|1"}},
              "QxeDGSubCapitoli", {"1| in genere e affini"}, "pavia2013.html",
              // The 2013 page has a table but not this page's header: no item.
              "Nel file da convertire non \u00e8 stata trovata nessuna voce di prezzario.");
  const char* caption = "Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2012";
  // A page saved in Windows-1252 keeps its accents.
  EXPECT_EQ(Converti(caption, Dato("pavia2012_cp1252.html"), "pavia2012-1252"),
            (Righe{"2|E1.2.007|Tinteggiatura a pi\u00f9 mani|m\u00b2|4.2|0|0|0",
                   "3|E1.2.008|Qualit\u00e0 \u00abextra\u00bb|kg|1234.56|0|0|0"}));
  EXPECT_EQ(Converti(caption, Dato("pavia2012_prezzo.html"), "pavia2012-prezzo").size(), 3u);
  Rifiuta(caption, Dato("pavia2012_rotta.html"),
          "La pagina non \u00e8 ben formata alla riga 6: l'elemento <nobr> aperto alla riga 6 non \u00e8 chiuso "
          "prima di </td>.\r\n(File: " + Dato("pavia2012_rotta.html"));
}

}  // namespace
