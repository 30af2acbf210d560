#include "IT/WTrento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioTrento(OpzioniTrento{}, sorgente, exp, ctx);
}

// The fixture walks the source's rules line by line (see data/genera_firenze_trento.py).
TEST(Trento, LeggeLivelliArticoliESottovoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // One-field lines after a heading are its long text; blank ones add nothing.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\" Testo del super capitolo\"",
      "Capitolo 1 Codice=\"A.01\" DesSintetica=\"Scavi\" DesEstesa=\" e movimenti di terra\"",
      "SubCapitolo 1 Codice=\"A.01.10\" DesSintetica=\"Scavi di sbancamento\" DesEstesa=\"\"",
      // Sub-items of the article: its short text, or its code line's text and its collected
      // description, before their own.
      "VoceEP 2 Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Scavo a sezione aperta in "
      "terreno sciolto\" DesEstesa=\"Scavo a sezione aperta eseguito con mezzi meccanici compreso il carico in terreno sciolto\" "
      "UnMisura=\"m\\xB3\" Prezzo1=1234.57 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"A.01.10.0005.00b\" Articolo=\"A.01.10.05.b\" DesRidotta=\"Scavo a sezione aperta in "
      "roccia\" DesEstesa=\"Scavo a sezione aperta eseguito con mezzi meccanici compreso il carico in roccia\" UnMisura=\"m\\xB3\" "
      "Prezzo1=0.13 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"A.01.10.0005.00c\" Articolo=\"A.01.10.05.c\" DesRidotta=\"Scavo a sezione aperta oneri "
      "(Percentuale del 5%)\" DesEstesa=\"Scavo a sezione aperta eseguito con mezzi meccanici compreso il carico oneri (Percentuale del "
      "5%)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"A.01.10.0005.00d\" Articolo=\"A.01.10.05.d\" DesRidotta=\"Scavo a sezione aperta su "
      "piu' righe con seconda riga fino a 2 m\" DesEstesa=\"Scavo a sezione aperta eseguito con mezzi meccanici compreso il carico su "
      "piu' righe con seconda riga fino a 2 m\" UnMisura=\"m\\xB2\" Prezzo1=12 IDSpCap=1 IDCap=1 IDSbCap=1",
      // One of the three items whose unit and price sit one field further right.
      "VoceEP 6 Tariffa=\"B.72.86.0065.009\" Articolo=\"B.72.86.65.9\" DesRidotta=\"Tubazioni diametro 20 "
      "lunghezza 6 m\" DesEstesa=\"Tubazioni diametro 20 lunghezza 6 m\" UnMisura=\"m\" Prezzo1=3.5 IDSpCap=1 "
      "IDCap=1 IDSbCap=1",
      // Outside the current article a four-field line keeps its own text.
      "VoceEP 7 Tariffa=\"Z.01.01.0001.00a\" Articolo=\"Z.01.01.01.a\" DesEstesa=\"Voce isolata\" "
      "UnMisura=\"cad\" Prezzo1=2 IDSpCap=1 IDCap=1 IDSbCap=1",
      // "D" takes every line up to "D.5", a line of four fields too (once dropped).
      "SuperCapitolo 2 Codice=\"D\" DesSintetica=\"NOTE GENERALI\" DesEstesa=\" D.1 non un capitolo x y z w\"",
      "Capitolo 2 Codice=\"D.5\" DesSintetica=\"Capitolo D.5\" DesEstesa=\"\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario Provincia Autonoma di Trento\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("trento2012.txt")), attese);
}

// An article without sub-items ends at the next code of the list: the
// super-chapter, chapter and item after it stay (they once vanished into
// its text); the article itself is an item without price, so its text is
// kept. Its description still takes lines of two fields whose first is no
// code, and lines of five or more fields.
TEST(Trento, ArticoloSenzaSottovoci) {
  const Righe sorgente = {
      "A\tOPERE EDILI",
      "A.01.10.05\tArticolo senza voci",
      "testo dell'articolo",
      "compreso\til carico",
      "a\tb\tc\td\te",
      "B\tIMPIANTI",
      "B.01\tIdraulici",
      "B.01.01.01\tTubi",
      "B.01.01.01.a\tin rame\tm\t3,00",
  };
  const Righe attese = {
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "VoceEP 2 Tariffa=\"A.01.10.0005\" Articolo=\"A.01.10.05\" DesRidotta=\"Articolo senza voci\" "
      "DesEstesa=\"Articolo senza voci testo dell'articolo compreso il carico a b c d e\" IDSpCap=1",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"B.01\" DesSintetica=\"Idraulici\" DesEstesa=\"\"",
      "VoceEP 3 Tariffa=\"B.01.01.0001.00a\" Articolo=\"B.01.01.01.a\" DesRidotta=\"Tubi in rame\" "
      "DesEstesa=\"Tubi in rame\" UnMisura=\"m\" Prezzo1=3 IDSpCap=2 IDCap=1",
  };
  Righe t = test::Traccia(Leggi, test::FileTemporaneo("trento.txt", sorgente));
  Righe corpo;
  for (const std::string& r : t)
    if (r.rfind("VoceEP", 0) == 0 || r.rfind("SuperCapitolo", 0) == 0 || r.rfind("Capitolo", 0) == 0)
      corpo.push_back(r);
  EXPECT_EQ(corpo, attese);
}

TEST(Trento, NormalizzaCodice) {
  const std::pair<const char*, const char*> casi[] = {
      {"B.72.86.65.9", "B.72.86.0065.009"},
      {"A.1.2", "A.01.02"},
      {"A . 1", "A.01"},
      // Longer parts and parts past the fifth stay: codes that differ stay different.
      {"A.123.4.56789.1234.7", "A.123.04.56789.1234.7"},
      {"A.01.10.05.abcd", "A.01.10.0005.abcd"},
      {"A..1", "A.00.01"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodiceTrento(codice), atteso) << codice;
}

// The items of a run and its warnings.
struct Esito {
  Righe voci;
  Righe avvisi;
};
Esito LeggiRighe(const Righe& righe) {
  Esito e;
  e.voci = test::Traccia(Leggi, test::FileTemporaneo("trento.txt", righe), "VoceEP", &e.avvisi);
  return e;
}

// Prices by the one Italian routine; a price that is no number is 0 and a
// warning naming the item, the text and its line.
TEST(Trento, PrezziDellaVoce) {
  const struct {
    const char* prezzo;
    const char* atteso;
    const char* avviso;
  } casi[] = {
      {"12.50", "Prezzo1=12.5", ""},
      {"1.250", "Prezzo1=1250", ""},
      {"1.234,567", "Prezzo1=1234.57", ""},
      {"-2,50", "Prezzo1=-2.5", ""},
      {"n.d.", "", "Il prezzo \"n.d.\" della voce \"A.01.10.05.a\" non \xE8 un numero: la voce \xE8 scritta con "
                   "prezzo 0. (File: "},
      {"", "", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.prezzo);
    const Esito e = LeggiRighe({"A.01.10.05\tArticolo", std::string("A.01.10.05.a\tvoce\tm\t") + c.prezzo,
                           "A.01.10.05.b\taltra\tm\t1,00"});
    ASSERT_EQ(e.voci.size(), 2u);
    const std::string coda = std::string("UnMisura=\"m\"") + (*c.atteso ? " " : "") + c.atteso;
    EXPECT_EQ(e.voci[0].substr(e.voci[0].size() - coda.size()), coda) << e.voci[0];
    if (*c.avviso) {
      ASSERT_EQ(e.avvisi.size(), 1u);
      EXPECT_EQ(e.avvisi[0].rfind(c.avviso, 0), 0u) << e.avvisi[0];
      EXPECT_NE(e.avvisi[0].find("Riga: 2)"), std::string::npos) << e.avvisi[0];
    } else {
      EXPECT_TRUE(e.avvisi.empty());
    }
  }
}

// Lines without data pass over without a word; a line that holds a code or
// a price but that no rule takes is named; a sub-item without its price
// line, or with less on it, is written with what it has.
TEST(Trento, RigheFuoriDalleRegole) {
  const struct {
    const char* nome;
    Righe sorgente;
    Righe voci;
    Righe avvisi;
  } casi[] = {
      {"title and date before the first heading",
       {"PREZZI INFORMATIVI 2012", "aggiornamento del 15/03/2012", "", "A.01.10.05\tArticolo",
        "A.01.10.05.a\tvoce\tm\t3,00", "nota sciolta"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce\" "
        "DesEstesa=\"Articolo voce\" UnMisura=\"m\" Prezzo1=3"},
       {}},
      {"a priced line without code",
       {"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce\tm\t1,00", "testo\tm\t3,00"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce\" "
        "DesEstesa=\"Articolo voce\" UnMisura=\"m\" Prezzo1=1"},
       {"La riga \"testo m 3,00\" non \xE8 un'intestazione, un articolo o una voce del prezzario e non \xE8 "
        "stata scritta (File: @, Riga: 3)"}},
      {"a sub-item whose price line never comes",
       {"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "seguito"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce seguito\" "
        "DesEstesa=\"Articolo voce seguito\""},
       {}},
      {"a sub-item followed by the next sub-item, not by its price line",
       {"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce a", "A.01.10.05.b\tvoce b", "coda\tm\t2,00"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce a\" "
        "DesEstesa=\"Articolo voce a\"",
        "VoceEP Tariffa=\"A.01.10.0005.00b\" Articolo=\"A.01.10.05.b\" DesRidotta=\"Articolo voce b coda\" "
        "DesEstesa=\"Articolo voce b coda\" UnMisura=\"m\" Prezzo1=2"},
       {}},
      {"a price line without price",
       {"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "coda\tm"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce coda\" "
        "DesEstesa=\"Articolo voce coda\" UnMisura=\"m\""},
       {}},
      {"text after the price",
       {"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "coda\tm\t1,00\tnota"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Articolo voce coda\" "
        "DesEstesa=\"Articolo voce coda\" UnMisura=\"m\" Prezzo1=1"},
       {"Il testo \"nota\" dopo il prezzo della voce \"A.01.10.05.a\" non \xE8 stato scritto (File: @, Riga: 3)"}},
      {"an article's text over several lines",
       {"A.01.10.05\tScavo riga uno", "riga due", "riga tre", "A.01.10.05.a\tin terra\tm\t1,00"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Scavo riga uno in terra\" "
        "DesEstesa=\"Scavo riga uno riga due riga tre in terra\" UnMisura=\"m\" Prezzo1=1"},
       {}},
      {"further lines that begin by repeating the code line's text",
       {"A.01.10.05\tScavo", "Scavo a sezione", "A.01.10.05.a\tin terra\tm\t1,00"},
       {"VoceEP Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Scavo in terra\" "
        "DesEstesa=\" Scavo a sezione in terra\" UnMisura=\"m\" Prezzo1=1"},
       {}},
      {"a line without code", {"A\tOPERE EDILI", "\tsenza codice"}, {}, {}},
      {"a trailing TAB",
       {"A.01.10.05\tArticolo\t", "A.01.10.05.m\tcampo in piu\tm\t5,00\t"},
       {"VoceEP Tariffa=\"A.01.10.0005.00m\" Articolo=\"A.01.10.05.m\" DesRidotta=\"Articolo campo in piu\" "
        "DesEstesa=\"Articolo campo in piu\" UnMisura=\"m\" Prezzo1=5"},
       {}},
      // The notes of "D" end at a priced item line: the items after it stay.
      {"super-chapter D without D.5",
       {"D\tIMPIANTI", "D.01\tIdraulici", "D.01.10.05\tTubi", "D.01.10.05.a\tdiam 10\tm\t2,00",
        "D.01.10.05.b\tdiam 12\tm\t3,00"},
       {"VoceEP Tariffa=\"D.01.10.0005.00a\" Articolo=\"D.01.10.05.a\" DesRidotta=\"Tubi diam 10\" "
        "DesEstesa=\"Tubi diam 10\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP Tariffa=\"D.01.10.0005.00b\" Articolo=\"D.01.10.05.b\" DesRidotta=\"Tubi diam 12\" "
        "DesEstesa=\"Tubi diam 12\" UnMisura=\"m\" Prezzo1=3"},
       {}},
      // A chapter coded "D.01" under "D" once became note text with its
      // sub-chapter and article: the items lost their article's text.
      {"chapter, sub-chapter and article under D",
       {"D\tIMPIANTI", "D.01\tIdraulici", "D.01.10\tTubi", "D.01.10.05\tTubo rame", "D.01.10.05.a\tdiam 10\tm\t2,00",
        "D.01.10.05.b\tdiam 12\tm\t3,00"},
       {"VoceEP Tariffa=\"D.01.10.0005.00a\" Articolo=\"D.01.10.05.a\" DesRidotta=\"Tubo rame diam 10\" "
        "DesEstesa=\"Tubo rame diam 10\" UnMisura=\"m\" Prezzo1=2",
        "VoceEP Tariffa=\"D.01.10.0005.00b\" Articolo=\"D.01.10.05.b\" DesRidotta=\"Tubo rame diam 12\" "
        "DesEstesa=\"Tubo rame diam 12\" UnMisura=\"m\" Prezzo1=3"},
       {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("trento.txt", c.sorgente);
    Righe avvisi;
    Righe voci = test::Traccia(Leggi, file, "VoceEP", &avvisi);
    for (std::string& v : voci) v = "VoceEP " + v.substr(v.find(' ', 7) + 1, v.find(" IDSpCap") - v.find(' ', 7) - 1);
    EXPECT_EQ(voci, c.voci);
    Righe attesi = c.avvisi;
    for (std::string& a : attesi)
      if (const size_t k = a.find('@'); k != std::string::npos) a.replace(k, 1, file);
    EXPECT_EQ(avvisi, attesi);
  }
}

// The same list with CR LF, LF or CR alone, with or without a byte-order
// mark, is the same document.
TEST(Trento, FineRigaEBom) {
  const std::string corpo[] = {"PREZZI INFORMATIVI 2012", "A\tOPERE EDILI", "A.01.10.05\tArticolo",
                               "A.01.10.05.a\tvoce", "coda\tm\t1,00", "A.01.10.05.b\taltra\tm\t2,00"};
  Righe attese;
  for (const char* fine : {"\r\n", "\n", "\r"})
    for (const bool bom : {false, true}) {
      std::string testo = bom ? "\xEF\xBB\xBF" : "";
      for (const std::string& r : corpo) testo += r + fine;
      const std::string file = test::CartellaTemporanea("fine") + "trento.txt";
      std::ofstream(file, std::ios::binary) << testo;
      const Righe t = test::Traccia(Leggi, file);
      if (attese.empty()) attese = t;
      EXPECT_EQ(t, attese) << (bom ? "BOM " : "") << int(fine[1] ? 0 : fine[0]);
    }
  EXPECT_EQ(std::count_if(attese.begin(), attese.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }),
            2);
}

}  // namespace
}  // namespace tarivox
