#include "IT/WTrento98.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Con(bool lire, bool sintetica) {
  return [lire, sintetica](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
    OpzioniTrento98 o;
    o.Lire = lire;
    o.Sintetica = sintetica;
    LeggiPrezzarioTrento98(o, s, exp, ctx);
  };
}

// The fixture walks the source's rules line by line (see data/genera_firenze_trento.py).
TEST(Trento98, LeggeIntestazioniEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A heading is written when the next one comes: as its level and as an item without price.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"\" DesEstesa=\"OPERE EDILI Note generali sulle opere\"",
      "VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE EDILI Note generali sulle opere\" IDSpCap=1",
      "Capitolo 1 Codice=\"B.072\" DesSintetica=\"\" DesEstesa=\"Murature\"",
      "VoceEP 3 Tariffa=\"B.072\" DesEstesa=\"Murature\" IDSpCap=1 IDCap=1",
      "SubCapitolo 1 Codice=\"B.072.064\" DesSintetica=\"\" DesEstesa=\"Murature in mattoni\"",
      "VoceEP 4 Tariffa=\"B.072.064\" DesEstesa=\"Murature in mattoni\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // B.072.064.00027 (15 characters) is no level; its note line was skipped. Items: the article's
      // own line and the bullet texts followed directly by their own text; the lire column.
      "VoceEP 5 Tariffa=\"B.072.064.00027.001\" DesEstesa=\"Muratura di mattoni pieni spessore una testa in malta "
      "bastarda\" UnMisura=\"m\\xB3\" Prezzo1=150000 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"B.072.064.00027.002\" DesEstesa=\"Muratura di mattoni pieni spessore una testa-   a due "
      "teste\" UnMisura=\"m\\xB3\" Prezzo1=1000 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 7 Tariffa=\"B.072.064.00027.003\" DesEstesa=\"Muratura di mattoni pieni spessore una testa oneri   "
      "(Percentuale del 5 %)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // The heading still collecting its text when the file ends is written too.
      "SuperCapitolo 2 Codice=\"C\" DesSintetica=\"\" DesEstesa=\"IMPIANTI Impianti tecnologici\"",
      "VoceEP 8 Tariffa=\"C\" DesEstesa=\"IMPIANTI Impianti tecnologici\" IDSpCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzi informativi Provincia Autonoma di Trento\"",
  };
  EXPECT_EQ(test::Traccia(Con(true, false), test::Dato("trento98.txt")), attese);
}

// "Crea Sintetica": the headings' first pieces make the short texts, and the
// items' own texts join them while the group of the root code goes on.
TEST(Trento98, ConSintetica) {
  Righe attese = {
      "VoceEP 2 Tariffa=\"A\" DesRidotta=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI Note generali sulle opere\" "
      "IDSpCap=1",
      "VoceEP 3 Tariffa=\"B.072\" DesRidotta=\"Murature\" DesEstesa=\"Murature\" IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"B.072.064\" DesRidotta=\"Murature in mattoni\" DesEstesa=\"Murature in mattoni\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // "Euro": the euro column after the lire one (it once read the lire).
      "VoceEP 5 Tariffa=\"B.072.064.00027.001\" DesRidotta=\"Muratura di mattoni pieni in malta bastarda\" "
      "DesEstesa=\"Muratura di mattoni pieni \\xB7 spessore una testa  in malta bastarda\" UnMisura=\"m\\xB3\" "
      "Prezzo1=77.47 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"B.072.064.00027.002\" DesRidotta=\"Muratura di mattoni pieni -   a due teste\" "
      "DesEstesa=\"Muratura di mattoni pieni \\xB7 spessore una testa -   a due teste\" UnMisura=\"m\\xB3\" "
      "Prezzo1=0.52 IDSpCap=1 IDCap=1 IDSbCap=1",
      // The next line is blank: the group does not go on, the short text is the heading's alone.
      "VoceEP 7 Tariffa=\"B.072.064.00027.003\" DesRidotta=\"Muratura di mattoni pieni oneri\" "
      "DesEstesa=\"Muratura di mattoni pieni \\xB7 spessore una testa  oneri   (Percentuale del 5 %)\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 8 Tariffa=\"C\" DesRidotta=\"IMPIANTI\" DesEstesa=\"IMPIANTI Impianti tecnologici\" IDSpCap=2",
  };
  EXPECT_EQ(test::Traccia(Con(false, true), test::Dato("trento98.txt"), "VoceEP"), attese);
}

TEST(Trento98, ColonnaDelPrezzoEUnita) {
  const struct {
    bool lire;
    Righe righe;
    Righe attese;
  } casi[] = {
      // Euro: the lire price "45.000" is not the euro price "23,24".
      {false, {"B.1.2.3.4\t testo\t\tm\t45.000\t23,24"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo\" UnMisura=\"m\" Prezzo1=23.24"}},
      {true, {"B.1.2.3.4\t testo\t\tm\t45.000\t23,24"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo\" UnMisura=\"m\" Prezzo1=45000"}},
      // Euro with four fields: unit, then the one price (the unit was once
      // taken from the price).
      {false, {"B.1.2.3.4\t testo\tm.\t7,5"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo\" UnMisura=\"m\" Prezzo1=7.5"}},
      // A percentage stands in the first price column in either currency.
      {false, {"B.1.2.3.4\t testo\t\t%\t5\t5"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo   (Percentuale del 5 %)\""}},
      // Per mille: the note, price 0, no unit.
      {true, {"B.1.2.3.4\t testo\t-\t\x89\t2"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo   (Percentuale del 2 per mille)\""}},
      // Three fields: the third is the unit, price 0.
      {true, {"B.1.2.3.4\t testo\tcad"},
       {"VoceEP 2 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo\" UnMisura=\"cad\""}},
  };
  for (const auto& c : casi)
    EXPECT_EQ(test::Traccia(Con(c.lire, false), test::FileTemporaneo("t98.txt", c.righe), "VoceEP"), c.attese)
        << c.righe[0];
}

// A list without a single article is still refused.
TEST(Trento98, SenzaArticoli) {
  try {
    test::Traccia(Con(true, false),
                  test::FileTemporaneo("t98.txt", {"A\tOPERE EDILI", "Note generali", "B.72\tMurature", "x\ty\tz"}));
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(),
              "Il file non contiene voci del prezzario: nessuna riga di articolo con unit\xE0 di misura e prezzo.");
  }
}

// Prices by the Italian routine in either column; a price that is no
// number, a missing column, or a price only in the other currency's
// column: the item at 0 and a warning naming it and its line (the run
// once ended on each, or "12.50" was 1250).
TEST(Trento98, PrezziEColonneMancanti) {
  const struct {
    bool lire;
    const char* riga;
    const char* prezzo;  // the end of the item's trace
    const char* avviso;  // a part of the one warning, empty for none
  } casi[] = {
      {false, "B.1.2.3.4\ttesto\t\tm\t\t12.50", " Prezzo1=12.5", ""},
      {false, "B.1.2.3.4\ttesto\t\tm\t\t1.250", " Prezzo1=1250", ""},
      {false, "B.1.2.3.4\ttesto\t\tm\t\t-2,50", " Prezzo1=-2.5", ""},
      {false, "B.1.2.3.4\ttesto\t\tm\t\t\x80 12,50", " Prezzo1=12.5", ""},
      {true, "B.1.2.3.4\ttesto\t\tm\t1.500\t", " Prezzo1=1500", ""},
      {false, "B.1.2.3.4\ttesto\t\tm\t\tn.d.", "",
       "Il prezzo \"n.d.\" della voce \"B.001.002.00003.004\" non \xE8 un numero"},
      {true, "B.1.2.3.4\ttesto\t-\tm\tdieci", "", "Il prezzo \"dieci\" della voce \"B.001.002.00003.004\""},
      {true, "B.1.2.3.4\ttesto\t-\tm", "",
       "Nella riga della voce \"B.001.002.00003.004\" manca la colonna del prezzo in lire"},
      {false, "B.1.2.3.4\ttesto\t\tm\t45.000", "",
       "La voce \"B.001.002.00003.004\" ha un prezzo solo nella colonna in lire (\"45.000\")"},
      {true, "B.1.2.3.4\ttesto\t\tm\t\t2,00", "",
       "La voce \"B.001.002.00003.004\" ha un prezzo solo nella colonna in euro (\"2,00\")"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    Righe avvisi;
    const Righe voci = test::Traccia(Con(c.lire, false), test::FileTemporaneo("t98.txt", {"A\tOPERE", c.riga}),
                                     "VoceEP", &avvisi);
    ASSERT_EQ(voci.size(), 2u) << ::testing::PrintToString(voci);
    EXPECT_EQ(voci[1], std::string("VoceEP 3 Tariffa=\"B.001.002.00003.004\" DesEstesa=\"Testo\" UnMisura=\"m\"") +
                           c.prezzo + " IDSpCap=1");
    if (!*c.avviso) {
      EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
      continue;
    }
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].rfind(c.avviso, 0), 0u) << avvisi[0];
    EXPECT_NE(avvisi[0].find("Riga: 2)"), std::string::npos) << avvisi[0];
  }
}

// Texts whole and records placed: an article's text over several lines,
// a title before the first heading, an article without sub-items (also the
// last of the file).
TEST(Trento98, TestiETitoli) {
  const struct {
    const char* nome;
    Righe righe;
    Righe attese;
  } casi[] = {
      {"testo dell'articolo su tre righe",
       {"A\tOPERE", "B.72.64.28\tArticolo su", "tre righe", "e cinque", "B.72.64.28.1\t sub\t\tm\t1.000\t10,00"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00028.001\" DesEstesa=\"Articolo su tre righe e cinque sub\" UnMisura=\"m\" "
        "Prezzo1=10 IDSpCap=1"}},
      // A line holding only a number once became a super-chapter that took
      // the article's sub-items.
      {"riga di testo che e' solo un numero",
       {"A\tOPERE", "B.72.64.28\tArticolo", "150", "riga tre", "B.72.64.28.1\t sub\t\tm\t1.000\t10,00"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00028.001\" DesEstesa=\"Articolo 150 riga tre sub\" UnMisura=\"m\" "
        "Prezzo1=10 IDSpCap=1"}},
      // A "." note and short numbers go on with the article's text; they
      // once became levels that took the article's items.
      {"nota con punto e numeri brevi",
       {"A\tOPERE", "B.72.64.30\tMuratura", ".\tnota dell'articolo", "5", "12", "3.5",
        "B.72.64.30.1\t uno\t\tm\t1.000\t0,52"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura nota dell'articolo 5 12 3.5 uno\" "
        "UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1"}},
      // A line opening with a word and a number ("a 3.5 m") is no code: it
      // once became a heading and the article's first line an item of its own.
      {"riga di testo con una lettera e un numero",
       {"A\tOPERE", "B.72.64.30\tMuratura per altezze fino", "a 3.5 m di altezza",
        "B.72.64.30.1\t uno\t\tm\t1.000\t0,52"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura per altezze fino a 3.5 m di altezza uno\" "
        "UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1"}},
      {"titolo e nota prima del primo livello",
       {"PREZZI INFORMATIVI TRENTO 1998", "Note: prezzi IVA esclusa", "A\tOPERE",
        "B.72.64.27.1\t base\t\tm\t1.000\t1,00"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00027.001\" DesEstesa=\"Base\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1"}},
      {"articoli senza sottovoci",
       {"A\tOPERE", "B.72.64.28\tcon prezzo\t\tm\t1.000\t3,00", "B.72.64.29\t ultima senza prezzo\t\tm\t\t"},
       {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"B.072.064.00028\" DesEstesa=\"Con prezzo\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1",
        "VoceEP 4 Tariffa=\"B.072.064.00029\" DesEstesa=\"Ultima senza prezzo\" UnMisura=\"m\" IDSpCap=1"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Con(false, false), test::FileTemporaneo("t98.txt", c.righe), "VoceEP", &avvisi), c.attese);
    EXPECT_EQ(avvisi, Righe{});
  }
}

// Every item line keeps its own code: a letter after the number, or a
// stray blank in or around the code (they once took the code of the item
// before, and a list whose codes all had a blank was refused).
TEST(Trento98, CodiciConLettereOSpazi) {
  const struct {
    const char* riga;
    const char* tariffa;
  } casi[] = {
      {"B.72.64.30.1a\t uno a\t\tm\t1.000\t0,52", "B.072.064.00030.001a"},
      // A last part that is a letter alone (once an item without code).
      {"B.72.64.30.a\t lettera a\t\tm\t1.000\t0,52", "B.072.064.00030.a"},
      {"B.72.64.30.1.b\t uno b\t\tm\t1.000\t0,52", "B.072.064.00030.001.b"},
      {"B.72.64.30.2 \t due\t\tm\t1.000\t0,52", "B.072.064.00030.002"},
      {" B.72.64.30.2\t due\t\tm\t1.000\t0,52", "B.072.064.00030.002"},
      {"B.72.64. 30.2\t due\t\tm\t1.000\t0,52", "B.072.064.00030.002"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    Righe avvisi;
    const Righe voci = test::Traccia(
        Con(false, false),
        test::FileTemporaneo("t98.txt", {"A\tOPERE", "B.72.64.30\tMuratura", "B.72.64.30.1\t uno\t\tm\t1.000\t0,52",
                                         c.riga}),
        "VoceEP", &avvisi);
    ASSERT_EQ(voci.size(), 3u) << ::testing::PrintToString(voci);
    EXPECT_NE(voci[1].find("Tariffa=\"B.072.064.00030.001\""), std::string::npos) << voci[1];
    EXPECT_NE(voci[2].find(std::string("Tariffa=\"") + c.tariffa + "\""), std::string::npos) << voci[2];
    EXPECT_EQ(avvisi, Righe{});
  }

  // Headings with a blank around their code are still levels, and their
  // items stay under them.
  const Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"\" DesEstesa=\"OPERE\"",
      "VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1",
      "Capitolo 1 Codice=\"B.072\" DesSintetica=\"\" DesEstesa=\"Murature\"",
      "VoceEP 3 Tariffa=\"B.072\" DesEstesa=\"Murature\" IDSpCap=1 IDCap=1",
      "SubCapitolo 1 Codice=\"B.072.064\" DesSintetica=\"\" DesEstesa=\"Mattoni\"",
      "VoceEP 4 Tariffa=\"B.072.064\" DesEstesa=\"Mattoni\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura uno\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzi informativi Provincia Autonoma di Trento\"",
  };
  EXPECT_EQ(test::Traccia(Con(false, false),
                          test::FileTemporaneo("t98.txt", {"A\tOPERE", "B.72 \tMurature", " B.72.64\tMattoni",
                                                           "B.72.64.30\tMuratura",
                                                           "B.72.64.30.1 \t uno\t\tm\t1.000\t0,52"})),
            attese);
}

// Lines without a code of their own among the items: text joins the item
// before it, a priced line is an item of its own and is named, nothing takes
// the code of the item before.
TEST(Trento98, RigheSenzaCodice) {
  const struct {
    const char* nome;
    Righe righe;  // after "A OPERE" and the article "B.72.64.30 Muratura"
    Righe attese;
    Righe avvisi;
  } casi[] = {
      {"seguito del testo di una voce, anche dopo un TAB",
       {"B.72.64.30.1\t uno primo rigo\t\tm\t1.000\t0,52", "seguito del testo di uno",
        "B.72.64.30.2\t due\t\tm\t1.000\t0,52", "\tseguito con tab davanti", "5"},
       {"VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura uno primo rigo seguito del testo di uno\" "
        "UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1",
        "VoceEP 4 Tariffa=\"B.072.064.00030.002\" DesEstesa=\"Muratura due seguito con tab davanti 5\" "
        "UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1"},
       {}},
      // Once a chapter "e2.005cm" that took the items after it.
      {"seguito del testo con una lettera e un numero",
       {"B.72.64.30.1\t uno\t\tm\t1.000\t0,52", "e 2.5 cm", "B.72.64.30.2\t due\t\tm\t1.000\t0,52"},
       {"VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura uno e 2.5 cm\" UnMisura=\"m\" Prezzo1=0.52 "
        "IDSpCap=1",
        "VoceEP 4 Tariffa=\"B.072.064.00030.002\" DesEstesa=\"Muratura due\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1"},
       {}},
      {"riga con prezzo e primo campo vuoto",
       {"B.72.64.30.1\t uno\t\tm\t1.000\t0,52", "\tsovrapprezzo senza codice\t\tm\t2.000\t1,03",
        "B.72.64.30.2\t due\t\tm\t1.000\t0,52"},
       {"VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura uno\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1",
        "VoceEP 4 DesEstesa=\"Muratura sovrapprezzo senza codice\" UnMisura=\"m\" Prezzo1=1.03 IDSpCap=1",
        "VoceEP 5 Tariffa=\"B.072.064.00030.002\" DesEstesa=\"Muratura due\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1"},
       {"La riga senza codice \"sovrapprezzo senza codice\" ha unit\xE0 o prezzo: \xE8 scritta come voce senza "
        "codice, dopo la voce \"B.072.064.00030.001\" (File: %F, Riga: 4)"}},
      {"riga con prezzo e primo campo lungo",
       {"B.72.64.30.1\t uno\t\tm\t1.000\t0,52", "Sovrapprezzo per altezza\t\t\tm\t2.000\t1,03"},
       {"VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura uno\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1",
        "VoceEP 4 DesEstesa=\"Muratura Sovrapprezzo per altezza\" UnMisura=\"m\" Prezzo1=1.03 IDSpCap=1"},
       {"La riga senza codice \"Sovrapprezzo per altezza\" ha unit\xE0 o prezzo: \xE8 scritta come voce senza "
        "codice, dopo la voce \"B.072.064.00030.001\" (File: %F, Riga: 4)"}},
      // The bullet's text leads the items as before; its price is named.
      {"punto elenco con prezzo",
       {"-\ttrattino", "\xB7\tpunto\t\tm\t2.000\t1,03", "B.72.64.30.1\t uno\t\tm\t1.000\t0,52"},
       {"VoceEP 3 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Muratura trattino punto uno\" UnMisura=\"m\" "
        "Prezzo1=0.52 IDSpCap=1"},
       {"La riga senza codice \"\xB7 punto\" ha unit\xE0 o prezzo (\"m 2.000 1,03\"): il testo \xE8 unito alla "
        "descrizione, unit\xE0 e prezzo non sono scritti (File: %F, Riga: 4)"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe righe = {"A\tOPERE", "B.72.64.30\tMuratura"};
    righe.insert(righe.end(), c.righe.begin(), c.righe.end());
    const std::string file = test::FileTemporaneo("t98.txt", righe);
    Righe avvisi;
    Righe attese = {"VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE\" IDSpCap=1"};
    attese.insert(attese.end(), c.attese.begin(), c.attese.end());
    EXPECT_EQ(test::Traccia(Con(false, false), file, "VoceEP", &avvisi), attese);
    EXPECT_EQ(avvisi, test::ConIlFile(c.avvisi, file));
  }
}

// A heading line with a unit and a price is an item with them, whatever its
// level, also when items follow it (they were written with price 0).
TEST(Trento98, IntestazioniConPrezzo) {
  const Righe attese = {
      "VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE EDILI\" UnMisura=\"a corpo\" Prezzo1=2.58 IDSpCap=1",
      "VoceEP 3 Tariffa=\"B.072\" DesEstesa=\"Murature\" UnMisura=\"m\" Prezzo1=3.1 IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"B.072.064\" DesEstesa=\"Mattoni\" UnMisura=\"m\" Prezzo1=3.62 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"B.072.064.00030\" DesEstesa=\"Articolo\" UnMisura=\"m\" Prezzo1=4.13 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 6 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Articolo uno\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
  };
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Con(false, false),
                          test::FileTemporaneo("t98.txt", {"A\tOPERE EDILI\t\ta corpo\t5.000\t2,58",
                                                           "B.72\tMurature\t\tm\t6.000\t3,10",
                                                           "B.72.64\tMattoni\t\tm\t7.000\t3,62",
                                                           "B.72.64.30\tArticolo\t\tm\t8.000\t4,13",
                                                           "B.72.64.30.1\t uno\t\tm\t1.000\t0,52"}),
                          "VoceEP", &avvisi),
            attese);
  EXPECT_EQ(avvisi, Righe{});
}

// A heading's price is read as an item's: a price only in the other
// currency's column is named by a warning, "%" gives the percentage note;
// both were a silent 0, and an article with items and only a lire price was
// not written at all.
TEST(Trento98, IntestazioniConPrezzoNellAltraColonnaOPercentuale) {
  const Righe attese = {
      "VoceEP 2 Tariffa=\"A\" DesEstesa=\"OPERE EDILI\" UnMisura=\"a corpo\" IDSpCap=1",
      "VoceEP 3 Tariffa=\"B.072\" DesEstesa=\"Murature   (Percentuale del 5 %)\" IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"B.072.064\" DesEstesa=\"Mattoni\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"B.072.064.00030\" DesEstesa=\"Articolo\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"B.072.064.00030.001\" DesEstesa=\"Articolo uno\" UnMisura=\"m\" Prezzo1=0.52 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
  };
  const std::string file =
      test::FileTemporaneo("t98.txt", {"A\tOPERE EDILI\t\ta corpo\t5.000\t", "B.72\tMurature\t\t%\t5\t",
                                       "B.72.64\tMattoni", "B.72.64.30\tArticolo\t\t\t8.000\t",
                                       "B.72.64.30.1\t uno\t\tm\t1.000\t0,52"});
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Con(false, false), file, "VoceEP", &avvisi), attese);
  EXPECT_EQ(avvisi, test::ConIlFile({"La voce \"A\" ha un prezzo solo nella colonna in lire (\"5.000\"): \xE8 scritta "
                                     "con prezzo 0 (File: %F, Riga: 1)",
                                     "La voce \"B.072.064.00030\" ha un prezzo solo nella colonna in lire "
                                     "(\"8.000\"): \xE8 scritta con prezzo 0 (File: %F, Riga: 4)"},
                                    file));
}

TEST(Trento98, CodiciNumerici) {
  EXPECT_EQ(NormalizzaCodiceTrento98("B.72.64.27"), "B.072.064.00027");
  EXPECT_EQ(NormalizzaCodiceTrento98("B.72.64.27.1.9"), "B.072.064.00027.001.9");  // a sixth part stays
  EXPECT_EQ(NormalizzaCodiceTrento98("B.72.64.27.b"), "B.072.064.00027.b");  // a letter is no number to fill
  EXPECT_TRUE(IsCodiceNumericoTrento98("B.072.064.00027"));
  EXPECT_FALSE(IsCodiceNumericoTrento98("A"));
  EXPECT_FALSE(IsCodiceNumericoTrento98("A.B"));
}

}  // namespace
}  // namespace tarivox
