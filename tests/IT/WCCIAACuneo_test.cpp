#include "IT/WCCIAACuneo.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAACuneo(OpzioniCCIAACuneo{}, sorgente, exp, ctx);
}

// The fixture walks the source's rules line by line (see data/genera_fixture.py).
TEST(CCIAACuneo, LeggeCapitoliVociESottovoci) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // "OPERE EDILI - Scavi": the chapter is the part after the dash ...
      "Capitolo 1 Codice=\"\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
      // ... and the first code line with a new second part opens the
      // super-chapter named by the part before it, trailing blank included.
      "SuperCapitolo 1 Codice=\"\" DesSintetica=\"OPERE EDILI \" DesEstesa=\"OPERE EDILI \"",
      "VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Scavo a sezione aperta\" UnMisura=\"m\\xB3\" Prezzo1=12.5 "
      "IDSpCap=1 IDCap=1",
      "SubCapitolo 1 Codice=\"\" DesSintetica=\"Scavi in roccia\" DesEstesa=\"Scavi in roccia\"",
      // Two description lines, the first continued by "segue...", then the
      // sub-items extend the text; the blanks collapse when written.
      "VoceEP 3 Tariffa=\"01.A.02.01.a\" DesEstesa=\"Scavo a mano in terreno   di qualsiasi natura fino a 2 m\" "
      "UnMisura=\"m\\xB3\" Prezzo1=1234.5 IDSpCap=1 IDCap=1 IDSbCap=1",
      // A sub-item's unit is trimmed before the percent test.
      "VoceEP 4 Tariffa=\"01.A.02.01.b\" DesEstesa=\"Scavo a mano in terreno   di qualsiasi natura oltre 2 m (in "
      "percentuale 2.5%)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      // A new chapter clears the sub-chapter.
      "Capitolo 2 Codice=\"\" DesSintetica=\"Idraulica\" DesEstesa=\"Idraulica\"",
      "SuperCapitolo 2 Codice=\"\" DesSintetica=\"IMPIANTI \" DesEstesa=\"IMPIANTI \"",
      // A point before two digits is a decimal point.
      "VoceEP 5 Tariffa=\"02.B.01.01\" DesEstesa=\"Tubo in rame\" UnMisura=\"m\" Prezzo1=8.5 IDSpCap=2 IDCap=2",
      // An item's unit is compared as read: " %" is no percent.
      "VoceEP 6 Tariffa=\"02.B.01.02\" DesEstesa=\"Oneri sicurezza\" UnMisura=\" %\" Prezzo1=3 IDSpCap=2 IDCap=2",
      "VoceEP 7 Tariffa=\"02.B.01.03\" DesEstesa=\"Maggiorazione (in percentuale 10%)\" IDSpCap=2 IDCap=2",
      // "A" again: back to super-chapter 1 without adding one.
      "VoceEP 8 Tariffa=\"02.A.01.04\" DesEstesa=\"Ritorno\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=2",
      // The blank line and the short line before were passed over; a line
      // without its price column is read with price 0.
      "VoceEP 9 Tariffa=\"02.A.01.05\" DesEstesa=\"Voce corta\" UnMisura=\"m\" IDSpCap=1 IDCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario  C.C.I.A.A. Cuneo\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("cuneo.txt")), attese);
}

struct Caso {
  const char* nome;
  Righe sorgente;
  Righe attese;  // the level and item lines of the trace
};

TEST(CCIAACuneo, LivelliAlleEstremitaDelFile) {
  const Caso casi[] = {
      {"voce prima di ogni capitolo: super-capitolo senza testo, capitolo 0",
       {"01\tA\t01\t01\t\tVoce\tm\t1,00"},
       {"SuperCapitolo 1 Codice=\"\" DesSintetica=\"\" DesEstesa=\"\"",
        "VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1"}},
      {"seconda parte vuota all'inizio: nessun super-capitolo",
       {"01\t\t01\t01\t\tVoce\tm\t1,00"},
       {"VoceEP 2 Tariffa=\"01..01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1"}},
      {"capitolo senza trattino: il testo dal terzo carattere",
       {"\t\t\t\t\t1 Opere varie", "01\tA\t01\t01\t\tVoce\tm\t1,00"},
       {"Capitolo 1 Codice=\"\" DesSintetica=\"Opere varie\" DesEstesa=\"Opere varie\"",
        "SuperCapitolo 1 Codice=\"\" DesSintetica=\"\" DesEstesa=\"\"",
        "VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"}},
      // The list ends a line after its last filled column: "segue..." on a
      // line without the price column still carries the text on.
      {"\"segue\" anche con sette campi soltanto: il testo continua",
       {"01\tA\t01\t01\t\tTramezzo in laterizio\tsegue\x85", "01\tA\t01\t01\t\tforato da 8 cm\t\t",
        "01\tA\t01\t01\ta\tspessore 8 cm\tm\xB2\t22,40"},
       {"SuperCapitolo 1 Codice=\"\" DesSintetica=\"\" DesEstesa=\"\"",
        "VoceEP 2 Tariffa=\"01.A.01.01.a\" DesEstesa=\"Tramezzo in laterizio   forato da 8 cm spessore 8 cm\" "
        "UnMisura=\"m\\xB2\" Prezzo1=22.4 IDSpCap=1"}},
      {"riga vuota e riga corta in mezzo non fermano la lettura",
       {"01\tA\t01\t01\t\tUno\tm\t1", "", "\t", "01\tA", "01\tA\t01\t02\t\tDue\tm\t2"},
       {"SuperCapitolo 1 Codice=\"\" DesSintetica=\"\" DesEstesa=\"\"",
        "VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe traccia = test::Traccia(Leggi, test::FileTemporaneo("cuneo.txt", c.sorgente));
    Righe livelliEVoci;
    for (const std::string& r : traccia)
      if (r.rfind("VoceEP", 0) == 0 || r.find("Capitolo ") != std::string::npos) livelliEVoci.push_back(r);
    EXPECT_EQ(livelliEVoci, c.attese);
  }
}

TEST(CCIAACuneo, Prezzi) {
  const Caso casi[] = {
      {"migliaia con punti o blank, decimali dopo la virgola o il punto",
       {"01\tA\t01\t01\t\tUno\tm\t1 234,50", "01\tA\t01\t02\t\tDue\tm\t12.500", "01\tA\t01\t03\t\tTre\tm\t0.125"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=1234.5 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=12500 IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.A.01.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=0.125 IDSpCap=1"}},
      {"punto decimale, punto delle migliaia, segno",
       {"01\tA\t01\t01\t\tUno\tm\t12.50", "01\tA\t01\t02\t\tDue\tm\t1.250", "01\tA\t01\t03\t\tTre\tm\t-2,50"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=12.5 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=1250 IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.A.01.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=-2.5 IDSpCap=1"}},
      {"la nota di una percentuale dice il prezzo letto",
       {"01\tA\t01\t01\t\tUno\t%\t2,50", "01\tA\t01\t02\t\tDue\t%\t2.5", "01\tA\t01\t03\t\tTre\t%\t10%"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Uno (in percentuale 2.50%)\" IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02\" DesEstesa=\"Due (in percentuale 2.5%)\" IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.A.01.03\" DesEstesa=\"Tre (in percentuale 10%)\" IDSpCap=1"}},
      // Without unit and with a price written with a comma the line is an
      // item, not a description that drops its price; with price 0 it is
      // a description, and the sub-item after it takes its text.
      {"senza unita' ma con un prezzo: una voce",
       {"01\tA\t01\t01\t\tA corpo\t\t12,50", "01\tA\t01\t02\t\tScavo\t\t0,00",
        "01\tA\t01\t02\ta\tin terra\tm\t3"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"A corpo\" Prezzo1=12.5 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02.a\" DesEstesa=\"Scavo in terra\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("cuneo.txt", c.sorgente), "VoceEP"), c.attese);
  }
}

// Prices that are no number, and lines a rule would pass over: the items
// are written, and a warning names each code (or the line) and what it
// holds.
TEST(CCIAACuneo, NienteSiPerdeInSilenzio) {
  struct Caso {
    const char* nome;
    std::vector<std::string> sorgente;
    Righe voci;
    Righe avvisi;  // a text each warning holds, in order
  };
  const Caso casi[] = {
      {"prezzi che non sono numeri",
       {"\t\t\t\t\tOPERE - Scavi", "01\tA\t01\t01\t\tTubo\tm\tabc", "01\tA\t01\t02\t\tScavo\t\tn.d.",
        "01\tA\t01\t03\t\tOneri\t%\tvedi", "01\tA\t01\t04\t\tNolo\tora\t-"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Tubo\" UnMisura=\"m\" IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.02\" DesEstesa=\"Scavo\" IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"01.A.01.03\" DesEstesa=\"Oneri (in percentuale vedi%)\" IDSpCap=1 IDCap=1",
        "VoceEP 5 Tariffa=\"01.A.01.04\" DesEstesa=\"Nolo\" UnMisura=\"ora\" IDSpCap=1 IDCap=1"},
       {"\"abc\" della voce \"01.A.01.01\"", "\"n.d.\" della voce \"01.A.01.02\"",
        "\"vedi\" della voce \"01.A.01.03\"", "\"-\" della voce \"01.A.01.04\""}},
      {"titolo e data in testa, riga tagliata",
       {"PREZZARIO CCIAA CUNEO 2004", "01/01/2004", "01\tA\t01", "01\tA\t01\t01\t\tTubo\tm\t3"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1"},
       {"\"01\" ha meno campi"}},
      {"articolo di un carattere con prezzo",
       {"01\tA\t01\t1\t\tArticolo una cifra\tm\t5,00", "01\tA\t01\t2\t\tSottocapitolo\t\t"},
       {"VoceEP 2 Tariffa=\"01.A.01.1\" DesEstesa=\"Articolo una cifra\" UnMisura=\"m\" Prezzo1=5 IDSpCap=1"},
       {}},
      {"riga senza codice con prezzo",
       {"\t\t\t\t\tce senza codice\tm\t7,00", "01\tA\t01\t01\t\tTubo\tm\t3"},
       {"VoceEP 2 Tariffa=\"01.A.01.01\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1 IDCap=1"},
       {"senza codice"}},
      {"descrizione che nessuna sottovoce riprende",
       {"01\tA\t02\t03\t\tDescrizione sola\t\t", "01\tA\t02\t04\t\tAltra descrizione\t\t",
        "01\tA\t02\t04\ta\tsub a\tm\t2", "01\tA\t02\t05\t\tUltima descrizione\t\t"},
       {"VoceEP 2 Tariffa=\"01.A.02.04.a\" DesEstesa=\"Altra descrizione sub a\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1"},
       {"\"01.A.02.03\"", "\"01.A.02.05\""}},
      {"riga di seguito con un codice suo, ripresa o no",
       {"01\tA\t03\t12\t\tLavorazione\tsegue\x85\t", "01\tA\t03\t13\t\tdi seguito\t\t0",
        "01\tA\t03\t12\ta\tmisura a\tm\t1,50", "01\tA\t04\t20\t\tAltra\tsegue\x85\t",
        "01\tA\t04\t21\t\tseguito mai ripreso\t\t0", "01\tA\t04\t22\ta\tsub b\tm\t2"},
       {"VoceEP 2 Tariffa=\"01.A.03.12.a\" DesEstesa=\"Lavorazione   di seguito misura a\" UnMisura=\"m\" "
        "Prezzo1=1.5 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.04.22.a\" DesEstesa=\"sub b\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1"},
       {"\"01.A.03.13\" continua la descrizione di \"01.A.03.12\"",
        "\"01.A.04.21\" continua la descrizione di \"01.A.04.20\"", "\"01.A.04.20\""}},
      // A sub-item line ended after its text is a sub-item without unit and
      // price, and the sub-item after it keeps its own text.
      {"sottovoce senza le colonne vuote in fondo",
       {"01\tG1\t10\t11\t\tScavo di sbancamento\t\t", "01\tG1\t10\t11\ta\tin terra\tm\xB3\t12,34",
        "01\tG1\t10\t11\tb\tin roccia", "01\tG1\t10\t11\tc\tin acqua\tm\xB3\t15,60"},
       {"VoceEP 2 Tariffa=\"01.G1.10.11.a\" DesEstesa=\"Scavo di sbancamento in terra\" UnMisura=\"m\\xB3\" "
        "Prezzo1=12.34 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.G1.10.11.b\" DesEstesa=\"Scavo di sbancamento in roccia\" IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.G1.10.11.c\" DesEstesa=\"Scavo di sbancamento in acqua\" UnMisura=\"m\\xB3\" "
        "Prezzo1=15.6 IDSpCap=1"},
       {}},
      {"sottovoce di un articolo senza descrizione propria",
       {"01\tA\t01\t03\t\tDescrizione tre\t\t", "01\tA\t01\t03\ta\tsub a\tm\t2",
        "01\tA\t01\t04\t\tVoce quattro\tm\t3,00", "01\tA\t01\t05\tb\tsub senza padre\tm\t4,00"},
       {"VoceEP 2 Tariffa=\"01.A.01.03.a\" DesEstesa=\"Descrizione tre sub a\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1",
        "VoceEP 3 Tariffa=\"01.A.01.04\" DesEstesa=\"Voce quattro\" UnMisura=\"m\" Prezzo1=3 IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.A.01.05.b\" DesEstesa=\"sub senza padre\" UnMisura=\"m\" Prezzo1=4 IDSpCap=1"},
       {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> avvisi;
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("cuneo.txt", c.sorgente), "VoceEP", &avvisi), c.voci);
    ASSERT_EQ(avvisi.size(), c.avvisi.size());
    for (size_t i = 0; i < avvisi.size(); ++i) {
      EXPECT_NE(avvisi[i].find(c.avvisi[i]), std::string::npos) << avvisi[i];
      EXPECT_NE(avvisi[i].find("Riga: "), std::string::npos) << avvisi[i];
    }
  }
}

TEST(CCIAACuneo, SorgenteMancanteEUnErrore) {
  EXPECT_THROW(test::Traccia(Leggi, test::CartellaTemporanea("vuota") + "manca.txt"), TarivoxError);
}

}  // namespace
}  // namespace tarivox
