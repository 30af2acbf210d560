#include "IT/WBologna97.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBologna97(OpzioniBologna97{}, sorgente, exp, ctx);
}

// A line of the list: type letter, code in columns 2-17, description in
// 22-91, unit in 92-97, price from 98 on.
std::string Riga(char tipo, const std::string& codice, const std::string& pezzo, const std::string& unita = "",
                 const std::string& prezzo = "") {
  return std::string(1, tipo) + codice + std::string(20 - codice.size(), ' ') + pezzo +
         std::string(70 - pezzo.size(), ' ') + unita + std::string(6 - unita.size(), ' ') + prezzo;
}

// A Latin-1 line in UTF-8.
std::string Utf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The trace without the opening of the document and the general data.
Righe Corpo(const Righe& traccia) {
  Righe out;
  for (const std::string& r : traccia)
    if (r.rfind("ApriDocumento", 0) != 0 && r.rfind("ValoreDG", 0) != 0 && r.rfind("DatiGenerali", 0) != 0)
      out.push_back(r);
  return out;
}

// The fixture walks the list's rules record by record (see data/genera_bologna.py).
TEST(Bologna97, RecordDescrizioniELivelli) {
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A title without "." opens a super-chapter and is an item too.
      "SuperCapitolo 1 Codice=\"01\" DesSintetica=\"OPERE EDILI.\" DesEstesa=\"OPERE EDILI.\"",
      "VoceEP 2 Tariffa=\"01\" DesEstesa=\"OPERE EDILI.\" IDSpCap=1",
      // A section with one "." is a chapter; its text comes from the DOS code page too.
      "Capitolo 1 Codice=\"01.001\" DesSintetica=\"Scavi e movimenti di terra in citt\\xE0.\" "
      "DesEstesa=\"Scavi e movimenti di terra in citt\\xE0.\"",
      "VoceEP 3 Tariffa=\"01.001\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0.\" IDSpCap=1 IDCap=1",
      // The section's text first, sentences capitalised; a whole price; the
      // unit from the DOS code page.
      "VoceEP 4 Tariffa=\"01.001.001\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavo di sbancamento. "
      "Compreso il carico.\" UnMisura=\"m\\xB3\" Prezzo1=12500 IDSpCap=1 IDCap=1",
      // Two lines of one code: the texts joined, the first unit, the last price.
      "VoceEP 5 Tariffa=\"01.001.002\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavo a mano in terreno "
      "duro.\" UnMisura=\"m\\xB3\" Prezzo1=45.5 IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"01.001.100\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavi in roccia.\" "
      "IDSpCap=1 IDCap=1",
      // Under the heading, whose code less "00" it holds: the heading's text first.
      "VoceEP 7 Tariffa=\"01.001.101\" DesEstesa=\"Scavi e movimenti di terra in citt\\xE0 scavi in roccia con "
      "martello.\" UnMisura=\"m\\xB3\" Prezzo1=30 IDSpCap=1 IDCap=1",
      // The section 01.002.003 is not written, but its text goes on.
      "VoceEP 8 Tariffa=\"01.002.001\" DesEstesa=\"Sezione non scritta tubo_20 in rame.\" UnMisura=\"m\" Prezzo1=7 "
      "IDSpCap=1 IDCap=1",
      // A new super-chapter leaves no chapter open until its first section.
      "SuperCapitolo 2 Codice=\"02\" DesSintetica=\"IMPIANTI.\" DesEstesa=\"IMPIANTI.\"",
      "VoceEP 9 Tariffa=\"02\" DesEstesa=\"IMPIANTI.\" IDSpCap=2",
      "Capitolo 2 Codice=\"02.001\" DesSintetica=\"Impianti idraulici.\" DesEstesa=\"Impianti idraulici.\"",
      "VoceEP 10 Tariffa=\"02.001\" DesEstesa=\"Impianti idraulici.\" IDSpCap=2 IDCap=2",
      "VoceEP 11 Tariffa=\"02.001.001\" DesEstesa=\"Impianti idraulici lavabo.\" UnMisura=\"cad\" Prezzo1=150 "
      "IDSpCap=2 IDCap=2",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzi informativi opere edili C.C.I.A.A. BOLOGNA\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("bologna.txt")), attese);
}

// How the codes of items make levels, and which items take no text from above.
TEST(Bologna97, LivelliDaiCodici) {
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe attese;
  } casi[] = {
      {"un codice con \".\" e pi\xF9 di sei \"0\" apre un capitolo",
       {Riga('C', "02.000.000", "impianti"), Riga('C', "02.000.011", "voce", "m", "1")},
       {"Capitolo 1 Codice=\"02.000.000\" DesSintetica=\"Impianti.\" DesEstesa=\"Impianti.\"",
        "VoceEP 2 Tariffa=\"02.000.000\" DesEstesa=\"Impianti.\" IDCap=1",
        "VoceEP 3 Tariffa=\"02.000.011\" DesEstesa=\"Impianti voce.\" UnMisura=\"m\" Prezzo1=1 IDCap=1"}},
      {"sette \"0\" nelle colonne 4-12 aprono un supercapitolo e chiudono il capitolo",
       {Riga('B', "01.001", "sezione"), Riga('C', "01.0000.000", "gruppo"), Riga('C', "01.0000.011", "voce", "m", "2")},
       {"Capitolo 1 Codice=\"01.001\" DesSintetica=\"Sezione.\" DesEstesa=\"Sezione.\"",
        "VoceEP 2 Tariffa=\"01.001\" DesEstesa=\"Sezione.\" IDCap=1",
        "SuperCapitolo 1 Codice=\"01.0000.000\" DesSintetica=\"Sezione gruppo.\" DesEstesa=\"Sezione gruppo.\"",
        "VoceEP 3 Tariffa=\"01.0000.000\" DesEstesa=\"Sezione gruppo.\" IDSpCap=1",
        "VoceEP 4 Tariffa=\"01.0000.011\" DesEstesa=\"Sezione gruppo voce.\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1"}},
      {"un codice che inizia con \".\" e ha pi\xF9 di quattro \"0\" nelle colonne 7-12 non prende testo",
       {Riga('B', "01.001", "sezione"), Riga('C', ".01.0000000", "radice")},
       {"Capitolo 1 Codice=\"01.001\" DesSintetica=\"Sezione.\" DesEstesa=\"Sezione.\"",
        "VoceEP 2 Tariffa=\"01.001\" DesEstesa=\"Sezione.\" IDCap=1",
        "SuperCapitolo 1 Codice=\".01.0000000\" DesSintetica=\"Radice.\" DesEstesa=\"Radice.\"",
        "VoceEP 3 Tariffa=\".01.0000000\" DesEstesa=\"Radice.\" IDSpCap=1"}},
      {"una sezione con cinque \"0\" nelle colonne 7-12 \xE8 un capitolo anche con due \".\"",
       {Riga('B', "01.02.00000", "sezione")},
       {"Capitolo 1 Codice=\"01.02.00000\" DesSintetica=\"Sezione.\" DesEstesa=\"Sezione.\"",
        "VoceEP 2 Tariffa=\"01.02.00000\" DesEstesa=\"Sezione.\" IDCap=1"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Corpo(test::Traccia(Leggi, test::FileTemporaneo("bologna.txt", c.sorgente))), c.attese);
  }
}

TEST(Bologna97, FrasiMaiuscole) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> casi[] = {
      {"muratura in mattoni. compresi i ponteggi", "Muratura in mattoni. Compresi i ponteggi."},
      {"  gi\xE0 fatto.   \xE8 finito.  ", "Gi\xE0 fatto. \xC8 finito."},
      {"testo  con    blank", "Testo con blank."},
      {"prima riga\r\nx", "Prima riga\r\nx"},  // a one-letter last line gets no "."
      {"", ""},
      // A NUL byte is a byte of the text: the blanks after it are made
      // single as anywhere else (this once looped for ever).
      {"scavo\0  a   mano"s, "Scavo\0 a mano."s},
  };
  for (const auto& [testo, atteso] : casi) EXPECT_EQ(FrasiMaiuscole(testo), atteso) << testo;
}

// A NUL byte inside a description (data/genera_bologna.py): the list is read
// to its end, the NUL kept as a byte of the text, the records after it whole.
TEST(Bologna97, UnNulNelTestoNonFermaLaLettura) {
  const Righe attese = {
      "VoceEP 2 Tariffa=\"01\" DesEstesa=\"OPERE EDILI.\" IDSpCap=1",
      "VoceEP 3 Tariffa=\"01.001\" DesEstesa=\"Scavo\\x00 a mano.\" UnMisura=\"m\\xB3\" Prezzo1=12.5 IDSpCap=1",
      "VoceEP 4 Tariffa=\"01.002\" DesEstesa=\"Rinterro.\" UnMisura=\"m\\xB3\" Prezzo1=3 IDSpCap=1",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("bologna_nul.txt"), "VoceEP"), attese);
}

// Lines the list cannot hold and prices: a title before the first record
// passes over; a line without record type or code after it is named; a
// price by the Italian routine, one that is no number 0 with a warning; a
// line of text alone does not take its record's price away.
TEST(Bologna97, RigheEPrezzi) {
  const std::string voce = Riga('C', "01.001.001", "scavo", "m", "1.00");
  const std::string voce1 = "VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=1";
  const struct {
    const char* nome;
    Righe righe;
    Righe voci;
    std::string avviso;  // the start of the one warning, "|", its place; empty for none
  } casi[] = {
      {"titolo prima del primo record", {"PREZZI INFORMATIVI 1997", "", voce}, {voce1}, ""},
      {"un'altra lettera di tipo", {voce, Riga('D', "01.001.002", "scavo", "m", "1.00")}, {voce1},
       "La riga \"D01.001.002|Riga: 2)"},
      {"un blank in colonna 1", {voce, "", " 01.001.002 scavo"}, {voce1}, "La riga \"01.001.002 scavo\"|Riga: 3)"},
      {"una riga senza codice", {voce, Riga('C', "", "scavo", "m", "1.00")}, {voce1},
       "La riga \"C|non ha il codice della voce"},
      {"12,50", {Riga('C', "01.001.001", "scavo", "m", "12,50")},
       {"VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=12.5"}, ""},
      {"1.250", {Riga('C', "01.001.001", "scavo", "m", "1.250")},
       {"VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=1250"}, ""},
      {"-2,50", {Riga('C', "01.001.001", "scavo", "m", "-2,50")},
       {"VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo.\" UnMisura=\"m\" Prezzo1=-2.5"}, ""},
      {"n.d.", {voce, Riga('C', "01.001.002", "scavo", "m", "n.d.")},
       {voce1, "VoceEP 3 Tariffa=\"01.001.002\" DesEstesa=\"Scavo.\" UnMisura=\"m\""},
       "Il prezzo \"n.d.\" della voce \"01.001.002\" non \xE8 un numero|Riga: 2)"},
      {"prezzo sulla prima riga, testo sulla seconda",
       {Riga('C', "01.001.013", "prima riga con prezzo", "m", "5.00"), Riga('C', "01.001.013", "seconda riga")},
       {"VoceEP 2 Tariffa=\"01.001.013\" DesEstesa=\"Prima riga con prezzo seconda riga.\" UnMisura=\"m\" Prezzo1=5"},
       ""},
      // A line of the same code with its own unit after a record that has
      // unit and price is a second record (it once replaced the first price).
      {"due record con lo stesso codice",
       {Riga('C', "01.001.011", "primo", "m", "3,00"), Riga('C', "01.001.011", "secondo", "kg", "4,00")},
       {"VoceEP 2 Tariffa=\"01.001.011\" DesEstesa=\"Primo.\" UnMisura=\"m\" Prezzo1=3",
        "VoceEP 3 Tariffa=\"01.001.011\" DesEstesa=\"Secondo.\" UnMisura=\"kg\" Prezzo1=4"},
       ""},
      // A section with a unit and a price of its own keeps them on its item
      // (its price was once nowhere), also one that opens no chapter.
      {"sezione con unita' e prezzo", {voce, Riga('B', "01.002", "capitolo con prezzo", "m", "7,00")},
       {voce1, "VoceEP 3 Tariffa=\"01.002\" DesEstesa=\"Capitolo con prezzo.\" UnMisura=\"m\" Prezzo1=7 IDCap=1"},
       ""},
      {"sottosezione con unita' e prezzo", {voce, Riga('B', "01.001.002", "sottosezione", "m", "3,00")},
       {voce1, "VoceEP 3 Tariffa=\"01.001.002\" DesEstesa=\"Sottosezione.\" UnMisura=\"m\" Prezzo1=3"}, ""},
      // A file with a UTF-8 byte-order mark is no DOS-page text: its letters
      // stay as written (they were once read as DOS bytes).
      {"UTF-8 con BOM", {"\xEF\xBB\xBF" + Utf8(Riga('C', "01.001.001", "scavo \xE0 \xE8 \xB0", "m\xB2", "1,00"))},
       {"VoceEP 2 Tariffa=\"01.001.001\" DesEstesa=\"Scavo \\xE0 \\xE8 \\xB0.\" UnMisura=\"m\\xB2\" Prezzo1=1"}, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe avvisi;
    EXPECT_EQ(test::Traccia(Leggi, test::FileTemporaneo("bologna.txt", c.righe), "VoceEP", &avvisi), c.voci);
    if (c.avviso.empty()) {
      EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
      continue;
    }
    ASSERT_EQ(avvisi.size(), 1u);
    const size_t sbarra = c.avviso.find('|');
    EXPECT_EQ(avvisi[0].rfind(c.avviso.substr(0, sbarra), 0), 0u) << avvisi[0];
    EXPECT_NE(avvisi[0].find(c.avviso.substr(sbarra + 1)), std::string::npos) << avvisi[0];
  }
}

// Headings alone (titles, sections, records that open a level without unit
// or price) are no list: no item is counted, and the run ends with the
// program's "no items" error.
TEST(Bologna97, SoloIntestazioniNessunaVoce) {
  const std::vector<Righe> casi = {
      {Riga('A', "01", "OPERE EDILI")},
      {Riga('A', "01", "OPERE EDILI"), Riga('B', "01.001", "scavi"), Riga('C', "02.000.000", "impianti")},
  };
  for (const Righe& righe : casi) {
    ProprietarioExportStandard proprietario;
    TExportTraccia exp(&proprietario);
    exp.ApriDocumento(0, 0);
    ContestoConversione ctx;
    Leggi(test::FileTemporaneo("bologna.txt", righe), exp, ctx);
    EXPECT_EQ(ctx.VociScritte(), 0) << righe.back();
  }
}

// A file none of whose lines is a record of the list is some other file:
// refused at its first line.
TEST(Bologna97, FileDiAltraForma) {
  const std::string tipo =
      "La riga non inizia con il tipo di record \"A\", \"B\" o \"C\": il file non \xE8 un prezzario C.C.I.A.A. di "
      "Bologna.";
  test::VerificaErrori(Leggi, "bologna.txt",
                       {{"un file separato da TAB", {"01\t001\tScavo\tm\t1,00"}, tipo, 1},
                        {"una lettera minuscola", {"", Riga('c', "01.001.001", "scavo", "m", "1.00")}, tipo, 2},
                        {"intestazione di colonne", {"Capitolo\tGruppo\tVoce", "01\tA\t01\tScavo"}, tipo, 1}});
}

}  // namespace
}  // namespace tarivox
