#include "IT/WPavia99.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Semestre(bool primo) {
  return [primo](const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioPavia99(OpzioniPavia99{primo}, sorgente, exp, ctx);
  };
}

TEST(Pavia99, RegoleDeiTesti) {
  EXPECT_EQ(TitoloMaiuscoloPavia99(""), "");
  EXPECT_EQ(TitoloMaiuscoloPavia99("TUTTO MAIUSCOLO"), "TUTTO MAIUSCOLO");
  EXPECT_EQ(TitoloMaiuscoloPavia99("OPERE EDILI Norme generali"), "OPERE EDILI");
  EXPECT_EQ(TitoloMaiuscoloPavia99("Norme GENERALI"), "");
  EXPECT_EQ(SeparaCifrePavia99("3A"), ".3A");
  EXPECT_EQ(SeparaCifrePavia99("12"), ".1.2");
  EXPECT_EQ(TipoSegnoPavia99("1)"), 1);
  EXPECT_EQ(TipoSegnoPavia99("a)"), 2);
  EXPECT_EQ(TipoSegnoPavia99("12)"), 0);
}

TEST(Pavia99, NormalizzaCodice) {
  const std::tuple<const char*, bool, const char*> casi[] = {
      {"A1.1.12", true, "A1.01.012"},
      {"A1.01.001.12", true, "A1.01.001.1.2"},
      {"A1.01.001.b", true, "A1.01.001.b"},
      {"A1.1.12.2.b.1", true, "A1.01.012.2.b"},  // the sixth field is dropped
      {"F2.03.0003.a)", false, "F2.03.0003.00a"},
      {"F2.03.0003.a).1)", false, "F2.03.0003.00a.01"},
      {"F2.3.3.b", false, "F2.03.0003"},         // a trailing single letter is dropped
  };
  for (const auto& [codice, primo, atteso] : casi)
    EXPECT_EQ(NormalizzaCodicePavia99(codice, primo), atteso) << codice;
}

TEST(Pavia99, PrimoSemestre) {
  const std::string f = test::FileTemporaneo("pavia_primo.txt", {
      "CODICE\tDescrizione\tU.M.\tPrezzo",             // a header line is skipped
      "A1\tOPERE EDILI generali\t\t",                  // super-chapter: the capitals as title
      "A1.1\tSCAVI\t\t",                               // chapter
      "A1.1.12\tSCAVI A MANO\t\t",                     // two points, no lower case: sub-chapter
      "A1.1.12.1\tScavo in \"terra\"\tm3\t10,50",      // before any heading: one leading blank
      "A1.1.12.2\tScavo a macchina:\t\t",              // an article heading opens the group
      "A1.1.12.2.a\tfino a 2 m\tm3\t1.234,50",         // the heading's text in front
      "A1.1.12.2.b\tper ogni metro:\t\t",              // a second heading inside the group
      "A1.1.12.2.b.1\toltre.:\tm3\t2",                 // group and article texts; ".:" becomes ". "
      "\xA7\tnota\t\t",                                // a "\xA7" line is skipped
      "A1.1.13.1\tOneri\t%\t3",                        // outside the group; the percent rule
      "A1.1.13.2\tTrasporto\tm3",                      // a missing price field is empty: price 0
  });
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A1\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"A1.1\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI\"",
      "SubCapitolo 1 Codice=\"A1.1.12\" DesSintetica=\"SCAVI A MANO\" DesEstesa=\"SCAVI A MANO\"",
      "VoceEP 2 Tariffa=\"A1.01.012.1\" DesEstesa=\" Scavo in terra\" UnMisura=\"m3\" Prezzo1=10.5 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"A1.01.012.2.a\" DesEstesa=\"Scavo a macchina: fino a 2 m\" UnMisura=\"m3\" "
      "Prezzo1=1234.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"A1.01.012.2.b\" DesEstesa=\"Scavo a macchina: per ogni metro: oltre. \" "
      "UnMisura=\"m3\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"A1.01.013.1\" DesEstesa=\"Oneri ( Percentuale 3 % )\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"A1.01.013.2\" DesEstesa=\"Trasporto\" UnMisura=\"m3\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario edile C.C.I.A.A. Pavia\"",
  };
  EXPECT_EQ(test::Traccia(Semestre(true), f), attese);
}

TEST(Pavia99, SecondoSemestre) {
  const std::string f = test::FileTemporaneo("pavia_secondo.txt", {
      "",                                              // an empty line is skipped
      "A\t\tOPERE EDILI Norme generali\t\t",           // super-chapter: title and rest ...
      "\t\tvalide per tutto\t\t",                      // ... the following texts join the rest ...
      "\t\t\t\t",                                      // ... up to the first empty line
      "A.1\t\tSCAVI (generali) - tutti\t\t",           // chapter
      "",
      "F2.03.0003\t\tNolo escavatore\tora\t50,00",     // an article priced itself, with sub-items
      "\ta)\tcon operatore\tora\t60,00",               // its sub-item a): no separator before the text
      "D1.01.0001\t\tCalcestruzzo\t\t",                // an article heading
      "\t\tper fondazioni\t\t",                        // its text goes on
      "\ta)\tclasse C20:\t\t",                         // a sub-group heading
      "\t1)\tspessore \"10\" cm\tm3\t1.234,50",        // nested under a): code and texts of both
      "\tb)\tclasse C25\tm3\t120",                     // same kind as the group: a plain sub-item
      "\tc)\tOneri\t%\t5",                             // the percent rule
      "D5.3A.14\t\tvoce senza prezzo\t\t",             // repaired: unit and price "-"
      "B\t\tIMPIANTI\t\t",                             // the file ends in its text: still added
  });
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"Norme generali valide per tutto \"",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"SCAVI\" DesEstesa=\"(generali) - tutti \"",
      "VoceEP 2 Tariffa=\"F2.03.0003\" DesEstesa=\"Nolo escavatore\" UnMisura=\"ora\" Prezzo1=50 IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"F2.03.0003.00a\" DesEstesa=\"Nolo escavatore con operatore\" UnMisura=\"ora\" Prezzo1=60 "
      "IDSpCap=1 IDCap=1",
      "VoceEP 4 Tariffa=\"D1.01.0001.00a.01\" DesEstesa=\"Calcestruzzo - per fondazioni -  classe C20:.spessore 10 "
      "cm\" UnMisura=\"m3\" Prezzo1=1234.5 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"D1.01.0001.00b\" DesEstesa=\"Calcestruzzo - per fondazioni - classe C25\" UnMisura=\"m3\" "
      "Prezzo1=120 IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"D1.01.0001.00c\" DesEstesa=\"Calcestruzzo - per fondazioni - Oneri ( Percentuale 5 % )\" "
      "IDSpCap=1 IDCap=1",
      "VoceEP 7 Tariffa=\"D5.3A.0014\" DesEstesa=\"voce senza prezzo\" UnMisura=\"-\" IDSpCap=1 IDCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Pavia\"",
  };
  EXPECT_EQ(test::Traccia(Semestre(false), f), attese);
}

// Prices read by the one Italian routine; one that is no number is 0 and
// named; a lone dash is no price.
TEST(Pavia99, PrezziEAvvisi) {
  const std::string f = test::FileTemporaneo("pavia_errato.txt", {"A1.1.1.1\tScavo\tm3\tdieci", "A1.1.1.2\tRinterro\tm3\t12.50"});
  Righe avvisi;
  EXPECT_EQ(test::Traccia(Semestre(true), f, "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A1.01.001.1\" DesEstesa=\" Scavo\" UnMisura=\"m3\"",
                   "VoceEP 3 Tariffa=\"A1.01.001.2\" DesEstesa=\" Rinterro\" UnMisura=\"m3\" Prezzo1=12.5"}));
  EXPECT_EQ(avvisi, (Righe{"Il prezzo \"dieci\" della voce \"A1.01.001.1\" non \xE8 un numero: la voce \xE8 scritta con "
                           "prezzo 0. (File: " + f + ", Riga: 1)"}));

  struct Caso {
    const char* prezzo;
    const char* voce;
  } casi[] = {
      {"1.250", " Prezzo1=1250"}, {"12.500", " Prezzo1=12500"}, {"-2,50", " Prezzo1=-2.5"}, {"-", ""}, {"", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const std::string g = test::FileTemporaneo("p.txt", {std::string("F2.03.0005\t\tcinque\tm\t") + c.prezzo});
    Righe a;
    EXPECT_EQ(test::Traccia(Semestre(false), g, "VoceEP", &a),
              (Righe{std::string("VoceEP 2 Tariffa=\"F2.03.0005\" DesEstesa=\"cinque\" UnMisura=\"m\"") + c.voce}));
    EXPECT_TRUE(a.empty());
  }
}

// A title and a note before the first heading pass; a chapter right after
// its super-chapter is a chapter; articles and sub-items without unit,
// without price or one field short are items; a line no rule places that
// holds a code is named.
TEST(Pavia99, RigheFuoriForma) {
  const std::string f = test::FileTemporaneo(
      "p.txt", {"PREZZARIO PAVIA 2000 II SEMESTRE", "Note generali sui prezzi", "A\t\tOPERE EDILI", "A.1\t\tSCAVI", "",
                "F2.03.0010\t\tvuoto\tm\t", "F2.03.0006\t\tsenza unita\t\t3,00", "F2.03.0016\t\tcampo in meno\tm",
                "D1.01.0001\t\tCalcestruzzo", "\ta)\tclasse C20\t\t5,00", "A.1.2.3.4\t\tquattro punti\tm\t1,00",
                "D1.01.0002\t\tultima senza prezzo\tm\t"});
  Righe avvisi;
  Righe traccia = test::Traccia(Semestre(false), f, "", &avvisi);
  Righe livelliEVoci;
  for (const std::string& r : traccia)
    if (r.rfind("VoceEP", 0) == 0 || r.find("Capitolo ") != std::string::npos) livelliEVoci.push_back(r);
  EXPECT_EQ(livelliEVoci,
            (Righe{"SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
                   "Capitolo 1 Codice=\"A.1\" DesSintetica=\"SCAVI\" DesEstesa=\" \"",
                   "VoceEP 2 Tariffa=\"F2.03.0010\" DesEstesa=\"vuoto\" UnMisura=\"m\" IDSpCap=1 IDCap=1",
                   "VoceEP 3 Tariffa=\"F2.03.0006\" DesEstesa=\"senza unita\" Prezzo1=3 IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"F2.03.0016\" DesEstesa=\"campo in meno\" UnMisura=\"m\" IDSpCap=1 IDCap=1",
                   "VoceEP 5 Tariffa=\"D1.01.0001.00a\" DesEstesa=\"Calcestruzzo classe C20\" Prezzo1=5 IDSpCap=1 IDCap=1",
                   "VoceEP 6 Tariffa=\"D1.01.0002\" DesEstesa=\"ultima senza prezzo\" UnMisura=\"m\" IDSpCap=1 IDCap=1"}));
  EXPECT_EQ(avvisi, (Righe{"La riga \"A.1.2.3.4  quattro punti\" con il prezzo \"1,00\" non ha la forma di un livello, di un articolo o di una "
                           "sottovoce: non \xE8 scritta. (File: " + f + ", Riga: 11)"}));
}

// Articles without sub-items: a text over several lines whose last line
// carries the unit and price, a heading that gets nothing (also the last of
// the file), an empty text, a unit and price on a line of their own.
TEST(Pavia99, ArticoliSenzaSottovoci) {
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
  } casi[] = {
      {"testo su cinque righe, unita' e prezzo sull'ultima",
       {"F2.04.0001\t\triga uno\t\t", "\t\triga due\t\t", "\t\triga tre", "\t\triga quattro\t\t",
        "\t\triga cinque\tm\t1,00", "F2.04.0002\t\tdopo\tm\t2,00"},
       {"VoceEP 2 Tariffa=\"F2.04.0001\" DesEstesa=\"riga uno - riga due - riga tre - riga quattro - riga cinque\" "
        "UnMisura=\"m\" Prezzo1=1",
        "VoceEP 3 Tariffa=\"F2.04.0002\" DesEstesa=\"dopo\" UnMisura=\"m\" Prezzo1=2"}},
      {"intestazione senza figli, testo vuoto, unita' e prezzo sotto",
       {"F2.05.0001\t\tsenza testo prezzo\t\t", "F2.05.0002\t\t\tm\t2,00", "F2.05.0003\t\tsolo unita sotto\t\t",
        "\t\t\tm\t3,00", "F2.05.0004\t\tUltimo\t\t"},
       {"VoceEP 2 Tariffa=\"F2.05.0001\" DesEstesa=\"senza testo prezzo\"",
        "VoceEP 3 Tariffa=\"F2.05.0002\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP 4 Tariffa=\"F2.05.0003\" DesEstesa=\"solo unita sotto\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 5 Tariffa=\"F2.05.0004\" DesEstesa=\"Ultimo\""}},
      // Sub-items of any article priced itself once lost its code ("00.0a"),
      // so those of two such articles clashed.
      {"sottovoci di articoli con prezzo proprio",
       {"F3.01.0001\t\tPadre con prezzo\tm\t5,00", "\ta)\tfiglio a\tm\t6,00", "\tb)\tfiglio b senza unita\t\t7,00",
        "F3.01.0002\t\tAltro\tm\t1,00", "\ta)\tfiglio\tm\t2,00"},
       {"VoceEP 2 Tariffa=\"F3.01.0001\" DesEstesa=\"Padre con prezzo\" UnMisura=\"m\" Prezzo1=5",
        "VoceEP 3 Tariffa=\"F3.01.0001.00a\" DesEstesa=\"Padre con prezzo figlio a\" UnMisura=\"m\" Prezzo1=6",
        "VoceEP 4 Tariffa=\"F3.01.0001.00b\" DesEstesa=\"Padre con prezzo figlio b senza unita\" Prezzo1=7",
        "VoceEP 5 Tariffa=\"F3.01.0002\" DesEstesa=\"Altro\" UnMisura=\"m\" Prezzo1=1",
        "VoceEP 6 Tariffa=\"F3.01.0002.00a\" DesEstesa=\"Altro figlio\" UnMisura=\"m\" Prezzo1=2"}},
      {"righe di testo prima delle sottovoci",
       {"D1.01.0001\t\tArticolo", "\t\ttesto due", "\t\ttesto tre", "\ta)\tsub a\tm\t1,00"},
       {"VoceEP 2 Tariffa=\"D1.01.0001.00a\" DesEstesa=\"Articolo - testo due - testo tre - sub a\" UnMisura=\"m\" "
        "Prezzo1=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Semestre(false), test::FileTemporaneo("a.txt", c.righe), "VoceEP", &avvisi), c.voci);
    EXPECT_EQ(avvisi, Righe{});
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(Pavia99, FineRigheEMarcaBOM) {
  const Righe righe = {"A\t\tOPERE EDILI", "", "F2.03.0003\t\tNolo\tora\t50,00", "\ta)\tcon operatore\tora\t60,00",
                       "F2.03.0004\t\tScavo\tm3\t1.234,50"};
  std::vector<Righe> tracce;
  for (const auto& [inizio, fine] : std::vector<std::pair<std::string, std::string>>{
           {"", "\r\n"}, {"", "\n"}, {"", "\r"}, {"\xEF\xBB\xBF", "\r\n"}}) {
    std::string path = test::CartellaTemporanea("pavia99_fine") + "/p.txt";
    std::ofstream out(path, std::ios::binary);
    out << inizio;
    for (const std::string& r : righe) out << r << fine;
    out.close();
    tracce.push_back(test::Traccia(Semestre(false), path, "VoceEP"));
  }
  ASSERT_EQ(tracce[0].size(), 3u);
  for (size_t i = 1; i < tracce.size(); ++i) EXPECT_EQ(tracce[i], tracce[0]) << i;
}

}  // namespace
}  // namespace tarivox
