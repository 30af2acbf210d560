// The Milan folder of four dBASE tables (data/genera_tabelle.cpp lists the
// rule each record exercises).
#include "IT/WCCIAAMilano2004.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"

#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

test::Lettore Con(OpzioniCCIAAMilano2004 o) {
  return [o](const std::string& s, TExportLivelli& exp, ContestoConversione& ctx) {
    LeggiPrezzarioCCIAAMilano2004(o, s, exp, ctx);
  };
}

TEST(CCIAAMilano2004, CapitoliParagrafiEVoci) {
  OpzioniCCIAAMilano2004 o;
  o.Capitoli = {"A01", "B01"};
  o.Prezzi = {"PMAX_1", "PMIN_1"};
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // The chosen chapters and their references, before any item.
      "SuperCapitolo 1 Codice=\"A01\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "SuperCapitolo 2 Codice=\"B01\" DesSintetica=\"IMPIANTI\" DesEstesa=\"IMPIANTI\"",
      "Capitolo 1 Codice=\"01\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
      "Capitolo 2 Codice=\"02\" DesSintetica=\"Murature\" DesEstesa=\"Murature\"",
      "Capitolo 3 Codice=\"01\" DesSintetica=\"Tubazioni\" DesEstesa=\"Tubazioni\"",
      // A bold part in capitals heads a sub-chapter; the markup is removed.
      "SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"SCAVI\" DesEstesa=\"SCAVI e movimenti di terra\"",
      // Items take the paragraph's text and their own after the first ")";
      // prices in the fixed order Min 1, Max 1 whatever the order chosen.
      "VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo a sezione aperta:  fino a 2 m\" UnMisura=\"m\\xB2\" "
      "Prezzo1=12.5 Prezzo2=15 IDSpCap=1 IDCap=1 IDSbCap=1",
      // A first price that is not a number: prices 0, the value in brackets.
      "VoceEP 3 Tariffa=\"A010101B\" DesEstesa=\"Scavo a sezione aperta:  oltre 2 m ( n.d. )\" UnMisura=\"m\\xB2\" "
      "IDSpCap=1 IDCap=1 IDSbCap=1",
      // "A0104040" is passed over; the text is repaired; "-" reads as 0 and
      // only "<sup>" leaves the unit.
      "VoceEP 4 Tariffa=\"A0102001\" DesEstesa=\"Muratura in mattoni di spessore 12 cm a 20\\xB0\" "
      "UnMisura=\"m3</sup>\" Prezzo1=80 IDSpCap=1 IDCap=2",
      // The chapter not chosen is passed over; a paragraph in capitals is a sub-chapter.
      "SubCapitolo 2 Codice=\"B0101\" DesSintetica=\"\" DesEstesa=\"TUBAZIONI\"",
      "VoceEP 5 Tariffa=\"B010101A\" DesEstesa=\"Tubi in metallo: Oneri di sicurezza ( percentuale del 2.5 %)\" "
      "IDSpCap=2 IDCap=3 IDSbCap=2",
      // A decimal comma is read, and the last two records are converted.
      "VoceEP 6 Tariffa=\"B010101B\" DesEstesa=\"Tubi in metallo: Tubo in ferro\" UnMisura=\"m\" Prezzo1=3.2 "
      "Prezzo2=4 IDSpCap=2 IDCap=3 IDSbCap=2",
      "VoceEP 7 Tariffa=\"B010101C\" DesEstesa=\"Tubi in metallo: Ultima voce\" UnMisura=\"cad\" IDSpCap=2 IDCap=3 "
      "IDSbCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario  C.C.I.A.A. Milano\"",
  };
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano")), attese);
}

TEST(CCIAAMilano2004, DueRecordDannoLaLoroVoce) {
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano_due"), "VoceEP"),
            Righe{"VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"Scavi in genere Scavo a mano\" UnMisura=\"m3\" "
                  "Prezzo1=9 IDSpCap=1 IDCap=1"});
}

TEST(CCIAAMilano2004, SoloICapitoliScelti) {
  OpzioniCCIAAMilano2004 o;
  o.Capitoli = {"B01"};
  o.Prezzi = {"PMIN_1"};
  Righe voci = test::Traccia(Con(o), test::Dato("milano"), "VoceEP");
  ASSERT_EQ(voci.size(), 3u);
  EXPECT_EQ(voci[0].substr(0, 27), "VoceEP 2 Tariffa=\"B010101A\"");
}

// The ends of the item table and the records right after a heading
// (data/genera_tabelle.cpp, TabelleMilanoCasi): every item once, with its
// own text or its paragraph's, and nothing made of a paragraph or a heading.
TEST(CCIAAMilano2004, FineTabellaERecordDopoLIntestazione) {
  struct Caso {
    const char* cartella;
    Righe attese;
  };
  const Caso casi[] = {
      {"intestazione_ultima",
       {"VoceEP 2 Tariffa=\"A0102001\" DesEstesa=\"Muratura in mattoni di spessore 12 cm\" IDSpCap=1 IDCap=2",
        "SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\""}},
      {"paragrafo_ultimo",
       {"SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
        "VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo a mano:  in terra\" UnMisura=\"m3\" Prezzo1=12 IDSpCap=1 "
        "IDCap=1 IDSbCap=1"}},
      {"avvertenze_ultime",
       {"VoceEP 2 Tariffa=\"A0102001\" DesEstesa=\"Muratura in mattoni di spessore 12 cm\" IDSpCap=1 IDCap=2",
        "SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI AVVERTENZE: prezzi medi\""}},
      {"voci_sotto_intestazione",
       {"SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
        "VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=9 IDSpCap=1 IDCap=1 "
        "IDSbCap=1",
        "VoceEP 3 Tariffa=\"A0101002\" DesEstesa=\"Scavo con mezzi\" UnMisura=\"m3\" Prezzo1=10 IDSpCap=1 IDCap=1 "
        "IDSbCap=1",
        "VoceEP 4 Tariffa=\"A0101003\" DesEstesa=\"Scavo in roccia\" UnMisura=\"m3\" Prezzo1=11 IDSpCap=1 IDCap=1 "
        "IDSbCap=1"}},
      {"nota_sotto_intestazione",
       {"SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
        "VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo a sezione (*)  fino a 2 m\" UnMisura=\"m3\" Prezzo1=12 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"A010101B\" DesEstesa=\"Scavo a sezione (*)  oltre 2 m\" UnMisura=\"m3\" Prezzo1=13 "
        "IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"paragrafi_fratelli",
       {"VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"SCAVI in terra Voce subito sotto\" UnMisura=\"m3\" Prezzo1=1 "
        "IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"A010101A\" DesEstesa=\"SCAVI in terra Scavo a sezione:  fino a 1,5 m\" UnMisura=\"m3\" "
        "Prezzo1=2 IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"A010102A\" DesEstesa=\"SCAVI in terra Scavo di sbancamento:  con mezzi\" UnMisura=\"m3\" "
        "Prezzo1=3 IDSpCap=1 IDCap=1",
        "VoceEP 5 Tariffa=\"A010102B\" DesEstesa=\"SCAVI in terra Scavo di sbancamento:  a mano\" UnMisura=\"m3\" "
        "Prezzo1=4 IDSpCap=1 IDCap=1"}},
      {"voce_senza_testo",
       {"SubCapitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
        "VoceEP 2 Tariffa=\"A010102\" DesEstesa=\"Paragrafo due:\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"A0101021\" DesEstesa=\"voce codice 8 cifre\" UnMisura=\"m3\" Prezzo1=5 IDSpCap=1 "
        "IDCap=1 IDSbCap=1",
        "VoceEP 4 Tariffa=\"A010102C\" DesEstesa=\"Paragrafo due:\" UnMisura=\"m3\" Prezzo1=6 IDSpCap=1 IDCap=1 "
        "IDSbCap=1"}},
  };
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cartella);
    Righe righe;
    try {
      for (const std::string& r : test::Traccia(Con(o), test::Dato(std::string("milano_casi/") + c.cartella)))
        if (r.rfind("VoceEP", 0) == 0 || r.rfind("SubCapitolo", 0) == 0) righe.push_back(r);
    } catch (const TarivoxError& e) {
      ADD_FAILURE() << e.Messaggio();
    }
    EXPECT_EQ(righe, c.attese);
  }
}

// A price that is no number is no error: the item is written at 0 and a
// warning quotes the text as the price table holds it, with the item's code.
TEST(CCIAAMilano2004, PrezzoIlleggibileAvvisato) {
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1", "PMAX_1"};
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano_casi/prezzo_illeggibile"), "VoceEP", &avvisi),
            Righe{"VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"Scavi in genere Scavo a mano\" UnMisura=\"m3\" "
                  "Prezzo1=9 IDSpCap=1 IDCap=1"});
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("A0101001"), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("\"-n.d.\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("PMAX_1"), std::string::npos) << avvisi[0];
}

// An item no paragraph takes up is written with its own text; a priced
// record no rule can write as an item (a heading with a price row) is named.
TEST(CCIAAMilano2004, RecordSenzaRegolaScrittiONominati) {
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano_casi/voce_senza_paragrafo"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=9 IDSpCap=1 "
                   "IDCap=1",
                   "VoceEP 3 Tariffa=\"A0101002\" DesEstesa=\"Scavo con mezzi\" UnMisura=\"m3\" Prezzo1=10 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1"}));
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("\"A0101\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 2"), std::string::npos) << avvisi[0];
}

// Two items with one code keep their own price rows, in order.
TEST(CCIAAMilano2004, CodiceRipetutoConISuoiPrezzi) {
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano_casi/codice_ripetuto"), "VoceEP"),
            (Righe{"VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo:  stesso codice uno\" UnMisura=\"m3\" Prezzo1=12 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 3 Tariffa=\"A010101A\" DesEstesa=\"Scavo:  stesso codice due\" UnMisura=\"m3\" Prezzo1=13 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1",
                   "VoceEP 4 Tariffa=\"A010101B\" DesEstesa=\"Scavo:  altro codice\" UnMisura=\"m3\" Prezzo1=14 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1"}));
}

// A price row no item record takes up (its code has no record, or its item
// has fewer records than rows) is named by a warning with code and row.
TEST(CCIAAMilano2004, RighePrezzoSenzaVoceNominate) {
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  std::vector<std::string> avvisi;
  EXPECT_EQ(test::Traccia(Con(o), test::Dato("milano_casi/prezzi_senza_voce"), "VoceEP", &avvisi),
            (Righe{"VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo:  uno\" UnMisura=\"m3\" Prezzo1=1 "
                   "IDSpCap=1 IDCap=1 IDSbCap=1"}));
  ASSERT_EQ(avvisi.size(), 2u);
  EXPECT_NE(avvisi[0].find("\"A019999Z\""), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[0].find("Riga: 2"), std::string::npos) << avvisi[0];
  EXPECT_NE(avvisi[1].find("\"A010101A\""), std::string::npos) << avvisi[1];
  EXPECT_NE(avvisi[1].find("Riga: 3"), std::string::npos) << avvisi[1];
}

// Prices as the lists write them, each read the Italian way; only a text
// that is still no number is named by a warning.
TEST(CCIAAMilano2004, PrezziScritti) {
  struct Caso {
    const char* codice;
    double prezzo1, prezzo2;
    const char* nota;      // the text's end
    const char* avviso;    // the text a warning quotes, or nothing
  };
  const Caso casi[] = {
      {"A010101A", 1234.56, 0, "migliaia e decimali", nullptr},
      {"A010101B", 1234, 0, "migliaia", nullptr},
      {"A010101C", 12.5, 0, "euro", nullptr},
      {"A010101D", -5, 0, "negativo", nullptr},  // a lone "-" is no price
      {"A010101E", 0, 7, "a corpo ( a corpo )", "a corpo"},
      {"A010101F", 12.5, 0, "punto decimale", nullptr},
      {"A010101G", 1250, 0, "punto delle migliaia", nullptr},
      {"A010101H", -2.5, 0, "virgola negativa", nullptr},
      {"A010101I", 0, 0, "non disponibile ( n.d. )", "n.d."},
      {"A010101J", 0, 0, "trattino", nullptr},
      {"A010101K", 9, 0, "secondo illeggibile", "-n.d."},
  };
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1", "PMAX_1"};
  std::vector<std::string> avvisi;
  const Righe voci = test::Traccia(Con(o), test::Dato("milano_casi/prezzi_scritti"), "VoceEP", &avvisi);
  ASSERT_EQ(voci.size(), std::size(casi));
  size_t attesi = 0;
  for (size_t i = 0; i < std::size(casi); ++i) {
    const Caso& c = casi[i];
    SCOPED_TRACE(c.codice);
    const std::string& v = voci[i];
    EXPECT_NE(v.find(std::string("Tariffa=\"") + c.codice + "\""), std::string::npos) << v;
    EXPECT_NE(v.find(std::string(c.nota) + "\""), std::string::npos) << v;
    auto campo = [&](const char* nome, double atteso) {
      const size_t p = v.find(std::string(" ") + nome + "=");
      const double letto = p == std::string::npos ? 0 : std::stod(v.substr(p + std::string(nome).size() + 2));
      EXPECT_DOUBLE_EQ(letto, atteso) << nome << " in " << v;
    };
    campo("Prezzo1", c.prezzo1);
    campo("Prezzo2", c.prezzo2);
    if (c.avviso) {
      ++attesi;
      bool trovato = false;
      for (const std::string& a : avvisi)
        trovato = trovato || (a.find(c.codice) != std::string::npos &&
                              a.find(std::string("\"") + c.avviso + "\"") != std::string::npos);
      EXPECT_TRUE(trovato) << "no warning names " << c.codice;
    }
  }
  EXPECT_EQ(avvisi.size(), attesi);
}

// Items after a heading and between paragraphs: each paragraph's items keep
// their paragraph's text, whatever stands before it.
TEST(CCIAAMilano2004, OgniParagrafoIlSuoTesto) {
  struct Caso {
    const char* cartella;
    Righe attese;
  };
  const Caso casi[] = {
      {"voce_poi_paragrafi",
       {"VoceEP 2 Tariffa=\"A0101001\" DesEstesa=\"Scavo a mano\" UnMisura=\"m3\" Prezzo1=9 IDSpCap=1 IDCap=1 "
        "IDSbCap=1",
        "VoceEP 3 Tariffa=\"A010101A\" DesEstesa=\"Scavo a sezione obbligata:  in terra\" UnMisura=\"m3\" "
        "Prezzo1=12 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 4 Tariffa=\"A010101B\" DesEstesa=\"Scavo a sezione obbligata:  in roccia\" UnMisura=\"m3\" "
        "Prezzo1=13 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"A010103A\" DesEstesa=\"Scavo di sbancamento:  in terra\" UnMisura=\"m3\" Prezzo1=15 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 6 Tariffa=\"A010103B\" DesEstesa=\"Scavo di sbancamento:  in roccia\" UnMisura=\"m3\" Prezzo1=16 "
        "IDSpCap=1 IDCap=1 IDSbCap=1"}},
      {"voci_isolate_tra_paragrafi",
       {"VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo a sezione obbligata:  in terra\" UnMisura=\"m3\" "
        "Prezzo1=12 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"A010101B\" DesEstesa=\"Scavo a sezione obbligata:  in roccia\" UnMisura=\"m3\" "
        "Prezzo1=13 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 4 Tariffa=\"A010102\" DesEstesa=\"Scavo a mano in roccia\" UnMisura=\"m3\" Prezzo1=14 IDSpCap=1 "
        "IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"A010103A\" DesEstesa=\"Scavo di sbancamento:  in terra\" UnMisura=\"m3\" Prezzo1=15 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 6 Tariffa=\"A010103B\" DesEstesa=\"Scavo di sbancamento:  in roccia\" UnMisura=\"m3\" Prezzo1=16 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 7 Tariffa=\"A010104\" DesEstesa=\"Rinterro con materiale di scavo\" UnMisura=\"m3\" Prezzo1=17 "
        "IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 8 Tariffa=\"A010105A\" DesEstesa=\"Trasporto a discarica:  entro 10 km\" UnMisura=\"t\" "
        "Prezzo1=18 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 9 Tariffa=\"A010105B\" DesEstesa=\"Trasporto a discarica:  oltre 10 km\" UnMisura=\"t\" "
        "Prezzo1=19 IDSpCap=1 IDCap=1 IDSbCap=1"}},
      // A paragraph inside the open one: its items take both texts.
      {"paragrafo_dentro_paragrafo",
       {"VoceEP 2 Tariffa=\"A0102001\" DesEstesa=\"Muratura Voce isolata\" UnMisura=\"m2\" Prezzo1=20 IDSpCap=1 "
        "IDCap=2",
        "VoceEP 3 Tariffa=\"A010201A\" DesEstesa=\"Muratura in mattoni pieni:  spessore 12 cm\" UnMisura=\"m2\" "
        "Prezzo1=30 IDSpCap=1 IDCap=2"}},
      // A paragraph code given twice: the second record's items take its
      // text alone, not both.
      {"paragrafo_ripetuto",
       {"VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Paragrafo uno:  voce a\" UnMisura=\"m3\" Prezzo1=1 IDSpCap=1 "
        "IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"A010101B\" DesEstesa=\"Paragrafo uno ripetuto:  voce b\" UnMisura=\"m3\" Prezzo1=2 "
        "IDSpCap=1 IDCap=1 IDSbCap=1"}},
      // A paragraph whose records the list cannot place is an item with its
      // text once.
      {"paragrafo_senza_voci_collocabili",
       {"VoceEP 2 Tariffa=\"A010102\" DesEstesa=\"Paragrafo due:\" IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 3 Tariffa=\"A0101021\" DesEstesa=\"voce codice 8 cifre\" UnMisura=\"m3\" Prezzo1=5 IDSpCap=1 "
        "IDCap=1 IDSbCap=1"}},
      // A paragraph with its own price and nothing under it is an item; the
      // next paragraph's items do not take its text.
      {"paragrafo_con_prezzo",
       {"VoceEP 2 Tariffa=\"A010101A\" DesEstesa=\"Scavo:  in terra\" UnMisura=\"m3\" Prezzo1=12 IDSpCap=1 IDCap=1 "
        "IDSbCap=1",
        "VoceEP 3 Tariffa=\"A010102\" DesEstesa=\"Paragrafo con prezzo e nessuna voce\" UnMisura=\"m2\" "
        "Prezzo1=14 IDSpCap=1 IDCap=1 IDSbCap=1",
        "VoceEP 4 Tariffa=\"A010103A\" DesEstesa=\"Cemento:  in sacchi\" UnMisura=\"t\" Prezzo1=15 IDSpCap=1 "
        "IDCap=1 IDSbCap=1",
        "VoceEP 5 Tariffa=\"A010103B\" DesEstesa=\"Cemento:  sfuso\" UnMisura=\"t\" Prezzo1=16 IDSpCap=1 "
        "IDCap=1 IDSbCap=1"}},
  };
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cartella);
    EXPECT_EQ(test::Traccia(Con(o), test::Dato(std::string("milano_casi/") + c.cartella), "VoceEP"), c.attese);
  }
}

// The choices the form refuses, a folder without the four tables and a
// chapter the list does not have: the form's own message, no document.
TEST(CCIAAMilano2004, SceltePrezziECartelleRifiutate) {
  struct Caso {
    const char* nome;
    std::vector<std::string> capitoli, prezzi;
    std::string cartella, messaggio;
  };
  const Caso casi[] = {
      {"nessun prezzo", {"A01"}, {}, test::Dato("milano"), "Selezionare almeno un PREZZO da convertire"},
      {"sei prezzi", {"A01"}, {"PMIN_1", "PMAX_1", "PMIN_2", "PMAX_2", "PMIN_3", "PMAX_3"}, test::Dato("milano"),
       "Sono stati gi\xE0 indicati 5 prezzi"},
      {"nessun capitolo", {}, {"PMIN_1"}, test::Dato("milano"), "Selezionare almeno un CAPITOLO da convertire"},
      {"capitolo assente", {"Z99"}, {"PMIN_1"}, test::Dato("milano"),
       "Il capitolo \"Z99\" non \xE8 nella tabella dei capitoli."},
      {"tabelle mancanti", {"A01"}, {"PMIN_1"}, test::Dato("piemonte"),
       "Non sono presenti tutti i files necesari alla conversione"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    OpzioniCCIAAMilano2004 o;
    o.Capitoli = c.capitoli;
    o.Prezzi = c.prezzi;
    try {
      test::Traccia(Con(o), c.cartella);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
    }
  }
}

// The repairs run in their order: an earlier pair can make a later one's text.
TEST(CCIAAMilano2004, RiparazioniInOrdine) {
  const std::pair<std::string, std::string> casi[] = {
      {"\xE2?\"", "-"},                 // the first pair
      {"A\xF8 e \xF8", "\xB0 e \xB0"},  // "A\xF8" before "\xF8"
      {"mA3", "m\xB3"},                 // "mA3" made "m\xB3"
      {"<b>TITOLO</b><br>", "TITOLO"},  // markup removed
      {"&agrave", "\xE0"},
      {"a ~ b", "a - b"},
      {"I>>", "?"},                     // the last pair
      {"  \x07testo\x07  ", "-testo-"},  // control bytes repaired before the trim
  };
  for (const auto& [da, atteso] : casi) EXPECT_EQ(RiparaTestoMilano2004(da), atteso) << da;
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Cut-short tables: an error or a document, never a crash or an endless walk.
TEST(CCIAAMilano2004, TabelleTroncate) {
  namespace fs = std::filesystem;
  const std::string dir = test::CartellaTemporanea("milano-troncate");
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = true;
  o.Prezzi = {"PMIN_1"};
  for (const char* tabella : {"mivoci.dbf", "MIPREZ.DBF", "MICAPI.DBF"}) {
    for (const auto& e : fs::directory_iterator(test::Dato("milano")))
      fs::copy_file(e.path(), dir + e.path().filename().string(), fs::copy_options::overwrite_existing);
    const std::string intero = LeggiFile(test::Dato(std::string("milano/") + tabella));
    for (size_t n = 0; n < intero.size(); n += 37) {
      std::ofstream(dir + tabella, std::ios::binary | std::ios::trunc) << intero.substr(0, n);
      try {
        test::Traccia(Con(o), dir);
      } catch (const TarivoxError&) {
      }
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarivox
