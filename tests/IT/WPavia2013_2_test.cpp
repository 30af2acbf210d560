#include "IT/WPavia2013_2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "paviatest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi2013(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioPavia2013_2(OpzioniPavia2013_2{}, sorgente, exp, ctx);
}

// A page of the 2013 layout around the given rows.
std::string Pagina(const std::string& nome, const Righe& righe) {
  Righe testo = {"<HTML><BODY><TABLE><TBODY>"};
  testo.insert(testo.end(), righe.begin(), righe.end());
  testo.push_back("</TBODY></TABLE></BODY></HTML>");
  return test::FileTemporaneo(nome, testo);
}

std::string Riga(const std::string& codice, const std::string& descrizione, const std::string& unita = "&nbsp;",
                 const std::string& prezzo = "&nbsp;") {
  return "<TR><TD>" + codice + "<A NAME=\"aCod" + codice + "\"></A></TD><TD>" + descrizione +
         "</TD><TD align=\"center\">" + unita + "</TD><TD align=\"right\">" + prezzo + "</TD></TR>";
}

TEST(Pavia2013, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"E1.2", "E1.2"},
      {"E1.2.5", "E1.2.005"},
      {"E1.2.24j", "E1.2.024j"},      // a third part ending with a letter is padded to 4
      {"E1.2.5a", "E1.2.005a"},
      {"E1.2.1234", "E1.2.1234"},     // four characters stay
      {"E1.2.12345", "E1.2.12345"},   // a longer part is kept whole: codes stay distinct
      {"E2.2.34.b", "E2.2.034.b"},    // a letter part stays as it is
      {"E1.2.5.3.10", "E1.2.005.03.10"},
      {"E 1.2.5.3.7.9", "E1.2.005.03.07"},  // blanks removed, the sixth part dropped
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodicePavia2013_2(codice), atteso) << codice;
}

TEST(Pavia2013, DividiTitolo) {
  const std::tuple<const char*, const char*, const char*> casi[] = {
      {"OPERE MURARIE", "OPERE MURARIE", ""},  // no lower case: all title
      {"OPERE MURARIE in genere", " OPERE MURARIE", "in genere"},
      {"- SCAVI - a mano", " - SCAVI -", "a mano"},          // "-" belongs to the title
      {"MALTE (CLASSE M5) per murature", " MALTE (CLASSE M5)", "per murature"},
      // A word opening a bracket goes on; the bracket left open takes the
      // description's text up to its close, and no further.
      {"SCAVI (vedi nota) di sbancamento", " SCAVI (vedi nota)", "di sbancamento"},
      {"SCAVI (vedi nota di sbancamento", " SCAVI (vedi", "nota di sbancamento"},
  };
  for (const auto& [h, titolo, resto] : casi) {
    std::string t, r;
    DividiTitoloPavia2013_2(h, t, r);
    EXPECT_EQ(t, titolo) << h;
    EXPECT_EQ(r, resto) << h;
  }
}

TEST(Pavia2013, PrezziEUnita) {
  const std::tuple<const char*, bool, const char*> testi[] = {
      {"12,345", true, "12.345"},
      {"1.234,56", true, "1234.56"},
      {"1234,50", true, "1234.50"},     // longer than six characters without a point
      {"12345,5", false, "12345.5"},
      {"1.234", true, "1.234"},         // a short text with a point stays
      {"12.345,6", true, ""},           // a child's longer text of another shape has no price
      {"12.345,6", false, "12.345,6"},  // a plain item's stays, and is refused below
  };
  for (const auto& [prezzo, figlio, atteso] : testi)
    EXPECT_EQ(TestoPrezzoPavia2013_2(prezzo, figlio), atteso) << prezzo << " " << figlio;


  const std::tuple<const char*, const char*, const char*, const char*, const char*> unita[] = {
      {"%", "10", " (Percentuale del 10%)", "", "0"},
      {"coef.", "1.10", " (coef. 1.10)", "", "0"},
      {"in economia", "30", " (in economia)", "", "0"},
      {"aumento del", "5", " (aUm)", "", "0"},
      {"m\xB2", "5", "", "m\xB2", "5"},
  };
  for (const auto& [u, p, suffisso, uDopo, pDopo] : unita) {
    std::string testo = "Voce", un = u, pr = p;
    RegoleUnitaPavia2013_2(testo, un, pr);
    EXPECT_EQ(testo, std::string("Voce") + suffisso) << u;
    EXPECT_EQ(un, uDopo) << u;
    EXPECT_EQ(pr, pDopo) << u;
  }
}

TEST(Pavia2013, Pagina) {
  test::SinkRegistrato sink;
  const Righe attese = test::DocumentoPavia({
      "SuperCapitolo 1 Codice=\"E\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Norme generali \"",
      "Capitolo 1 Codice=\"E1.2\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"in genere\"",
      // The price as the page writes it, not rounded to cents: "12,345" is 12.345.
      "VoceEP 2 Tariffa=\"E1.2.005.a\" DesEstesa=\"Muratura di qualit\\xE0 spessore 12 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=12.345 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"E1.2.005.b\" DesEstesa=\"Muratura di qualit\\xE0 spessore 25 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=1234.56 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"E1.2.005.c\" DesEstesa=\"Muratura di qualit\\xE0 spessore 38 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=1234.5 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"E1.2.005.d\" DesEstesa=\"Muratura di qualit\\xE0 oneri (Percentuale del 10%)\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"E1.2.006\" DesEstesa=\"Intonaco civile\" IDSpCap=1 IDCap=1",
      "VoceEP 7 Tariffa=\"E1.2.007\" DesEstesa=\"Tinteggiatura\" Prezzo1=4.2 IDSpCap=1 IDCap=1",
      "VoceEP 8 Tariffa=\"E1.2.008.01.a\" DesEstesa=\"Massetto armato spessore 4 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=15 IDSpCap=1 IDCap=1",
      "VoceEP 9 Tariffa=\"E1.2.008.02\" DesEstesa=\"Massetto in sabbia\" UnMisura=\"m\\xB2\" Prezzo1=9 IDSpCap=1 "
      "IDCap=1",
      "VoceEP 10 Tariffa=\"E1.2.010\" DesEstesa=\"Ricarico (coef. 1.10)\" IDSpCap=1 IDCap=1",
      // "TH" in a row's text is no header; every reference resolved.
      "VoceEP 11 Tariffa=\"E1.2.012\" DesEstesa=\"METHANO THERMO & C. \\\"tipo A\\\" caff\\xE9 \\xE8 90\\xB0 \\x96 "
      "\\xBD\" UnMisura=\"m\\xB3\" Prezzo1=3 IDSpCap=1 IDCap=1",
      "VoceEP 12 Tariffa=\"E1.2.011\" DesEstesa=\"Ponteggi\" IDSpCap=1 IDCap=1",
  });
  EXPECT_EQ(test::TracciaPavia(Leggi2013, test::Dato("pavia2013.html")), attese);
  EXPECT_TRUE(sink.Messaggi().empty());

  // The same page saved with a UTF-8 byte-order mark: the mark is no text.
  std::ifstream in(test::Dato("pavia2013.html"), std::ios::binary);
  const std::string conSegno = test::CartellaTemporanea("pavia2013-segno") + "pavia2013.html";
  std::ofstream(conSegno, std::ios::binary) << "\xEF\xBB\xBF" << in.rdbuf();
  EXPECT_EQ(test::TracciaPavia(Leggi2013, conSegno), attese);
}

// The list's own exceptions to the rules of its codes.
TEST(Pavia2013, EccezioniDelListino) {
  const std::string f = Pagina("eccezioni.html", {
      Riga("E2", "IMPIANTI"),
      Riga("E2.2.33", "Tubazioni"),             // a parent never written alone
      Riga("E2.2.34.b", "in ottone", "cad", "3"),  // children of it, whatever their codes
      Riga("E2.2.35.c", "in rame", "cad", "4"),
  });
  EXPECT_EQ(test::TracciaPavia(Leggi2013, f),
            test::DocumentoPavia({
                "SuperCapitolo 1 Codice=\"E2\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
                "VoceEP 2 Tariffa=\"E2.2.034.b\" DesEstesa=\"Tubazioni in ottone\" UnMisura=\"cad\" "
                "Prezzo1=3 IDSpCap=1",
                "VoceEP 3 Tariffa=\"E2.2.035.c\" DesEstesa=\"Tubazioni in rame\" UnMisura=\"cad\" "
                "Prezzo1=4 IDSpCap=1",
            }));
}

// Pages of another shape are refused: a page without the table, a text
// file.
TEST(Pavia2013, PaginaDiAltraForma) {
  test::PagineRifiutate(Leggi2013, {
      {test::FileTemporaneo("senza_tabella.html", {"<HTML><BODY><P>Nessun prezzo</P></BODY></HTML>"}),
       "Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi."},
      {test::Dato("pavia_primo.txt"),
       "Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi."},
  });
}

// A row whose end tag is missing or wrong would take the rows after it
// along: the page is refused, naming the line where its markup breaks.
TEST(Pavia2013, MarcaturaCheNonSiChiude) {
  const std::string p = "La pagina non \xE8 ben formata";
  test::PagineRifiutate(Leggi2013, {
      // Seven items, the third row without its end tag.
      {test::Dato("pavia2013_rotta.html"),
       p + " alla riga 20: l'elemento <TR> aperto alla riga 15 non \xE8 chiuso prima di <TR>."},
      {test::FileTemporaneo("td.html", {"<TABLE><TBODY>", Riga("E1.2.1", "uno", "kg", "1") + "</TD>",
                                        "<TR><TD>E1.2.2</TD></TD>", Riga("E1.2.3", "tre", "kg", "3"),
                                        "</TBODY></TABLE>"}),
       p + " alla riga 4: l'elemento <TR> aperto alla riga 3 non \xE8 chiuso prima di <TR>."},
      {test::FileTemporaneo("tagliata.html", {"<TABLE><TBODY><TR><TD>E1</TD>", "</TBODY>"}),
       p + " alla riga 2: l'elemento <TR> aperto alla riga 1 non \xE8 chiuso prima di </TBODY>."},
      {test::FileTemporaneo("minuscola.html", {"<TABLE><TBODY><TR><TD>E1</TD></TR></tr>", "</TBODY></TABLE>"}),
       p + " alla riga 1: l'elemento <TBODY> aperto alla riga 1 non \xE8 chiuso prima di </TR>."},
      {test::FileTemporaneo("in_piu.html", {"<TABLE><TBODY></TBODY></TABLE>", "</TR>"}),
       p + " alla riga 2: </TR> non chiude alcun elemento aperto."},
      {test::FileTemporaneo("fine.html", {"<HTML><TABLE><TBODY><TR><TD>E1</TD></TR>", "</TABLE></HTML>"}),
       p + ": l'elemento <TBODY> aperto alla riga 1 non \xE8 chiuso prima della fine della pagina."},
  });
  // A cell's end tag is not needed to read it; comments, scripts, other
  // tags left open and quoted ">" do not count.
  const std::string f = test::FileTemporaneo(
      "commento.html", {"<HTML><!-- <TR><TD> --><SCRIPT>if (a<b) s = '</TR>';</script>", "<BODY><P l'uno>nota<BR>",
                        "<TABLE><TBODY>",
                        Riga("E1.2.1", "Voce <A TITLE=\"a > b\">uno</A>", "kg", "1,00<TD>"),
                        "</TBODY></TABLE></BODY></HTML>"});
  EXPECT_EQ(test::TracciaPavia(Leggi2013, f),
            test::DocumentoPavia({"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"Voce uno\" UnMisura=\"kg\" Prezzo1=1"}));
}

TEST(Pavia2013, PrezzoNonNumerico) {
  test::PrezzoNonNumerico(Leggi2013, test::Dato("pavia2013_prezzo.html"), "E1.2.009", 2, 3);
}

// Prices read by the one Italian routine, never 10x or 1000x off; cells
// found by their role whatever their attributes or the case of their tags;
// a description with nested tags whole; a row without price cell an item.
TEST(Pavia2013, PrezziECelleFuoriForma) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
  } casi[] = {
      {"prezzi all'italiana",
       {Riga("E1.2.1", "uno", "kg", "1.250"), Riga("E1.2.2", "due", "kg", "12.500"), Riga("E1.2.3", "tre", "kg", "-2,50"),
        Riga("E1.2.4", "quattro", "kg", "12.50"), Riga("E1.2.5", "Padre"), Riga("E1.2.5.a", "figlio", "kg", "1.234,5"),
        Riga("E1.2.5.b", "figlio", "kg", "2.345,678")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1250",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=12500",
        "VoceEP 4 Tariffa=\"E1.2.003\" DesEstesa=\"tre\" UnMisura=\"kg\" Prezzo1=-2.5",
        "VoceEP 5 Tariffa=\"E1.2.004\" DesEstesa=\"quattro\" UnMisura=\"kg\" Prezzo1=12.5",
        "VoceEP 6 Tariffa=\"E1.2.005.a\" DesEstesa=\"Padre figlio\" UnMisura=\"kg\" Prezzo1=1234.5",
        "VoceEP 7 Tariffa=\"E1.2.005.b\" DesEstesa=\"Padre figlio\" UnMisura=\"kg\" Prezzo1=2345.678"}},
      {"celle con altri attributi e tag minuscoli",
       {"<TR><td>E1.2.1<a name=\"aCodE1.2.1\"></a></td><td>uno</td><td align=\"center\">kg</td>"
        "<td align=\"right\">1,00</td></TR>",
        "<TR><TD>E1.2.2</TD><TD>due</TD><TD align=\"center\" class=\"u\">kg</TD><TD align=\"right\" class=\"p\">2,00</TD></TR>",
        "<TR><TD>E1.2.3</TD><TD>tre</TD><TD ALIGN=CENTER>kg</TD><TD ALIGN=RIGHT>3,00</TD></TR>"},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"E1.2.003\" DesEstesa=\"tre\" UnMisura=\"kg\" Prezzo1=3"}},
      {"descrizione con tag annidati e a capo",
       {Riga("E1.2.1", "Tubo <B>zincato</B> da 1/2&quot;", "m", "4,00"), Riga("E1.2.2", "testo su<BR>due righe", "m", "L. 1.500")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"Tubo zincato da 1/2\\\"\" UnMisura=\"m\" Prezzo1=4",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"testo su due righe\" UnMisura=\"m\" Prezzo1=1500"}},
      {"righe e tabella in minuscolo",
       {Riga("E1.3.1", "maiuscolo", "m", "1,00"),
        "<tr><td>E1.3.2<a NAME=\"aCodE1.3.2\"></a></td><td>minuscolo</td><td align=\"center\">m</td>"
        "<td align=\"right\">2,00</td></tr>",
        "<Tr><TD>E1.3.3</TD><TD>misto</TD><TD align=\"center\">m</TD><TD align=\"right\" class=\"p\">3,00</TD></tR>"},
       {"VoceEP 2 Tariffa=\"E1.3.001\" DesEstesa=\"maiuscolo\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.3.002\" DesEstesa=\"minuscolo\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"E1.3.003\" DesEstesa=\"misto\" UnMisura=\"m\" Prezzo1=3"}},
      {"riga senza cella del prezzo",
       {"<TR><TD>E1.2.1</TD><TD>senza prezzo</TD><TD align=\"center\">kg</TD></TR>"},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"senza prezzo\" UnMisura=\"kg\""}},
      // A row of its code alone once vanished.
      {"riga con la sola cella del codice",
       {Riga("E1.6.2", "zero", "m", "0"), "<TR><TD>E1.6.3<A NAME=\"aCodE1.6.3\"></A></TD></TR>",
        Riga("E1.6.4", "dopo", "m", "4,00")},
       {"VoceEP 2 Tariffa=\"E1.6.002\" DesEstesa=\"zero\" UnMisura=\"m\"",
        "VoceEP 3 Tariffa=\"E1.6.003\"",
        "VoceEP 4 Tariffa=\"E1.6.004\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=4"}},
      {"codici lunghi distinti",
       {Riga("E1.2.12345", "uno", "kg", "1"), Riga("E1.2.2345", "due", "kg", "2")},
       {"VoceEP 2 Tariffa=\"E1.2.12345\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.2.2345\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=2"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe voci;
    for (const std::string& r : test::TracciaPavia(Leggi2013, Pagina("p.html", c.righe)))
      if (r.rfind("VoceEP", 0) == 0) voci.push_back(r);
    EXPECT_EQ(voci, c.voci);
  }
}

// A row with a price and no code is no item: it is named, not lost.
TEST(Pavia2013, RigaConPrezzoSenzaCodice) {
  Righe avvisi, voci;
  for (const std::string& r : test::TracciaPaviaConAvvisi(
           Leggi2013,
           Pagina("c.html", {Riga("E1.4.1", "uno", "m", "1,00"),
                             "<TR><TD></TD><TD>senza codice</TD><TD align=\"center\">m</TD><TD align=\"right\">7,00</TD></TR>",
                             Riga("E1.4.2", "due", "m", "2,00")}),
           avvisi))
    if (r.rfind("VoceEP", 0) == 0) voci.push_back(r);
  EXPECT_EQ(voci, (Righe{"VoceEP 2 Tariffa=\"E1.4.001\" DesEstesa=\"uno\" UnMisura=\"m\" Prezzo1=1",
                         "VoceEP 3 Tariffa=\"E1.4.002\" DesEstesa=\"due\" UnMisura=\"m\" Prezzo1=2"}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"senza codice\" con il prezzo \"7,00\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 2"), std::string::npos) << avvisi[0];  // the table's second row
}

}  // namespace
}  // namespace tarivox
