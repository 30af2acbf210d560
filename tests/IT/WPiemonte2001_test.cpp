// The Piedmont 2001 folder: one chapter per file, headings whose text heads
// the items below them, chapter by chapter exceptions (data/genera_piemonte.py
// lists the rule each line exercises).
#include "IT/WPiemonte2001.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void LeggiLire(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioPiemonte2001(OpzioniPiemonte2001{}, sorgente, exp, ctx);
}

TEST(Piemonte2001, CapitoliIntestazioniEVoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Each file is a super-chapter named after it, with a heading item.
      "SuperCapitolo 1 Codice=\"03\" DesSintetica=\"03_murature\" DesEstesa=\"03_murature\"",
      "VoceEP 2 Tariffa=\"03\" DesEstesa=\"03_murature\" IDSpCap=1",
      "Capitolo 1 Codice=\"03\" DesSintetica=\"MURATURE\" DesEstesa=\"MURATURE\"",
      "VoceEP 3 Tariffa=\"03\" DesEstesa=\"MURATURE\" IDSpCap=1 IDCap=1",
      "SubCapitolo 1 Codice=\"03 1.1\" DesSintetica=\"Murature portanti\" DesEstesa=\"Murature portanti\"",
      "VoceEP 4 Tariffa=\"03.01.001\" DesEstesa=\"Murature portanti\" IDSpCap=1 IDCap=1 IDSbCap=1 DesBreve=\"breve\"",
      // The heading's text heads its items; codes padded with zeros.
      "VoceEP 5 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura in mattoni pieni spessore 12 cm\" UnMisura=\"m2\" "
      "Prezzo1=45000 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 6 Tariffa=\"03.01.001.001.002\" DesEstesa=\"Muratura in mattoni pieni spessore 25 cm (Percentuale 20%)\" "
      "UnMisura=\"m2\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 7 Tariffa=\"03.01.001.001.003\" DesEstesa=\"Muratura in mattoni pieni con malta + 20,5%\" "
      "UnMisura=\"m2\" Prezzo1=50000 IDSpCap=1 IDCap=1 IDSbCap=1",
      // A heading followed by another heading is written, with its range of prices.
      "VoceEP 8 Tariffa=\"03.01.001.002\" DesEstesa=\"Tramezzi\" Prezzo1=1500 Prezzo2=2000 IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      "VoceEP 9 Tariffa=\"03.01.001.003.001\" DesEstesa=\"Intonaci civile\" UnMisura=\"gg\" Prezzo1=3000 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      "VoceEP 10 Tariffa=\"03.01.001.003.002\" DesEstesa=\"Intonaci Oneri (percentuale 5%)\" IDSpCap=1 IDCap=1 "
      "IDSbCap=1",
      // Short lines: four fields give price 0, six leave the brief text empty.
      "VoceEP 11 Tariffa=\"03.01.001.003.004\" Articolo=\"X\" DesEstesa=\"Intonaci quattro campi\" UnMisura=\"m\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 12 Tariffa=\"03.01.001.003.005\" DesEstesa=\"Intonaci senza breve\" UnMisura=\"m\" Prezzo1=100 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // The heading still pending at the end of its file, with its unit and prices.
      "VoceEP 13 Tariffa=\"03.01.002.001\" DesEstesa=\"Tavolati\" UnMisura=\"m2\" Prezzo1=1500 Prezzo2=2000 "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // Chapter 15: the heading's text goes on in the next line, and a two-dot row below it adds to it.
      "SuperCapitolo 2 Codice=\"15 1\" DesSintetica=\"15_fognature\" DesEstesa=\"15_fognature\"",
      "VoceEP 14 Tariffa=\"15\" DesEstesa=\"15_fognature\" IDSpCap=2",
      "Capitolo 2 Codice=\"15 1\" DesSintetica=\"FOGNATURE\" DesEstesa=\"FOGNATURE\"",
      "VoceEP 15 Tariffa=\"15.01\" DesEstesa=\"FOGNATURE\" IDSpCap=2 IDCap=2",
      "VoceEP 16 Tariffa=\"15.01.001.001.001\" DesEstesa=\"Tubi in PVC serie pesante diametro 110 con giunto \\xDD 110\" "
      "UnMisura=\"m\" Prezzo1=9000 IDSpCap=2 IDCap=2",
      "SuperCapitolo 3 Codice=\"22 1\" DesSintetica=\"22_strade\" DesEstesa=\"22_strade\"",
      "VoceEP 17 Tariffa=\"22\" DesEstesa=\"22_strade\" IDSpCap=3",
      "Capitolo 3 Codice=\"22 1\" DesSintetica=\"OPERE STRADALI\" DesEstesa=\"OPERE STRADALI\"",
      "VoceEP 18 Tariffa=\"22.01\" DesEstesa=\"OPERE STRADALI\" IDSpCap=3 IDCap=3",
      "SubCapitolo 2 Codice=\"22 2.1\" DesSintetica=\"Pavimentazioni\" DesEstesa=\"Pavimentazioni\"",
      "VoceEP 19 Tariffa=\"22.02.001\" DesEstesa=\"Pavimentazioni\" IDSpCap=3 IDCap=3 IDSbCap=2",
      // "22 2.1.12": an item, with its unit and price; "22 2.1.16" a heading.
      "VoceEP 20 Tariffa=\"22.02.001.012\" DesEstesa=\"Conglomerato bituminoso\" UnMisura=\"m2\" Prezzo1=10000 "
      "IDSpCap=3 IDCap=3 IDSbCap=2",
      "VoceEP 21 Tariffa=\"22.02.001.016.001\" DesEstesa=\"Binder spessore 5 cm\" UnMisura=\"m2\" Prezzo1=12000 "
      "IDSpCap=3 IDCap=3 IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Regione Piemonte\"",
  };
  // The sources are only read: no file of the folder changes.
  const std::string prima = LeggiFile(test::Dato("piemonte/15_fognature.txt"));
  EXPECT_EQ(test::Traccia(LeggiLire, test::Dato("piemonte")), attese);
  EXPECT_EQ(LeggiFile(test::Dato("piemonte/15_fognature.txt")), prima);
}

// Chapter 07's flag admits its two-dot rows as items, with their unit and
// price; a deeper row under them is an item too.
TEST(Piemonte2001, Capitolo07DuePuntiSoloLeRigheADuePunti) {
  std::string dir = test::CartellaTemporanea("piemonte07");
  {
    std::ofstream f(dir + "07_acquedotti.txt", std::ios::binary);
    f << "07 1\t\tACQUEDOTTI\t\t\t\t\r\n"
         "07 1.1\t\tTubazioni\t\t\t\t\r\n"
         "07 1.1.1\t\tTubi in acciaio\tm\t2.000\t1,03\t\r\n"
         "07 1.1.1.1\t\tdiametro 12\tm\t3.000\t1,55\t\r\n";
  }
  EXPECT_EQ(test::Traccia(LeggiLire, dir, "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"07\" DesEstesa=\"07_acquedotti\" IDSpCap=1",
                   "VoceEP 3 Tariffa=\"07.01\" DesEstesa=\"ACQUEDOTTI\" IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"07.01.001\" DesEstesa=\"Tubazioni\" IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 5 Tariffa=\"07.01.001.001\" DesEstesa=\"Tubi in acciaio\" UnMisura=\"m\" Prezzo1=2000 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 6 Tariffa=\"07.01.001.001.001\" DesEstesa=\"Diametro 12\" UnMisura=\"m\" Prezzo1=3000 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1"}));
  std::filesystem::remove_all(dir);
}

// A first code cut at its letter and the euro column, in a folder written
// here.
TEST(Piemonte2001, CodiceConLetteraEdEuro) {
  std::string dir = test::CartellaTemporanea("piemonte");
  {
    std::ofstream f(dir + "01_Scavi.txt", std::ios::binary);
    f << "01 A01.005\t\tScavi\t\t\t\t\r\n"
         "01 1.1\t\tScavi a mano\t\t\t\t\r\n"
         "01 1.1.1\t\tin terra\tm3\t20.000\t10,33\t\r\n";
  }
  auto euro = [](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
    OpzioniPiemonte2001 o;
    o.Euro = true;
    LeggiPrezzarioPiemonte2001(o, s, exp, ctx);
  };
  // Chapter 01 is an exception: its one-dot rows are headings.
  EXPECT_EQ(test::Traccia(euro, dir, "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"01\" DesEstesa=\"01_scavi\" IDSpCap=1",
                   "VoceEP 3 Tariffa=\"01\" Articolo=\"A01.005\" DesEstesa=\"Scavi\" IDSpCap=1 IDCap=1",
                   "VoceEP 4 Tariffa=\"01.01.001.001\" DesEstesa=\"Scavi a mano in terra\" UnMisura=\"m3\" "
                   "Prezzo1=10.33 IDSpCap=1 IDCap=1"}));
  std::filesystem::remove_all(dir);
}


void LeggiEuro(const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniPiemonte2001 o;
  o.Euro = true;
  LeggiPrezzarioPiemonte2001(o, s, exp, ctx);
}

// One chapter file of `righe`, read in lire or in euro: the items and the
// run's warnings.
struct Esito {
  Righe voci, avvisi;
};
Esito LeggiCapitolo03(const std::string& nome, const std::string& righe, bool euro) {
  const std::string dir = test::CartellaTemporanea(nome);
  std::ofstream(dir + "03_murature.txt", std::ios::binary) << righe;
  Esito e;
  e.voci = test::Traccia(euro ? test::Lettore(LeggiEuro) : test::Lettore(LeggiLire), dir, "VoceEP", &e.avvisi);
  std::filesystem::remove_all(dir);
  return e;
}

// Prices as the lists write them: read the Italian way; a text that is no
// number is price 0 and a warning naming the item and the text.
TEST(Piemonte2001, PrezziScritti) {
  struct Caso {
    const char* prezzo;
    const char* atteso;  // the prices in the trace
    const char* avviso;  // the text a warning quotes, or nothing
  };
  const Caso casi[] = {
      {"12.50", " Prezzo1=12.5 IDSpCap=1", nullptr},
      {"1.250", " Prezzo1=1250 IDSpCap=1", nullptr},
      {"-2,50", " Prezzo1=-2.5 IDSpCap=1", nullptr},
      {"1.234,56", " Prezzo1=1234.56 IDSpCap=1", nullptr},
      {"1.500 a Lit 2.000", " Prezzo1=1500 Prezzo2=2000 IDSpCap=1", nullptr},
      {"1.500 a 2.000", " Prezzo1=1500 Prezzo2=2000 IDSpCap=1", nullptr},
      {"n.d.", " IDSpCap=1", "n.d."},
      {"a corpo", " IDSpCap=1", "a corpo"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const Esito e = LeggiCapitolo03("piemonte-prezzi",
                                    std::string("03 1.1.1.1\t\tMuratura\tm2\t") + c.prezzo + "\t\t\r\n", false);
    ASSERT_EQ(e.voci.size(), 2u);
    EXPECT_NE(e.voci[1].find(std::string("UnMisura=\"m2\"") + c.atteso), std::string::npos) << e.voci[1];
    if (!c.avviso) {
      EXPECT_TRUE(e.avvisi.empty());
      continue;
    }
    ASSERT_EQ(e.avvisi.size(), 1u);
    EXPECT_NE(e.avvisi[0].find("03.01.001.001.001"), std::string::npos) << e.avvisi[0];
    EXPECT_NE(e.avvisi[0].find(std::string("\"") + c.avviso + "\""), std::string::npos) << e.avvisi[0];
  }
}

// Records a rule would pass over or replace: each is written, or a warning
// names its code and line.
TEST(Piemonte2001, NienteSiPerdeInSilenzio) {
  struct Caso {
    const char* nome;
    std::string righe;
    bool euro;
    Righe voci;      // the items after the file's own heading item
    Righe avvisi;    // a text each warning holds, in order
  };
  const Caso casi[] = {
      {"euro assente",
       "03 1.1.1.1\t\tMuratura\tm2\t45.000\r\n"
       "03 1.1.1.2\t\tTramezzo\tm2\t30.000\t15,49\r\n",
       true,
       {"VoceEP 3 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura\" UnMisura=\"m2\" IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.001.002\" DesEstesa=\"Tramezzo\" UnMisura=\"m2\" Prezzo1=15.49 IDSpCap=1"},
       {"euro"}},
      {"euro vuoto",
       "03 1.1.1.7\t\tLire\tm2\tL. 1.500\t\t\r\n",
       true,
       {"VoceEP 3 Tariffa=\"03.01.001.001.007\" DesEstesa=\"Lire\" UnMisura=\"m2\" IDSpCap=1"},
       {"\"03 1.1.1.7\": la riga non ha il prezzo in euro"}},
      {"lire vuoto",
       "03 1.1.1.7\t\tEuro\tm2\t\t12,50\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.007\" DesEstesa=\"Euro\" UnMisura=\"m2\" IDSpCap=1"},
       {"\"03 1.1.1.7\": la riga non ha il prezzo in lire"}},
      {"intestazione con prezzo e voci",
       "03 1.1.1\t\tIntonaci\tm2\t3.000\t\t\r\n"
       "03 1.1.1.1\t\tcivile\tm2\t4.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001\" DesEstesa=\"Intonaci\" UnMisura=\"m2\" Prezzo1=3000 IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Intonaci civile\" UnMisura=\"m2\" Prezzo1=4000 "
        "IDSpCap=1"},
       {}},
      {"codici diversi oltre la larghezza",
       "03 1.1.1.1\t\tUno\tm\t1\t\t\r\n"
       "03 1.1.1.1001\t\tMille e uno\tm\t2\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.001.1001\" DesEstesa=\"Mille e uno\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1"},
       {}},
      // A code with a letter as its last part keeps it: ".000" is another
      // item's code; a rate that carries its own sign is not signed twice.
      {"lettera come ultima parte del codice, percentuale col segno",
       "03 1.1.1.000\t\tZero\tm2\t3.000\t\t\r\n"
       "03 1.1.1.a\t\tSub lettera\tm2\t4.000\t\t\r\n"
       "03 1.1.1.7\t\tPercentuale\t%\t10%\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.000\" DesEstesa=\"Zero\" UnMisura=\"m2\" Prezzo1=3000 IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.001.a\" Articolo=\"a\" DesEstesa=\"Sub lettera\" UnMisura=\"m2\" Prezzo1=4000 "
        "IDSpCap=1",
        "VoceEP 5 Tariffa=\"03.01.001.001.007\" DesEstesa=\"Percentuale (percentuale 10%)\" IDSpCap=1"},
       {}},
      {"riga corta",
       "PREZZARIO REGIONE PIEMONTE 2001\r\n"
       "03 1.1.1.1\t\tMuratura\r\n"
       "03 1.1.1.2\t\tTramezzo\tm2\t30.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.002\" DesEstesa=\"Tramezzo\" UnMisura=\"m2\" Prezzo1=30000 IDSpCap=1"},
       {"\"03 1.1.1.1\""}},
      {"codice solo",
       "03 1.1.1.1\t\tMuratura\tm2\t4.000\t\t\r\n"
       "03 1.1.1.2\r\n"
       "03 1.1.1.3\t\tDopo\tm2\t3.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura\" UnMisura=\"m2\" Prezzo1=4000 IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.001.003\" DesEstesa=\"Dopo\" UnMisura=\"m2\" Prezzo1=3000 IDSpCap=1"},
       {"\"03 1.1.1.2\""}},
      // Lines without code go on with the text of the heading or item before
      // them; a line of TABs only is nothing.
      {"righe di seguito",
       "03 1.1.3\t\tVoce lunga\t\t\t\t\r\n"
       "\t\tseconda riga\t\t\t\t\r\n"
       "\t\tterza riga 3,50 m\t\t\t\t\r\n"
       "\t\t\t\t\t\t\r\n"
       "03 1.1.3.1\t\tfiglio\tm2\t10.000\t\t\r\n"
       "\t\tdi seguito\t\t\t\t\r\n"
       "03 1.1.3.2\t\taltro\tm2\t2.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.003.001\" DesEstesa=\"Voce lunga seconda riga terza riga 3,50 m figlio di "
        "seguito\" UnMisura=\"m2\" Prezzo1=10000 IDSpCap=1",
        "VoceEP 4 Tariffa=\"03.01.001.003.002\" DesEstesa=\"Voce lunga seconda riga terza riga 3,50 m altro\" "
        "UnMisura=\"m2\" Prezzo1=2000 IDSpCap=1"},
       {}},
      // Chapter 15 reads the line after a heading as its text: the lines
      // without code after that one go on with it too.
      {"capitolo 15",
       "15\t\tIMPIANTI\t\t\t\t\r\n"
       "15 1.1\t\tImpianti elettrici\t\t\t\t\r\n"
       "15 1.1.1\t\tCavo riga uno\t\t\t\t\r\n"
       "\t\triga due\t\t\t\t\r\n"
       "\t\triga tre\t\t\t\t\r\n"
       "15 1.1.1.1\t\tfiglio\tm\t7.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"15\" DesEstesa=\"IMPIANTI\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"15.01.001.001.001\" DesEstesa=\"Impianti elettrici Cavo riga uno riga due riga tre "
        "figlio\" UnMisura=\"m\" Prezzo1=7000 IDSpCap=1 IDCap=1"},
       {}},
      // The rows with two dots that chapter 06 takes as items keep their unit
      // and price.
      {"capitolo 06 a due punti",
       "06 1\t\tIDRAULICA\t\t\t\t\r\n"
       "06 1.1\t\tTubi\t\t\t\t\r\n"
       "06 1.1.1\t\tTubo rame\tm\t1.000\t0,52\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"06.01\" DesEstesa=\"IDRAULICA\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"06.01.01\" DesEstesa=\"Tubi\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"06.01.01.001\" DesEstesa=\"Tubo rame\" UnMisura=\"m\" Prezzo1=1000 IDSpCap=1 IDCap=1 "
        "IDSbCap=1"},
       {}},
      // A chapter or a sub-chapter with a price is a level and an item with
      // its unit and price; so is chapter 19's row with one dot.
      {"capitolo e sottocapitolo con prezzo",
       "03\t\tMURATURE\ta corpo\t1.000\t0,52\t\r\n"
       "03 1.1\t\tMurature portanti\tm2\t2.000\t1,03\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03\" DesEstesa=\"MURATURE\" UnMisura=\"a corpo\" Prezzo1=1000 IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"03.01.001\" DesEstesa=\"Murature portanti\" UnMisura=\"m2\" Prezzo1=2000 IDSpCap=1 "
        "IDCap=1 IDSbCap=1"},
       {}},
      {"capitolo 19 in euro",
       "19 1\t\tVARIE\t\t\t\t\r\n"
       "19 1.1\t\tNoli\th\t30.000\t15,49\t\r\n",
       true,
       {"VoceEP 3 Tariffa=\"19.01\" DesEstesa=\"VARIE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"19.01.001\" DesEstesa=\"Noli\" UnMisura=\"h\" Prezzo1=15.49 IDSpCap=1 IDCap=1 IDSbCap=1"},
       {}},
      // In chapters 15 and 24 the line after a heading goes on with its text
      // only when it has no code: a row with its own code is its own record,
      // and one with a price is an item under the heading's text.
      {"capitolo 15 riga con codice dopo l'intestazione",
       "15 1\t\tIMPIANTI\t\t\t\t\r\n"
       "15 1.1\t\tCavi\t\t\t\t\r\n"
       "15 1.1.1\t\tsezione 1,5\tm\t1.000\t0,52\t\r\n"
       "15 1.1.1.1\t\tposa\tm\t2.000\t1,03\t\r\n"
       "15 1.1.2\t\tsezione 2,5\tm\t3.000\t1,55\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"15.01\" DesEstesa=\"IMPIANTI\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"15.01.001.001\" DesEstesa=\"Cavi sezione 1,5\" UnMisura=\"m\" Prezzo1=1000 IDSpCap=1 "
        "IDCap=1",
        "VoceEP 5 Tariffa=\"15.01.001.001.001\" DesEstesa=\"Cavi sezione 1,5 posa\" UnMisura=\"m\" Prezzo1=2000 "
        "IDSpCap=1 IDCap=1",
        "VoceEP 6 Tariffa=\"15.01.001.002\" DesEstesa=\"Cavi sezione 2,5\" UnMisura=\"m\" Prezzo1=3000 IDSpCap=1 "
        "IDCap=1"},
       {}},
      {"capitolo 24 riga con codice dopo l'intestazione",
       "24 1\t\tSTRADE\t\t\t\t\r\n"
       "24 2.1\t\tBitumi\t\t\t\t\r\n"
       "24 2.1.1\t\ttipo A\tt\t100.000\t51,65\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"24.01\" DesEstesa=\"STRADE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"24.02.001.001\" DesEstesa=\"Bitumi tipo A\" UnMisura=\"t\" Prezzo1=100000 IDSpCap=1 "
        "IDCap=1"},
       {}},
      // A price on the heading's second line is the heading's when it has
      // none of its own; besides one of its own it is named.
      {"capitolo 15 prezzo nella riga di seguito",
       "15 1.1\t\tTubi\t\t\t\t\r\n"
       "\t\tserie pesante\tm\t5.000\t\t\r\n"
       "15 1.2\t\tPozzetti\tcad\t7.000\t\t\r\n"
       "\t\tin cls\tcad\t8.000\t\t\r\n"
       "15 1.2.1.1\t\tpiccolo\tcad\t9.000\t\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"15.01.001\" DesEstesa=\"Tubi serie pesante\" UnMisura=\"m\" Prezzo1=5000 IDSpCap=1",
        "VoceEP 4 Tariffa=\"15.01.002\" DesEstesa=\"Pozzetti in cls\" UnMisura=\"cad\" Prezzo1=7000 IDSpCap=1",
        "VoceEP 5 Tariffa=\"15.01.002.001.001\" DesEstesa=\"Pozzetti in cls piccolo\" UnMisura=\"cad\" "
        "Prezzo1=9000 IDSpCap=1"},
       {"la riga prosegue il testo dell'intestazione e il suo prezzo non \xE8 scritto"}},
      // A title before the first code is passed over: the file reads as
      // without it, with chapter 01's own rules.
      {"titolo prima dell'intestazione",
       "PREZZARIO REGIONE PIEMONTE 2001\t\t\t\r\n"
       "01 1\t\tSCAVI\t\t\t\t\r\n"
       "01 1.1\t\tScavo a mano\t\t\t\t\r\n"
       "01 1.1.1\t\tin terra\tm3\t1.000\t0,52\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"01.01\" DesEstesa=\"SCAVI\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"01.01.001.001\" DesEstesa=\"Scavo a mano in terra\" UnMisura=\"m3\" Prezzo1=1000 "
        "IDSpCap=1 IDCap=1"},
       {}},
      // Every line that goes on with a heading's text heads its group rows.
      {"capitolo 15 due righe di seguito",
       "15 1\t\tFOGNATURE\t\t\t\t\r\n"
       "15 1.1\t\tTubi in PVC\t\t\t\t\r\n"
       "\t\tserie pesante\t\t\t\t\r\n"
       "\t\tper fognature\t\t\t\t\r\n"
       "15 1.1.1\t\tdiametro 110\t\t\t\t\r\n"
       "15 1.1.1.1\t\tcon giunto\tm\t9.000\t4,65\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"15.01\" DesEstesa=\"FOGNATURE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"15.01.001.001.001\" DesEstesa=\"Tubi in PVC serie pesante per fognature diametro 110 con "
        "giunto\" UnMisura=\"m\" Prezzo1=9000 IDSpCap=1 IDCap=1"},
       {}},
      // A priced line without a code is an item where it stands, named: it
      // opens no level and the items after it keep theirs and their text.
      {"riga con prezzo senza codice",
       "03 1\t\tMURATURE\t\t\t\t\r\n"
       "03 1.1\t\tMurature portanti\t\t\t\t\r\n"
       "03 1.1.1\t\tMuratura in mattoni\t\t\t\t\r\n"
       "03 1.1.1.1\t\tuno\tm2\t1.000\t0,52\t\r\n"
       "\t\tsovrapprezzo\tm2\t2.000\t1,03\t\r\n"
       "03 1.1.1.2\t\tdue\tm2\t3.000\t1,55\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01\" DesEstesa=\"MURATURE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"03.01.001\" DesEstesa=\"Murature portanti\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura in mattoni uno\" UnMisura=\"m2\" Prezzo1=1000 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 6 DesEstesa=\"Muratura in mattoni sovrapprezzo\" UnMisura=\"m2\" Prezzo1=2000 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 7 Tariffa=\"03.01.001.001.002\" DesEstesa=\"Muratura in mattoni due\" UnMisura=\"m2\" Prezzo1=3000 "
        "IDSpCap=1 IDCap=1 IDSbCap=1"},
       {"La riga senza codice \"sovrapprezzo\" \xE8 scritta come voce senza codice"}},
      // A first line whose code has a suffix is a record, not a title.
      {"primo codice con un suffisso",
       "03 1.1.1 bis\t\tMuratura bis\t\t\t\t\r\n"
       "03 1.1.1.1\t\tuno\tm2\t1.000\t0,52\t\r\n",
       false,
       {"VoceEP 3 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura bis uno\" UnMisura=\"m2\" Prezzo1=1000 IDSpCap=1"},
       {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esito e = LeggiCapitolo03("piemonte-salti", c.righe, c.euro);
    ASSERT_FALSE(e.voci.empty());
    EXPECT_EQ(Righe(e.voci.begin() + 1, e.voci.end()), c.voci);
    ASSERT_EQ(e.avvisi.size(), c.avvisi.size());
    for (size_t i = 0; i < c.avvisi.size(); ++i) {
      EXPECT_NE(e.avvisi[i].find(c.avvisi[i]), std::string::npos) << e.avvisi[i];
      EXPECT_NE(e.avvisi[i].find("Riga:"), std::string::npos) << e.avvisi[i];
    }
  }
}

// A heading's text and a heading still to be written belong to the level
// they stand in: a new chapter or sub-chapter ends them.
TEST(Piemonte2001, IntestazioniNelLoroLivello) {
  struct Caso {
    const char* nome;
    std::string righe;
    Righe voci;  // the items after the file's own heading item
  };
  const Caso casi[] = {
      {"testo del gruppo e nuovo capitolo",
       "01 1\t\tSCAVI\t\t\t\t\r\n"
       "01 1.1\t\tScavo a mano\t\t\t\t\r\n"
       "01 1.1.1\t\tin terra\tm3\t1.000\t\t\r\n"
       "01 2\t\tDEMOLIZIONI\t\t\t\t\r\n"
       "01 2.1.1\t\tdemolizione\tm3\t2.000\t\t\r\n",
       {"VoceEP 3 Tariffa=\"01.01\" DesEstesa=\"SCAVI\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"01.01.001.001\" DesEstesa=\"Scavo a mano in terra\" UnMisura=\"m3\" Prezzo1=1000 "
        "IDSpCap=1 IDCap=1",
        "VoceEP 5 Tariffa=\"01.02\" DesEstesa=\"DEMOLIZIONI\" IDSpCap=1 IDCap=2",
        "VoceEP 6 Tariffa=\"01.02.001.001\" DesEstesa=\"Demolizione\" UnMisura=\"m3\" Prezzo1=2000 IDSpCap=1 "
        "IDCap=2"}},
      {"testo del gruppo e nuovo sottocapitolo",
       "03\t\tMURATURE\t\t\t\t\r\n"
       "03 1.1\t\tMurature portanti\t\t\t\t\r\n"
       "03 1.1.1\t\tMuratura in mattoni\t\t\t\t\r\n"
       "03 1.1.1.1\t\tuno\tm2\t1.000\t\t\r\n"
       "03 1.2\t\tTramezzi\t\t\t\t\r\n"
       "03 1.2.1.1\t\ttramezzo\tm2\t2.000\t\t\r\n",
       {"VoceEP 3 Tariffa=\"03\" DesEstesa=\"MURATURE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"03.01.001\" DesEstesa=\"Murature portanti\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"03.01.001.001.001\" DesEstesa=\"Muratura in mattoni uno\" UnMisura=\"m2\" "
        "Prezzo1=1000 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 6 Tariffa=\"03.01.002\" DesEstesa=\"Tramezzi\" IDSpCap=1 IDCap=1 IDSbCap=2",
        "VoceEP 7 Tariffa=\"03.01.002.001.001\" DesEstesa=\"Tramezzo\" UnMisura=\"m2\" Prezzo1=2000 IDSpCap=1 "
        "IDCap=1 IDSbCap=2"}},
      // Headings with a price and no items, each followed by a new level:
      // written in their own chapter and sub-chapter, before the level.
      {"intestazioni con prezzo prima di un livello",
       "03\t\tMURATURE\t\t\t\t\r\n"
       "03 1.1\t\tMurature portanti\t\t\t\t\r\n"
       "03 1.1.1\t\tMuratura con prezzo\tm2\t1.000\t\t\r\n"
       "03 1.2\t\tTramezzi\t\t\t\t\r\n"
       "03 1.2.1\t\tTramezzo con prezzo\tm2\t2.000\t\t\r\n"
       "03 2\t\tALTRO\t\t\t\t\r\n"
       "03 2.1\t\tSub\t\t\t\t\r\n"
       "03 2.1.1\t\tIntest\t\t\t\t\r\n"
       "03 2.1.1.1\t\tvoce\tm2\t3.000\t\t\r\n",
       {"VoceEP 3 Tariffa=\"03\" DesEstesa=\"MURATURE\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"03.01.001\" DesEstesa=\"Murature portanti\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"03.01.001.001\" DesEstesa=\"Muratura con prezzo\" UnMisura=\"m2\" Prezzo1=1000 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 6 Tariffa=\"03.01.002\" DesEstesa=\"Tramezzi\" IDSpCap=1 IDCap=1 IDSbCap=2",
        "VoceEP 7 Tariffa=\"03.01.002.001\" DesEstesa=\"Tramezzo con prezzo\" UnMisura=\"m2\" Prezzo1=2000 "
        "IDSpCap=1 IDCap=1 IDSbCap=2",
        "VoceEP 8 Tariffa=\"03.02\" DesEstesa=\"ALTRO\" IDSpCap=1 IDCap=2",
        "VoceEP 9 Tariffa=\"03.02.001\" DesEstesa=\"Sub\" IDSpCap=1 IDCap=2 IDSbCap=3",
        "VoceEP 10 Tariffa=\"03.02.001.001.001\" DesEstesa=\"Intest voce\" UnMisura=\"m2\" Prezzo1=3000 "
        "IDSpCap=1 IDCap=2 IDSbCap=3"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esito e = LeggiCapitolo03("piemonte-livelli", c.righe, false);
    ASSERT_FALSE(e.voci.empty());
    EXPECT_EQ(Righe(e.voci.begin() + 1, e.voci.end()), c.voci);
    EXPECT_TRUE(e.avvisi.empty());
  }
}

// The fixture folder with its line ends made LF or CR alone, or with a
// byte-order mark before each file: the same document.
TEST(Piemonte2001, FineRigaEMarcaDiOrdine) {
  namespace fs = std::filesystem;
  const Righe attesa = test::Traccia(LeggiLire, test::Dato("piemonte"));
  for (const char* forma : {"LF", "CR", "BOM"}) {
    SCOPED_TRACE(forma);
    const std::string dir = test::CartellaTemporanea(std::string("piemonte-") + forma);
    for (const auto& e : fs::directory_iterator(test::Dato("piemonte"))) {
      std::string testo = LeggiFile(e.path().string()), fuori;
      for (size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n' && std::string(forma) != "BOM") {
          fuori += std::string(forma) == "LF" ? "\n" : "\r";
          ++i;
        } else {
          fuori += testo[i];
        }
      }
      if (std::string(forma) == "BOM") fuori = "\xEF\xBB\xBF" + Cp1252ToUtf8(fuori);
      std::ofstream(dir + e.path().filename().string(), std::ios::binary) << fuori;
    }
    EXPECT_EQ(test::Traccia(LeggiLire, dir), attesa);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tarivox
