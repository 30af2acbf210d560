/*
 * Tests the reader of the Como chamber price list by writing tab-separated input, running it
 * through test::Traccia and comparing the recorded trace lines and warnings with the expected
 * ones. Leggi adapts the reader to the callable that Traccia takes, Cartella writes a one-file
 * input folder, and LivelliEVoci keeps only level and item lines so a case can ignore the
 * document's opening and general data. The cases cover the shipped "como" fixture, table and title
 * rows, code normalization, price parsing with its warnings, an empty folder, and line endings
 * with or without a byte-order mark.
 */
#include "IT/WCCIAAComo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// Always passes default-constructed OpzioniCCIAAComo, so every case here runs the reader with the
// same options; only the source path changes.
void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioCCIAAComo(OpzioniCCIAAComo{}, sorgente, exp, ctx);
}

// A folder with one file "B01.txt" of these lines.
std::string Cartella(const Righe& righe) {
  // The file name is appended to this string as it stands, and PrezziERigheFuoriForma builds its
  // expected warning paths with the same concatenation, so the two must stay in step.
  std::string c = test::CartellaTemporanea("como");
  // Binary mode stops the stream from translating "\n", so each line ends with exactly the CR LF
  // written below on every platform.
  std::ofstream f(c + "B01.txt", std::ios::binary);
  for (const std::string& r : righe) f << r << "\r\n";
  // The stream is a local, so its destructor flushes and closes B01.txt on return, before the
  // caller hands the folder to the reader.
  return c;
}

// A line is kept if it starts with "VoceEP" or contains "Capitolo " anywhere, which matches
// Capitolo, SuperCapitolo and SubCapitolo lines, including the "(modificato)" updates;
// "DatiGenerali ..." and "ValoreDG ..." are dropped.
Righe LivelliEVoci(const Righe& traccia) {
  Righe out;
  for (const std::string& r : traccia)
    if (r.rfind("VoceEP", 0) == 0 || r.find("Capitolo ") != std::string::npos) out.push_back(r);
  return out;
}

// The fixture walks the list's rules (see data/genera_listini_gruppo1.py).
TEST(CCIAAComo, LeggeSezioniCapitoliGruppiEVoci) {
  // The whole trace in order: opening, then levels and items file by file, then general data, and
  // last the two long-text updates, which the reader emits after DatiGenerali.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // A1.txt: the section title gives the super-chapter A.1.
      "SuperCapitolo 1 Codice=\"A.1\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"OPERE EDILI\"",
      "Capitolo 1 Codice=\"A.1.1\" DesSintetica=\"Scavi e movimenti terra\" DesEstesa=\"Scavi e movimenti terra\"",
      // Six-field items under the group "1": the label keeps its ")".
      "VoceEP 2 Tariffa=\"A.01.001.0001.01)\" DesEstesa=\"Scavo generale  - sbancamento\" UnMisura=\"m\\xB3\" "
      "Prezzo1=12.5 IDSpCap=1 IDCap=1",
      // "da" leaves the unit, trimmed; a minus sign is kept; the "a" row gives price 2.
      "VoceEP 3 Tariffa=\"A.01.001.0001.02)\" DesEstesa=\"Scavo generale  - a mano\" UnMisura=\"m\\xB3\" Prezzo1=-5 "
      "Prezzo2=15 IDSpCap=1 IDCap=1",
      // A price range over two rows.
      "VoceEP 4 Tariffa=\"A.01.001.0001\" DesEstesa=\"Scavo generale Trasporto\" UnMisura=\"da - a\" Prezzo1=12.5 "
      "Prezzo2=15 IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"A.01.001.0001.03)\" DesEstesa=\"Scavo generale  - oneri ( Percentuale 10,5 % )\" IDSpCap=1 "
      "IDCap=1",
      // A lone dash is no price.
      "VoceEP 6 Tariffa=\"A.01.001.0001.04)\" DesEstesa=\"Scavo generale  - smaltimento\" UnMisura=\"t\" IDSpCap=1 "
      "IDCap=1",
      // A2.txt is read before A10.txt; its last row is written.
      "SuperCapitolo 2 Codice=\"A.2\" DesSintetica=\"ELENCO TITOLI\" DesEstesa=\"ELENCO TITOLI\"",
      "VoceEP 7 Tariffa=\"A.02.002.001)\" DesEstesa=\"Demolizioni  - di muri\" UnMisura=\"m\\xB3\" Prezzo1=30 IDSpCap=2",
      "SuperCapitolo 3 Codice=\"A.10\" DesSintetica=\"RIFINITURE\" DesEstesa=\"RIFINITURE\"",
      // A five-field item.
      "VoceEP 8 Tariffa=\"A.10.007\" DesEstesa=\"Intonaco civile\" UnMisura=\"m\\xB2\" Prezzo1=18 IDSpCap=3",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario C.C.I.A.A. Como\"",
      // The one-field lines after the title and after the chapter's text
      // extend their long texts.
      "SuperCapitolo 1 DesEstesa=\"OPERE EDILI E AFFINI\" (modificato)",
      "Capitolo 1 DesEstesa=\"Scavi e movimenti terra eseguiti a macchina\" (modificato)",
  };
  // No filter is given, so any added, missing or reordered trace line, including the opening and
  // the general data, fails this comparison.
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("como")), attese);
}

TEST(CCIAAComo, RigheDelleTabelleEDeiTitoli) {
  // T is a std::string so that expressions such as "5" + T concatenate; with two string literals
  // the + would not build a string.
  const std::string T = "\t";
  struct Caso {
    const char* nome;
    Righe righe;
    Righe attese;
  } casi[] = {
      {"titolo di riga saltato con le righe di un campo dopo; una nota passata",
       {"B.1.2", "Scavi", "TITOLO DI RIGA", "B.1.3", "altro", "5" + T + "Voce" + T + "m" + T + "\x80" + T + "1,00",
        "Tubo (d. 20) - vari", "B.1.4", "Rinterri", "6" + T + "Voce due" + T + "m" + T + "\x80" + T + "2,00"},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0005\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDCap=1",
        "Capitolo 2 Codice=\"B.1.4\" DesSintetica=\"Rinterri\" DesEstesa=\"Rinterri\"",
        "VoceEP 3 Tariffa=\"B.01.004.0006\" DesEstesa=\"Voce due\" UnMisura=\"m\" Prezzo1=2 IDCap=2"}},
      {"riga di tabella: una voce ogni tre campi",
       {"B.1.2", "Tubi", "3" + T + "Tubo" + T + T, T + "a) d. 20" + T + T + T + "b) d. 25" + T + T + T + "c) d. 32" + T + T + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Tubi\" DesEstesa=\"Tubi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0003.0a)\" DesEstesa=\"Tubo - d. 20\" IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0003.0b)\" DesEstesa=\"Tubo - d. 25\" IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0003.0c)\" DesEstesa=\"Tubo - d. 32\" IDCap=1"}},
      // Rows of 10, 11 and 13 fields: every sub-item of the row is written.
      {"riga di tabella di dieci campi",
       {"B.1.2", "Tubi", "3" + T + "Tubo" + T + T, T + "a) d. 20" + T + T + T + "b) d. 25" + T + T + T + "c) d. 32" + T + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Tubi\" DesEstesa=\"Tubi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0003.0a)\" DesEstesa=\"Tubo - d. 20\" IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0003.0b)\" DesEstesa=\"Tubo - d. 25\" IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0003.0c)\" DesEstesa=\"Tubo - d. 32\" IDCap=1"}},
      {"riga di tabella di tredici campi",
       {"B.1.2", "Tubi", "3" + T + "Tubo" + T + T,
        T + "a) d. 20" + T + T + T + "b) d. 25" + T + T + T + "c) d. 32" + T + T + T + "d) d. 40" + T + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Tubi\" DesEstesa=\"Tubi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0003.0a)\" DesEstesa=\"Tubo - d. 20\" IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0003.0b)\" DesEstesa=\"Tubo - d. 25\" IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0003.0c)\" DesEstesa=\"Tubo - d. 32\" IDCap=1",
        "VoceEP 5 Tariffa=\"B.01.002.0003.0d)\" DesEstesa=\"Tubo - d. 40\" IDCap=1"}},
      {"nove campi e percentuale",
       {"B.1.2", "Oneri", "4" + T + "Oneri" + T + T,
        T + "x) vari" + T + T + T + "1) sicurezza" + T + "%" + T + "\x80" + T + "3,5" + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Oneri\" DesEstesa=\"Oneri\"",
        "VoceEP 2 Tariffa=\"B.01.002.0004.01)\" DesEstesa=\"Oneri vari - sicurezza ( Percentuale del 3,5 % )\" IDCap=1"}},
      {"sottogruppo e gruppo in sette campi",
       {"B.1.2", "Opere", "6" + T + "Pavimenti" + T + T, "6a" + T + "in legno" + T + T,
        T + "1) parquet" + T + "m2" + T + "\x80" + T + "40,00" + T,
        T + "Gruppo" + T + T + "9" + T + "Rivestimenti" + T + T,
        T + "1) piastrelle" + T + "m2" + T + "\x80" + T + "20,00" + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Opere\" DesEstesa=\"Opere\"",
        "VoceEP 2 Tariffa=\"B.01.002.006a.01)\" DesEstesa=\"Pavimenti in legno - parquet\" UnMisura=\"m2\" Prezzo1=40 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0009.01)\" DesEstesa=\"Rivestimenti in legno - piastrelle\" UnMisura=\"m2\" "
        "Prezzo1=20 IDCap=1"}},
      // A line holding a number alone after a sub-item goes on with its text
      // (it once dropped itself and the lines after it).
      {"numero solo nel testo di una sottovoce",
       {"B.1.2", "Scavi", "1" + T + "Gruppo" + T + T, T + "1) sub" + T + "m" + T + "\x80" + T + "1,00" + T, "seconda",
        "150", "quarta", T + "2) dopo" + T + "m" + T + "\x80" + T + "2,00" + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0001.01)\" DesEstesa=\"Gruppo  - sub seconda 150 quarta\" UnMisura=\"m\" "
        "Prezzo1=1 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.02)\" DesEstesa=\"Gruppo  - dopo\" UnMisura=\"m\" Prezzo1=2 IDCap=1"}},
      // A group row with a price of its own is an item and heads its
      // sub-items (they once took the code "...0000.01)" and no text).
      {"gruppo con prezzo e sottovoci",
       {"B.1.2", "Scavi", "1" + T + "Gruppo con prezzo" + T + "cad" + T + "\x80" + T + "7,00" + T,
        T + "1) figlio" + T + "m" + T + "\x80" + T + "1,00" + T},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Scavi\" DesEstesa=\"Scavi\"",
        "VoceEP 2 Tariffa=\"B.01.002.0001\" DesEstesa=\"Gruppo con prezzo\" UnMisura=\"cad\" Prezzo1=7 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.01)\" DesEstesa=\"Gruppo con prezzo  - figlio\" UnMisura=\"m\" "
        "Prezzo1=1 IDCap=1"}},
      {"due intervalli di prezzo e riparazione dei testi",
       {"B.1.2", "Noli", "7" + T + "Nolo gru" + T + T,
        T + "fino a 10 m" + T + "da" + T + "\x80" + T + "100,00" + T, T + T + "a" + T + "\x80" + T + "150,00" + T,
        T + "oltre 10 m" + T + "da" + T + "\x80" + T + "200,00" + T, T + T + "a" + T + "\x80" + T + "250,00" + T,
        "8" + T + "Tubo \xC3\xB9 m\xC2\xB2" + T + "m\xC2\xB2" + T + "\x80" + T + "1.200,00"},
       {"Capitolo 1 Codice=\"B.1.2\" DesSintetica=\"Noli\" DesEstesa=\"Noli\"",
        "VoceEP 2 Tariffa=\"B.01.002.0007\" DesEstesa=\"Nolo gru fino a 10 m\" UnMisura=\"da - a\" Prezzo1=100 "
        "Prezzo2=150 Prezzo3=200 Prezzo4=250 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0008\" DesEstesa=\"Tubo \\xF9 m\\xB2\" UnMisura=\"m\\xB2\" Prezzo1=1200 IDCap=1"}},
  };
  // Each case writes its own folder, and only level and item lines are compared, so the
  // expectations skip the document's opening and closing lines.
  for (const Caso& c : casi) {
    // The case's name is attached to any failure reported inside this iteration.
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(LivelliEVoci(test::Traccia(Leggi, Cartella(c.righe))), c.attese);
  }
}

TEST(CCIAAComo, CodiciNormalizzati) {
  // As expected here, the second part is padded to 2 digits, the third to 3 and the fourth to 4,
  // and a trailing letter stays after the digits: "15B" becomes "0015B".
  EXPECT_EQ(NormalizzaCodiceComo("A.1.2.15B"), "A.01.002.0015B");
  // A fifth part is padded to 3 digits: "4" becomes "004".
  EXPECT_EQ(NormalizzaCodiceComo("A.1.2.3.4"), "A.01.002.0003.004");
  // A sixth part is padded to 2 digits, and the seventh part "6" does not appear in the result.
  EXPECT_EQ(NormalizzaCodiceComo("A.1.2.3.4.5.6"), "A.01.002.0003.004.05");
  // Surrounding blanks are trimmed before padding, and a code with only two parts gives just the
  // letter and the padded second part.
  EXPECT_EQ(NormalizzaCodiceComo(" A.1 "), "A.01");
}

TEST(CCIAAComo, CartellaVuota) {
  // The folder is created empty, so the reader finds no list file; the test expects a TarivoxError
  // carrying this exact message.
  try {
    test::Traccia(Leggi, test::CartellaTemporanea("vuota"));
    // Reached only if no exception was thrown; an exception of another type is not caught here and
    // fails the test on its own.
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file indicato non esiste");
  }
}

// Prices read the Italian way, one that is no number 0 and named; rows one
// field off the common shape, without unit or with an empty price are
// items; a group heading no item follows is an item; sub-items past 99 keep
// distinct codes. `%F` in a warning stands for the file's path.
TEST(CCIAAComo, PrezziERigheFuoriForma) {
  // Same tab helper as above, so field separators stay visible in the row literals.
  const std::string T = "\t";
  struct Caso {
    const char* nome;
    Righe righe;
    Righe voci;
    // Expected warnings in order; "%F" in each is replaced by the path of the case's B01.txt
    // before comparing.
    Righe avvisi;
  } casi[] = {
      {"prezzi all'italiana",
       {"B.1.2", "Scavi", "1" + T + "Scavo" + T + T, T + "1) a" + T + "m" + T + "\x80" + T + "12.50" + T,
        T + "2) b" + T + "m" + T + "\x80" + T + "1.250" + T, T + "3) c" + T + "m" + T + "\x80" + T + "-2,50" + T,
        T + "4) d" + T + "m" + T + "\x80" + T + "-" + T},
       {"VoceEP 2 Tariffa=\"B.01.002.0001.01)\" DesEstesa=\"Scavo  - a\" UnMisura=\"m\" Prezzo1=12.5 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.02)\" DesEstesa=\"Scavo  - b\" UnMisura=\"m\" Prezzo1=1250 IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0001.03)\" DesEstesa=\"Scavo  - c\" UnMisura=\"m\" Prezzo1=-2.5 IDCap=1",
        "VoceEP 5 Tariffa=\"B.01.002.0001.04)\" DesEstesa=\"Scavo  - d\" UnMisura=\"m\" IDCap=1"},
       {}},
      {"n.d.: 0 e un avviso",
       {"B.1.2", "Scavi", "5" + T + "Voce" + T + "m" + T + "\x80" + T + "n.d."},
       {"VoceEP 2 Tariffa=\"B.01.002.0005\" DesEstesa=\"Voce\" UnMisura=\"m\" IDCap=1"},
       {"Il prezzo \"n.d.\" della voce \"B.01.002.0005\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
        "(File: %F, Riga: 3)"}},
      {"sottovoci senza unita', senza prezzo, con un campo in meno",
       {"B.1.2", "Scavi", "1" + T + "Scavo" + T + T, T + "2) prova" + T + "m" + T + "\x80" + T + T,
        T + "6) senza unita" + T + T + "\x80" + T + "3,00" + T, T + "8) campo in meno" + T + "m" + T + "6,00"},
       {"VoceEP 2 Tariffa=\"B.01.002.0001.02)\" DesEstesa=\"Scavo  - prova\" UnMisura=\"m\" IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.06)\" DesEstesa=\"Scavo  - senza unita\" Prezzo1=3 IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0001.08)\" DesEstesa=\"Scavo  - campo in meno\" UnMisura=\"m\" Prezzo1=6 IDCap=1"},
       {}},
      {"gruppo con prezzo e TAB in coda; gruppo senza voci in fondo",
       {"B.1.2", "Scavi", "2" + T + "Gruppo con prezzo" + T + "cad" + T + "\x80" + T + "7,00" + T,
        "4" + T + "Ultimo senza prezzo" + T + T},
       {"VoceEP 2 Tariffa=\"B.01.002.0002\" DesEstesa=\"Gruppo con prezzo\" UnMisura=\"cad\" Prezzo1=7 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0004\" DesEstesa=\"Ultimo senza prezzo\" IDCap=1"},
       {}},
      {"intestazione di gruppo su due e tre righe: codice e testo del proprio gruppo",
       {"B.1.2", "Scavi", "1" + T + "Gruppo su una riga" + T + T, T + "1) a" + T + "m" + T + "\x80" + T + "1,00" + T,
        "2" + T + "Gruppo su", "due righe" + T + T, T + "1) b" + T + "m" + T + "\x80" + T + "2,00" + T,
        "3" + T + "Gruppo su", "tre", "righe" + T + T, T + "1) c" + T + "m" + T + "\x80" + T + "3,00" + T},
       {"VoceEP 2 Tariffa=\"B.01.002.0001.01)\" DesEstesa=\"Gruppo su una riga  - a\" UnMisura=\"m\" Prezzo1=1 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0002.01)\" DesEstesa=\"Gruppo su due righe  - b\" UnMisura=\"m\" Prezzo1=2 IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0003.01)\" DesEstesa=\"Gruppo su tre righe  - c\" UnMisura=\"m\" Prezzo1=3 IDCap=1"},
       {}},
      // A one-field line that goes on in lower case after a sub-item is its
      // text's next line (it was once dropped as a row title); an upper-case
      // row title after it still passes over.
      {"riga di testo dopo una sottovoce",
       {"B.1.2", "Scavi", "1" + T + "Gruppo uno" + T + T, T + "2) sub su due" + T + "m" + T + "\x80" + T + "3,00" + T,
        "seconda riga della sub", "e terza", T + "3) altra" + T + "m" + T + "\x80" + T + "4,00" + T, "TITOLO DI RIGA",
        T + "4) ultima" + T + "m" + T + "\x80" + T + "5,00" + T},
       {"VoceEP 2 Tariffa=\"B.01.002.0001.02)\" DesEstesa=\"Gruppo uno  - sub su due seconda riga della sub e terza\" "
        "UnMisura=\"m\" Prezzo1=3 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.03)\" DesEstesa=\"Gruppo uno  - altra\" UnMisura=\"m\" Prezzo1=4 IDCap=1",
        "VoceEP 4 Tariffa=\"B.01.002.0001.04)\" DesEstesa=\"Gruppo uno  - ultima\" UnMisura=\"m\" Prezzo1=5 IDCap=1"},
       {}},
      {"sottovoci oltre la 99",
       {"B.1.2", "Scavi", "1" + T + "Scavo" + T + T, T + "1) uno" + T + "m" + T + "\x80" + T + "1,00" + T,
        T + "100) cento" + T + "m" + T + "\x80" + T + "100,00" + T},
       {"VoceEP 2 Tariffa=\"B.01.002.0001.01)\" DesEstesa=\"Scavo  - uno\" UnMisura=\"m\" Prezzo1=1 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0001.100)\" DesEstesa=\"Scavo  - cento\" UnMisura=\"m\" Prezzo1=100 IDCap=1"},
       {}},
      {"intervallo seguito da una voce, non dalla sua seconda riga",
       {"B.1.2", "Noli", "7" + T + "Nolo gru" + T + T, T + "fino a 10 m" + T + "da" + T + "\x80" + T + "100,00" + T,
        "8" + T + "Tubo" + T + "m" + T + "\x80" + T + "5,00"},
       {"VoceEP 2 Tariffa=\"B.01.002.0007\" DesEstesa=\"Nolo gru fino a 10 m\" UnMisura=\"da - a\" Prezzo1=100 IDCap=1",
        "VoceEP 3 Tariffa=\"B.01.002.0008\" DesEstesa=\"Tubo\" UnMisura=\"m\" Prezzo1=5 IDCap=1"},
       {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The folder is kept so the same path is used both for reading and for the file names inside
    // the expected warnings.
    const std::string cartella = Cartella(c.righe);
    Righe avvisi;
    // Only VoceEP lines are compared, and the reader's warnings are collected into avvisi in the
    // order they were issued.
    EXPECT_EQ(test::Traccia(Leggi, cartella, "VoceEP", &avvisi), c.voci);
    Righe attesi;
    // Taken by value so the replacement edits a copy, not the case table.
    for (std::string a : c.avvisi) {
      // Every expected warning must hold "%F": otherwise find returns npos and replace throws
      // std::out_of_range, ending the test with an exception.
      a.replace(a.find("%F"), 2, cartella + "B01.txt");
      attesi.push_back(a);
    }
    // An empty expected list requires the reader to issue no warning at all for that case.
    EXPECT_EQ(avvisi, attesi);
  }
}

// CR LF, LF, CR alone and a UTF-8 byte-order mark give the same document.
TEST(CCIAAComo, FineRigheEMarcaBOM) {
  // A title line, a chapter code and title, a group row with two sub-items and one five-field
  // item; the currency column is written in UTF-8 here and rewritten per variant below.
  const Righe righe = {"OPERE EDILI", "B.1.2", "Scavi", "1\tScavo\t\t", "\t1) a\tm\t\xE2\x82\xAC\t1,00\t",
                       "\t2) b\tm\t\xE2\x82\xAC\t2,00\t", "5\tVoce\tm\t\xE2\x82\xAC\t3,00"};
  // One trace per line-ending variant, all compared against the first.
  std::vector<Righe> tracce;
  for (const auto& [inizio, fine] : std::vector<std::pair<std::string, std::string>>{
           {"", "\r\n"}, {"", "\n"}, {"", "\r"}, {"\xEF\xBB\xBF", "\r\n"}}) {
    std::string c = test::CartellaTemporanea("como_fine");
    // Binary mode writes the chosen endings and the mark bytes exactly as given.
    std::ofstream f(c + "B01.txt", std::ios::binary);
    // An empty prefix writes nothing; otherwise the three mark bytes open the file.
    f << inizio;
    // Each row is copied, so the byte replacement below never alters righe for the next variant.
    for (std::string r : righe) {
      // Without the mark the file is in the Windows code page.
      if (inizio.empty())
        for (size_t p; (p = r.find("\xE2\x82\xAC")) != std::string::npos;) r.replace(p, 3, "\x80");
      // Every row, the last included, ends with the variant's line ending.
      f << r << fine;
    }
    // Closed explicitly so all bytes reach the file before Traccia reads it; the destructor would
    // run only at the end of the iteration.
    f.close();
    // Only VoceEP lines are kept, so the variants are compared on their items alone.
    tracce.push_back(test::Traccia(Leggi, c, "VoceEP"));
  }
  // The CR LF variant must give three items, the two sub-items of group 1 and item 5, so that a
  // reader producing nothing for every variant cannot pass the comparison below.
  ASSERT_EQ(tracce[0].size(), 3u);
  // Each other variant, by index, must give exactly the same item lines as the CR LF one; the
  // index in the message names the variant that differs.
  for (size_t i = 1; i < tracce.size(); ++i) EXPECT_EQ(tracce[i], tracce[0]) << i;
}

}  // namespace
}  // namespace tarivox
