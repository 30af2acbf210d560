#include "IT/WTrento.h"

#include <gtest/gtest.h>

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
      // Sub-items of the article: its short text, or its collected description, before their own.
      "VoceEP 2 Tariffa=\"A.01.10.0005.00a\" Articolo=\"A.01.10.05.a\" DesRidotta=\"Scavo a sezione aperta in "
      "terreno sciolto\" DesEstesa=\" eseguito con mezzi meccanici compreso il carico in terreno sciolto\" "
      "UnMisura=\"m\\xB3\" Prezzo1=1234.57 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 3 Tariffa=\"A.01.10.0005.00b\" Articolo=\"A.01.10.05.b\" DesRidotta=\"Scavo a sezione aperta in "
      "roccia\" DesEstesa=\" eseguito con mezzi meccanici compreso il carico in roccia\" UnMisura=\"m\\xB3\" "
      "Prezzo1=0.13 IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 4 Tariffa=\"A.01.10.0005.00c\" Articolo=\"A.01.10.05.c\" DesRidotta=\"Scavo a sezione aperta oneri "
      "(Percentuale del 5%)\" DesEstesa=\" eseguito con mezzi meccanici compreso il carico oneri (Percentuale del "
      "5%)\" IDSpCap=1 IDCap=1 IDSbCap=1",
      "VoceEP 5 Tariffa=\"A.01.10.0005.00d\" Articolo=\"A.01.10.05.d\" DesRidotta=\"Scavo a sezione aperta su "
      "piu' righe con seconda riga fino a 2 m\" DesEstesa=\" eseguito con mezzi meccanici compreso il carico su "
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
      "DesEstesa=\" testo dell'articolo compreso il carico a b c d e\" IDSpCap=1",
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
      {"A.123.4.56789.1234.7", "A.23.04.6789.234"},
      {"A..1", "A.00.01"},
  };
  for (const auto& [codice, atteso] : casi) EXPECT_EQ(NormalizzaCodiceTrento(codice), atteso) << codice;
}

TEST(Trento, ErroriDellaSorgente) {
  const std::pair<Righe, const char*> casi[] = {
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce\tm\tdodici"},
       "Il prezzo \"dodici\" della voce \"A.01.10.05.a\" non \xE8 un numero valido."},
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce\tm\t"},
       "Il prezzo \"\" della voce \"A.01.10.05.a\" non \xE8 un numero valido."},
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "seguito"},
       "La voce \"A.01.10.05.a\" non ha la riga del prezzo."},
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "coda\tm"},
       "La riga del prezzo della voce \"A.01.10.05.a\" non ha il prezzo."},
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce", "coda\tm\t1,00\tnota"},
       "La riga del prezzo della voce \"A.01.10.05.a\" ha \"nota\" dopo il prezzo."},
      // Lines no rule takes are named, not dropped without a word.
      {{"A\tOPERE EDILI", "B.01\tCapitolo", "testo\tm\t3,00"},
       "La riga \"testo m 3,00\" non \xE8 un'intestazione, un articolo o una voce del prezzario."},
      {{"A.01.10.05\tArticolo", "A.01.10.05.a\tvoce\tm\t1,00", "nota sciolta"},
       "La riga \"nota sciolta\" non \xE8 un'intestazione, un articolo o una voce del prezzario."},
      {{"A\tOPERE EDILI", "\tsenza codice"},
       "La riga \" senza codice\" non \xE8 un'intestazione, un articolo o una voce del prezzario."},
  };
  for (const auto& [righe, messaggio] : casi) {
    try {
      test::Traccia(Leggi, test::FileTemporaneo("trento.txt", righe));
      ADD_FAILURE() << messaggio;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), messaggio);
    }
  }
}

}  // namespace
}  // namespace tarivox
