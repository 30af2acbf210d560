#include "IT/WPavia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Platform/codepage.h"
#include "paviatest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi2012(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioPavia(OpzioniPavia{}, sorgente, exp, ctx);
}

TEST(Pavia2012, Pagina) {
  test::SinkRegistrato sink;
  const Righe attese = test::DocumentoPavia({
      // Before the header nothing counts; the currency cell is passed over.
      "SuperCapitolo 1 Codice=\"E\" DesSintetica=\"OPERE EDILI\" DesEstesa=\" Norme generali\"",
      "Capitolo 1 Codice=\"E1.2\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\"in genere e affini\"",
      "SubCapitolo 1 Codice=\"E10.10\" DesSintetica=\"OPERE MURARIE\" DesEstesa=\" in genere e affini\"",
      // The printed lines of parent and child joined by blanks.
      "VoceEP 2 Tariffa=\"E1.2.005.a\" DesEstesa=\"Muratura in mattoni pieni spessore 12 cm a una testa in malta\" "
      "UnMisura=\"m\\xB2\" Prezzo1=1234.56 IDSpCap=1 IDCap=1 IDSbCap=1",
      // A nobr description keeps its first letter; "1234,50" is read.
      "VoceEP 3 Tariffa=\"E1.2.005.b\" DesEstesa=\"Muratura in mattoni pieni spessore 25 cm\" UnMisura=\"m\\xB2\" "
      "Prezzo1=1234.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"E1.2.005.c\" DesEstesa=\"Muratura in mattoni pieni oneri (Percentuale del 10%)\" IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      // Closed by the group with an empty code.
      "VoceEP 5 Tariffa=\"E1.2.006\" DesEstesa=\"Intonaco civile\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"E1.2.007\" DesEstesa=\"Tinteggiatura\" UnMisura=\"m\\xB2\" Prezzo1=4.2 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 7 Tariffa=\"E1.2.009.01.a\" DesEstesa=\"Massetto armato spessore 4 cm\" UnMisura=\"m\\xB2\" Prezzo1=15 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // Always a parent; open at the end of the page, it is written alone.
      "VoceEP 8 Tariffa=\"B2.3.009\" DesEstesa=\"Ponteggi\" IDSpCap=1 IDCap=1 IDSbCap=1",
  });
  EXPECT_EQ(test::TracciaPavia(Leggi2012, test::Dato("pavia2012.html")), attese);
  EXPECT_TRUE(sink.Messaggi().empty());
}

// Pages of another shape are refused: a page without a table, a text file.
// The 2013 page has a table but not this page's header: no item is read
// from it (and the run ends saying so).
TEST(Pavia2012, PaginaDiAltraForma) {
  const std::string senzaTabella =
      "Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.";
  test::PagineRifiutate(Leggi2012, {
      {test::FileTemporaneo("senza_tabella.html", {"<html><body><p>Nessun prezzo</p></body></html>"}), senzaTabella},
      {test::Dato("pavia_primo.txt"), senzaTabella},
  });
  for (const std::string& r : test::TracciaPavia(Leggi2012, test::Dato("pavia2013.html")))
    EXPECT_NE(r.rfind("VoceEP", 0), 0u) << r;
}

// A cell or row whose end tag is missing or wrong would shift the cells
// after it: the page is refused, naming the line where its markup breaks.
TEST(Pavia2012, MarcaturaCheNonSiChiude) {
  const std::string p = "La pagina non \xE8 ben formata";
  test::PagineRifiutate(Leggi2012, {
      // Seven items, the third description's nobr not closed.
      {test::Dato("pavia2012_rotta.html"),
       p + " alla riga 6: l'elemento <nobr> aperto alla riga 6 non \xE8 chiuso prima di </td>."},
      {test::FileTemporaneo("tagliata.html", {"<table><tr><td><nobr>CODICE</nobr></td>", "</table>"}),
       p + " alla riga 2: l'elemento <tr> aperto alla riga 1 non \xE8 chiuso prima di </table>."},
      {test::FileTemporaneo("span.html", {"<table><tr><td><span>E1<span>x</span></span></td></tr></table>"}),
       p + " alla riga 1: l'elemento <span> aperto alla riga 1 non \xE8 chiuso prima di <span>."},
      {test::FileTemporaneo("riga.html", {"<table><tr><td><nobr>E1</nobr></td>", "<tr><td><nobr>x</nobr></td></tr>",
                                          "</table>"}),
       p + " alla riga 2: l'elemento <tr> aperto alla riga 1 non \xE8 chiuso prima di <tr>."},
  });
}

TEST(Pavia2012, PrezzoNonNumerico) {
  test::PrezzoNonNumerico(Leggi2012, test::Dato("pavia2012_prezzo.html"), "E1.2.008", 3, 3);
}

// A page of the 2012 layout: the header, then each item's cells in rows of
// two (code and description, unit and price) or of four.
std::string Pagina2012(const Righe& righe) {
  Righe testo = {"<html><body><table>", "<tr><td><nobr>CODICE</nobr></td><td><nobr>DESCRIZIONE</nobr></td></tr>",
                 "<tr><td><nobr>U.M.</nobr></td><td><nobr>PREZZO</nobr></td></tr>"};
  testo.insert(testo.end(), righe.begin(), righe.end());
  testo.push_back("</table></body></html>");
  return test::FileTemporaneo("p2012.html", testo);
}

std::string Due(const std::string& a, const std::string& b) {
  return "<tr><td><nobr>" + a + "</nobr></td><td><nobr>" + b + "</nobr></td></tr>";
}

// Prices read by the one Italian routine; a description with nested tags
// whole; a unit and price row given twice named, the items after it kept.
TEST(Pavia2012, PrezziTagAnnidatiERigaRipetuta) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
    size_t avvisi;
  } casi[] = {
      {"prezzi all'italiana",
       {Due("E1.2.1", "uno"), Due("kg", "1.250"), Due("E1.2.2", "due"), Due("kg", "12.500"), Due("E1.2.3", "tre"),
        Due("kg", "-2,50")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1250",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=12500",
        "VoceEP 4 Tariffa=\"E1.2.003\" DesEstesa=\"tre\" UnMisura=\"kg\" Prezzo1=-2.5"},
       0},
      {"descrizione con tag annidati",
       {Due("E1.2.1", "Tubo <b>zincato</b> da 1/2\""), Due("m", "4,00")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"Tubo zincato da 1/2\\\"\" UnMisura=\"m\" Prezzo1=4"},
       0},
      {"riga di unita' e prezzo ripetuta",
       {Due("E1.2.1", "uno"), Due("kg", "1,00"), Due("kg", "1,00"), Due("E1.2.2", "due"), Due("kg", "2,00"),
        Due("E1.2.3", "tre"), Due("kg", "3,00")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"E1.2.003\" DesEstesa=\"tre\" UnMisura=\"kg\" Prezzo1=3"},
       1},
      {"riga con prezzo e senza codice",
       {Due("E1.2.1", "uno"), Due("kg", "1,00"), Due("", "senza codice"), Due("m", "7,00"), Due("E1.2.2", "due"),
        Due("kg", "2,00")},
       {"VoceEP 2 Tariffa=\"E1.2.001\" DesEstesa=\"uno\" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.2.002\" DesEstesa=\"due\" UnMisura=\"kg\" Prezzo1=2"},
       1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi, voci;
    for (const std::string& r : test::TracciaPaviaConAvvisi(Leggi2012, Pagina2012(c.righe), avvisi))
      if (r.rfind("VoceEP", 0) == 0) voci.push_back(r);
    EXPECT_EQ(voci, c.voci);
    EXPECT_EQ(avvisi.size(), c.avvisi);
    for (const std::string& a : avvisi) EXPECT_NE(a.find("dopo la voce \"E1.2.1\""), std::string::npos) << a;
  }
}

// Rows the page may write another way: tags in upper case, cells without
// nobr, a cell over two lines, an escaped "<" in a text, a row one cell
// short of its group.
TEST(Pavia2012, RigheScritteInAltroModo) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
  } casi[] = {
      {"tag maiuscoli e senza nobr",
       {Due("E1.3.1", "minuscole") + Due("kg", "1,00"),
        "<TR><TD><NOBR>E1.3.2</NOBR></TD><TD><NOBR>maiuscole</NOBR></TD><TD><NOBR>kg</NOBR></TD>"
        "<TD><NOBR>2,00</NOBR></TD></TR>",
        "<tr><td>E1.3.9</td><td>senza <b>nobr</b></td><td>m</td><td>9,00</td></tr>",
        "<Tr><td><Nobr>E1.3.3</nobr></TD><td>misti</td><td><nobr>kg</NOBR></td><td>3,00</td></tR>"},
       {"VoceEP 2 Tariffa=\"E1.3.001\" DesEstesa=\"minuscole\" UnMisura=\"kg\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.3.002\" DesEstesa=\"maiuscole\" UnMisura=\"kg\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"E1.3.009\" DesEstesa=\"senza nobr\" UnMisura=\"m\" Prezzo1=9",
        "VoceEP 5 Tariffa=\"E1.3.003\" DesEstesa=\"misti\" UnMisura=\"kg\" Prezzo1=3"}},
      {"cella su due righe della pagina",
       {Due("E1.3.1", "cella su\r\npiu righe"), Due("m", "1,00")},
       {"VoceEP 2 Tariffa=\"E1.3.001\" DesEstesa=\"cella su piu righe\" UnMisura=\"m\" Prezzo1=1"}},
      {"parentesi angolari scritte come riferimenti",
       {Due("E1.3.1", "a &lt;b&gt; c &lt; 5 &amp; <b>d</b>"), Due("m", "1,00")},
       {"VoceEP 2 Tariffa=\"E1.3.001\" DesEstesa=\"a <b> c < 5 & d\" UnMisura=\"m\" Prezzo1=1"}},
      {"righe stampate in span tra celle con nobr",
       {"<tr><td><nobr>E1.5.1</nobr></td><td><span>riga uno</span><span>riga due</span></td><td><nobr>m</nobr></td>"
        "<td><nobr>1,00</nobr></td></tr>",
        Due("E1.5.2", "dopo") + Due("m", "2,00")},
       {"VoceEP 2 Tariffa=\"E1.5.001\" DesEstesa=\"riga uno riga due\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.5.002\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=2"}},
      {"riga senza la cella del prezzo",
       {Due("E1.4.1", "uno") + Due("m", "1,00"),
        "<tr><td><nobr>E1.4.3</nobr></td><td><nobr>tre celle</nobr></td><td><nobr>m</nobr></td></tr>",
        Due("E1.4.4", "quattro"), Due("m", "4,00"), Due("E1.4.5", "cinque"), Due("m", "5,00")},
       {"VoceEP 2 Tariffa=\"E1.4.001\" DesEstesa=\"uno\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"E1.4.003\" DesEstesa=\"tre celle\" UnMisura=\"m\"",
        "VoceEP 4 Tariffa=\"E1.4.004\" DesEstesa=\"quattro\" UnMisura=\"m\" Prezzo1=4",
        "VoceEP 5 Tariffa=\"E1.4.005\" DesEstesa=\"cinque\" UnMisura=\"m\" Prezzo1=5"}},
      // A row of its code alone once took the next row's cells, and that
      // row's item was lost.
      {"riga con la sola cella del codice",
       {"<tr><td><nobr>E1.6.5</nobr></td></tr>",
        "<tr><td><nobr>E1.6.6</nobr></td><td><nobr>mille spazio</nobr></td><td><nobr>m</nobr></td>"
        "<td><nobr>1 234,50</nobr></td></tr>",
        "<tr><td><nobr>E1.6.7</nobr></td><td><nobr>codice e testo</nobr></td></tr>", Due("E1.6.8", "dopo") + Due("m", "8")},
       {"VoceEP 2 Tariffa=\"E1.6.005\"",
        "VoceEP 3 Tariffa=\"E1.6.006\" DesEstesa=\"mille spazio\" UnMisura=\"m\" Prezzo1=1234.5",
        "VoceEP 4 Tariffa=\"E1.6.007\" DesEstesa=\"codice e testo\"",
        "VoceEP 5 Tariffa=\"E1.6.008\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=8"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi, voci;
    for (const std::string& r : test::TracciaPaviaConAvvisi(Leggi2012, Pagina2012(c.righe), avvisi))
      if (r.rfind("VoceEP", 0) == 0) voci.push_back(r);
    EXPECT_EQ(voci, c.voci);
    EXPECT_EQ(avvisi, Righe{});
  }
}

// Every character reference of a cell is resolved, not only the list's
// pairs and the five of XML.
TEST(Pavia2012, RiferimentiAiCaratteriRisolti) {
  const std::string f = test::FileTemporaneo(
      "entita.html",
      {"<table><tr><td><nobr>CODICE</nobr></td><td><nobr>DESCRIZIONE</nobr></td><td><nobr>U.M.</nobr></td>"
       "<td><nobr>PREZZO</nobr></td></tr>",
       "<tr><td><nobr>E1.2.7</nobr></td><td><nobr>Caff&eacute; &amp; t&#232; l&rsquo;uno &frac12;</nobr></td>"
       "<td><nobr>m&sup2;</nobr></td><td><nobr>4,20</nobr></td></tr>",
       "</table>"});
  EXPECT_EQ(test::TracciaPavia(Leggi2012, f),
            test::DocumentoPavia({"VoceEP 2 Tariffa=\"E1.2.007\" DesEstesa=\"Caff\\xE9 & t\\xE8 l'uno \\xBD\" "
                                  "UnMisura=\"m\\xB2\" Prezzo1=4.2"}));
}

// A page saved in Windows-1252 is read as such: its accented cells keep
// their text.
TEST(Pavia2012, PaginaInWindows1252) {
  EXPECT_EQ(test::TracciaPavia(Leggi2012, test::Dato("pavia2012_cp1252.html")),
            test::DocumentoPavia({
                "VoceEP 2 Tariffa=\"E1.2.007\" DesEstesa=\"Tinteggiatura a pi\\xF9 mani\" UnMisura=\"m\\xB2\" "
                "Prezzo1=4.2",
                "VoceEP 3 Tariffa=\"E1.2.008\" DesEstesa=\"Qualit\\xE0 \\xABextra\\xBB\" UnMisura=\"kg\" "
                "Prezzo1=1234.56",
            }));
}

// A page saved in UTF-8, with or without a byte-order mark, is read as
// UTF-8: the same cells as the Windows-1252 page, the mark no text.
TEST(Pavia2012, PaginaInUtf8ConOSenzaSegno) {
  const std::string cp1252 = test::Dato("pavia2012_cp1252.html");
  std::ifstream in(cp1252, std::ios::binary);
  const std::string utf8 = Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  const auto attese = test::TracciaPavia(Leggi2012, cp1252);
  for (const auto& [nome, byte] : {std::pair{"senza segno", utf8}, std::pair{"con segno", "\xEF\xBB\xBF" + utf8}}) {
    SCOPED_TRACE(nome);
    const std::string f = test::CartellaTemporanea(std::string("utf8-") + nome) + "pagina.html";
    std::ofstream(f, std::ios::binary) << byte;
    EXPECT_EQ(test::TracciaPavia(Leggi2012, f), attese);
  }
}

}  // namespace
}  // namespace tarivox
