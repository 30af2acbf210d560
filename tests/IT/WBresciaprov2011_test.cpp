/*
 * Tests the reader of the 2011 Brescia price list, a text of ";"-separated and mostly quoted
 * fields, by running it through test::Traccia and comparing the trace lines it returns. Sources
 * come either from a fixture in data or from lines written to a temporary file, built with Record
 * or with local lambdas that control the quoting exactly. Most tests narrow the trace to one
 * prefix such as "VoceEP" and, where asked, collect the warnings in a second list. The expected
 * lines show codes padded into two-character pieces and items tied to their super-chapter and
 * chapter by IDSpCap and IDCap. Warnings carry the file path, which tests only know after writing
 * the file, so expected texts hold '@' in its place.
 */
#include "IT/WBresciaprov2011.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Platform/tarivoxerror.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

using Righe = std::vector<std::string>;

// Gives test::Traccia a reader of source, export and context, with default OpzioniBresciaProv2011
// so every test reads with the same settings.
void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBresciaProv2011(OpzioniBresciaProv2011{}, sorgente, exp, ctx);
}

// The fixture walks the source's rules record by record (see data/genera_brescia.py).
TEST(BresciaProv2011, LeggeVociELivelliCodificati) {
  // Super-chapters and chapters are numbered from 1 on their own, while in every expected trace
  // the first item is VoceEP 2; the trace closes with the ValoreDG and DatiGenerali lines.
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // The super-chapter's code is the first part of its column; the
      // levels have no long text.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"Scavi\" DesEstesa=\"\"",
      // Code pieces on two characters; euro sign and unit padding dropped.
      "VoceEP 2 Tariffa=\"0A.01.12\" Articolo=\"art. 1\" DesEstesa=\"Scavo di sbancamento\" UnMisura=\"m\\xB3\" "
      "Prezzo1=12.5 IDSpCap=1 IDCap=1",
      "Capitolo 2 Codice=\"A.2\" DesSintetica=\"Murature\" DesEstesa=\"\"",
      // A ";" between quotes is text.
      "VoceEP 3 Tariffa=\"0A.02.01\" DesEstesa=\"Muratura; a due teste\" UnMisura=\"m\\xB2\" Prezzo1=1234.5 "
      "IDSpCap=1 IDCap=2",
      "VoceEP 4 Tariffa=\"0A.02.02\" DesEstesa=\"Maggiorazione (Percentuale del 5%)\" IDSpCap=1 IDCap=2",
      // A line break between quotes is one blank; 7.125 rounds half up.
      "VoceEP 5 Tariffa=\"0A.02.03\" DesEstesa=\"Intonaco civile\" UnMisura=\"m\" Prezzo1=7.13 IDSpCap=1 IDCap=2",
      // ";;" is an empty field, and an unquoted last field is kept.
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "Capitolo 3 Codice=\"B.1\" DesSintetica=\"Idraulica\" DesEstesa=\"\"",
      "VoceEP 6 Tariffa=\"0B.01.01\" DesEstesa=\"Tubo in ferro\" UnMisura=\"kg\" Prezzo1=3 IDSpCap=2 IDCap=3",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario opere edili della Provincia di BRESCIA\"",
  };
  // With no filter argument the whole trace is compared, so this also pins down the opening and
  // closing lines.
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("brescia2011.txt")), attese);
}

// Builds one 13-field record with every field quoted: 1 number "1", 2 code, 4 price, 5 percentage,
// 6 unit "m", 7 description "Voce", 10 and 11 both codiceSuper, 12 chapter text "Cap", 13
// super-chapter text; fields 3, 8 and 9 are empty.
std::string Record(const std::string& codice, const std::string& prezzo, const std::string& percentuale,
                   const std::string& codiceSuper, const std::string& testoSuper) {
  // Example: Record("1","0,00","5","A.1","S") gives
  // "1";"1";"";"0,00";"5";"m";"Voce";"";"";"A.1";"A.1";"Cap";"S", from which the reader takes
  // super-chapter "A" and chapter "A.1".
  return "\"1\";\"" + codice + "\";\"\";\"" + prezzo + "\";\"" + percentuale + "\";\"m\";\"Voce\";\"\";\"\";\"" +
         codiceSuper + "\";\"" + codiceSuper + "\";\"Cap\";\"" + testoSuper + "\"";
}

// A percentage note goes into the description only when the price is zero, and then the unit and
// Prezzo1 are left out; a comma in the percentage stays as written ("2,5%").
TEST(BresciaProv2011, PercentualiECodiciDeiLivelli) {
  // Each case holds a name, the source lines and the VoceEP lines expected from them.
  struct Caso {
    const char* nome;
    Righe sorgente;
    Righe voci;
  } casi[] = {
      // A zero percentage is no percentage, however it is written.
      {"prezzo 0,00 con percentuale 0,00: voce normale a prezzo 0",
       {Record("1", "0,00", "0,00", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" IDSpCap=1 IDCap=1"}},
      {"prezzo 0 con percentuale: la nota resta", {Record("1", "0", "5", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce (Percentuale del 5%)\" IDSpCap=1 IDCap=1"}},
      {"codici 3.9.7 e 3.9.107: due codici", {Record("3.9.7", "1", "", "A.1", "S"), Record("3.9.107", "2", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"03.09.07\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"03.09.107\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"}},
      {"prezzi all'italiana", {Record("1", "12.50", "", "A.1", "S"), Record("2", "1.250", "", "A.1", "S"),
                               Record("3", "-2,50", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=12.5 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1250 IDSpCap=1 IDCap=1",
        "VoceEP 4 Tariffa=\"03\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=-2.5 IDSpCap=1 IDCap=1"}},
      {"percentuale con la virgola", {Record("1", "0,00", "2,5", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce (Percentuale del 2,5%)\" IDSpCap=1 IDCap=1"}},
      {"percentuale con un prezzo: resta la voce col suo prezzo",
       {Record("1", "2,00", "5", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"}},
      {"pezzo lungo del codice: resta intero",
       {Record("123.4", "1", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"123.04\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"}},
      {"stesso codice di super-capitolo in due record: aggiunto una volta",
       {Record("1", "1", "", "A.1", "S"), Record("2", "2", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=2 IDSpCap=1 IDCap=1"}},
      {"super-capitolo senza testo e mai visto: nessun livello",
       {Record("1", "1", "", "A.1", "")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDCap=1"}},
  };
  // All cases share one file name and one assertion, so each run writes its own temporary file.
  for (const Caso& c : casi) {
    // Without the case name a failure would not say which source broke.
    SCOPED_TRACE(c.nome);
    // Only item lines are kept, so the levels Record creates stay out of the comparison.
    Righe voci = test::Traccia(Leggi, test::FileTemporaneo("brescia2011.txt", c.sorgente), "VoceEP");
    // Price example from the cases above: "12.50" is 12.5 but "1.250" is 1250 and "-2,50" is -2.5,
    // so a dot before three digits is read as a thousands mark.
    EXPECT_EQ(voci, c.voci);
  }
}

// An inch mark inside a description stays text: four records, four items
// (the records after it were once swallowed into its description).
TEST(BresciaProv2011, VirgolettaSolaNelTesto) {
  // The description is put between quotes raw, so a lone " inside it is not doubled, as in the
  // source this guards against.
  auto record = [](const std::string& n, const std::string& descrizione) {
    return "\"" + n + "\";\"A.1." + n + "\";\"\";\"1,00\";\"\";\"m\";\"" + descrizione +
           "\";\"\";\"\";\"A.1\";\"A.1\";\"Cap\";\"S\"";
  };
  // The first two records each hold one unbalanced inch mark, which could make the rest of the
  // file look like quoted text.
  const Righe voci = test::Traccia(Leggi,
                                   test::FileTemporaneo("brescia2011.txt", {record("1", "tubo 1/2\" zincato"),
                                                                            record("2", "tubo 3/4\" nero"),
                                                                            record("3", "curva"), record("4", "tee")}),
                                   "VoceEP");
  // Four items prove no later record was absorbed into a description before it.
  ASSERT_EQ(voci.size(), 4u);
  // In the trace the inch mark shows escaped as \" inside DesEstesa.
  EXPECT_EQ(voci[0], "VoceEP 2 Tariffa=\"0A.01.01\" DesEstesa=\"tubo 1/2\\\" zincato\" UnMisura=\"m\" Prezzo1=1 "
                     "IDSpCap=1 IDCap=1");
  // The last record still becomes its own item, numbered 5 with its own code.
  EXPECT_EQ(voci[3], "VoceEP 5 Tariffa=\"0A.01.04\" DesEstesa=\"tee\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1");
}

// Quotes and ";" inside a description, which the list writes as they
// stand: the record keeps its description whole and its levels, or, when
// its fields cannot be told apart, a warning names it and the levels of the
// records after it stay right.
TEST(BresciaProv2011, VirgoletteEPuntoEVirgolaNelTesto) {
  // Unlike Record, the description field comes with its own quoting, so cases can write doubled,
  // missing or unbalanced quotes and ";" as the source would hold them.
  auto record = [](const std::string& codice, const std::string& campoDescrizione) {
    return "\"1\";\"" + codice + "\";\"\";\"1,00\";\"\";\"m\";" + campoDescrizione +
           ";\"\";\"\";\"A.1\";\"A.1\";\"Scavi\";\"OPERE EDILI\"";
  };
  // Every case uses the same level columns, so each expects these two level lines ahead of its
  // items.
  const std::string livelli[] = {
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "Capitolo 1 Codice=\"A.1\" DesSintetica=\"Scavi\" DesEstesa=\"\"",
  };
  // Only the number, the code and the escaped description vary among the expected items.
  auto voce = [](int n, const std::string& tariffa, const std::string& descrizione) {
    return "VoceEP " + std::to_string(n) + " Tariffa=\"" + tariffa + "\" DesEstesa=\"" + descrizione +
           "\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1";
  };
  // A plain record after each tricky one; it turning up as item 0A.01.09 shows the reader found
  // the next record's start again.
  const std::string curva = record("A.1.9", "\"curva\"");
  const struct {
    const char* nome;
    Righe sorgente;
    Righe voci;  // after the two levels
    // The one expected warning with '@' for the file path, or empty for none.
    std::string avviso;
  } casi[] = {
      {"pollice in fondo alla descrizione", {record("A.1.1", "\"tubo 3/4\"\""), curva},
       {voce(2, "0A.01.01", "tubo 3/4\\\""), voce(3, "0A.01.09", "curva")}, ""},
      {"pollice in fondo scritto doppio", {record("A.1.1", "\"tubo 3/4\"\"\""), curva},
       {voce(2, "0A.01.01", "tubo 3/4\\\""), voce(3, "0A.01.09", "curva")}, ""},
      {"virgolette doppie in mezzo", {record("A.1.1", "\"tubo 1/2\"\" zincato\""), curva},
       {voce(2, "0A.01.01", "tubo 1/2\\\" zincato"), voce(3, "0A.01.09", "curva")}, ""},
      {"pollice e punto e virgola in mezzo", {record("A.1.1", "\"tubo 1/2\";3/4\" misto\""), curva},
       {voce(2, "0A.01.01", "tubo 1/2\\\";3/4\\\" misto"), voce(3, "0A.01.09", "curva")}, ""},
      {"riga di mezzo con virgolette e punto e virgola",
       {"\"1\";\"A.1.1\";\"\";\"1,00\";\"\";\"m\";\"Profilo", "\"Tipo B\"; \"C\"",
        "zincato\";\"\";\"\";\"A.1\";\"A.1\";\"Scavi\";\"OPERE EDILI\"", curva},
       {voce(2, "0A.01.01", "Profilo \\\"Tipo B\\\"; \\\"C\\\" zincato"), voce(3, "0A.01.09", "curva")}, ""},
      {"descrizione spezzata dopo un pollice",
       {"\"1\";\"A.1.1\";\"\";\"1,00\";\"\";\"m\";\"tubo 3/4\"", "zincato\";\"\";\"\";\"A.1\";\"A.1\";\"Scavi\";\"OPERE EDILI\"",
        curva},
       {voce(2, "0A.01.01", "tubo 3/4\\\" zincato"), voce(3, "0A.01.09", "curva")}, ""},
      {"descrizione spezzata senza virgolette di chiusura",
       {"\"1\";\"A.1.1\";\"\";\"1,00\";\"\";\"m\";tubo", "zincato;\"\";\"\";\"A.1\";\"A.1\";\"Scavi\";\"OPERE EDILI\"", curva},
       {voce(2, "0A.01.01", "tubo zincato"), voce(3, "0A.01.09", "curva")}, ""},
      {"riga di mezzo con virgolette", {"\"1\";\"A.1.1\";\"\";\"1,00\";\"\";\"m\";\"Uno", "\"Tipo\" B",
                                        "fine\";\"\";\"\";\"A.1\";\"A.1\";\"Scavi\";\"OPERE EDILI\"", curva},
       {voce(2, "0A.01.01", "Uno \\\"Tipo\\\" B fine"), voce(3, "0A.01.09", "curva")}, ""},
      // A field past the last column: the item its columns give, the rest
      // named.
      {"una nota dopo l'ultima colonna", {record("A.1.1", "\"tubo\"") + ";\"nota\"", curva},
       {voce(2, "0A.01.01", "tubo"), voce(3, "0A.01.09", "curva")},
       "Il testo \"nota\" dopo l'ultima colonna del record \"A.1.1\" non \xE8 stato scritto (File: @, Riga: 1)"},
      // The whole separator in a text shifts the columns: named, not written.
      {"il separatore intero nel testo", {record("A.1.1", "\"Voce \";\" separatore\""), curva},
       {voce(2, "0A.01.09", "curva")},
       "Il record \"1 A.1.1 1,00 m Voce separatore A.1 A.1 Scavi OPERE EDILI\" ha 14 campi invece dei 13 attesi e "
       "non \xE8 stato scritto (File: @, Riga: 1)"},
      {"una nota senza virgolette", {record("A.1.1", "\"tubo\"") + ";nota;", curva},
       {voce(2, "0A.01.01", "tubo"), voce(3, "0A.01.09", "curva")},
       "Il testo \"nota\" dopo l'ultima colonna del record \"A.1.1\" non \xE8 stato scritto (File: @, Riga: 1)"},
  };
  // A description split over several source lines is expected joined with one blank, as the "riga
  // di mezzo" cases show.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("brescia2011.txt", c.sorgente);
    Righe avvisi;
    // The empty filter keeps every line; erase_if below then drops all but levels and items.
    Righe traccia = test::Traccia(Leggi, file, "", &avvisi);
    // Expected trace: the two levels, then the case's items.
    Righe attese(std::begin(livelli), std::end(livelli));
    attese.insert(attese.end(), c.voci.begin(), c.voci.end());
    // Only the levels and the items: the opening and the general data are
    // the same for every source.
    std::erase_if(traccia, [](const std::string& r) {
      // rfind(prefix, 0) == 0 is a starts-with test, so "Capitolo" does not match "SuperCapitolo"
      // and both prefixes are needed.
      return r.rfind("SuperCapitolo", 0) != 0 && r.rfind("Capitolo", 0) != 0 && r.rfind("VoceEP", 0) != 0;
    });
    EXPECT_EQ(traccia, attese);
    std::string atteso = c.avviso;
    // Only the first '@' is replaced, which is enough because each warning names one file.
    if (const size_t k = atteso.find('@'); k != std::string::npos) atteso.replace(k, 1, file);
    // An empty avviso requires no warnings at all; otherwise exactly that one line.
    EXPECT_EQ(avvisi, atteso.empty() ? Righe{} : Righe{atteso});
  }
}

// Super-chapters whose code column has no ".": each its own code, two
// super-chapters (they were once one, both of an empty code); without any
// code they are told apart by their texts.
TEST(BresciaProv2011, SuperCapitoliSenzaPunto) {
  // Codes without a dot keep their whole value; the two records of empty code become two
  // super-chapters because their texts differ, and the repeated "A" adds none.
  const Righe attese = {
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"OPERE EDILI\" DesEstesa=\"\"",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"IMPIANTI\" DesEstesa=\"\"",
      "SuperCapitolo 3 Codice=\"\" DesSintetica=\"NOTE\" DesEstesa=\"\"",
      "SuperCapitolo 4 Codice=\"\" DesSintetica=\"VARIE\" DesEstesa=\"\"",
  };
  // The "SuperCapitolo" filter keeps only super-chapter lines.
  const Righe t = test::Traccia(
      Leggi, test::FileTemporaneo("brescia2011.txt", {Record("1", "1", "", "A", "OPERE EDILI"), Record("2", "1", "", "B", "IMPIANTI"),
                                                      Record("3", "1", "", "A", "OPERE EDILI"), Record("4", "1", "", "", "NOTE"),
                                                      Record("5", "1", "", "", "VARIE")}),
      "SuperCapitolo");
  EXPECT_EQ(t, attese);
  // A second read checks the items' links rather than the levels themselves.
  const Righe voci = test::Traccia(
      Leggi, test::FileTemporaneo("brescia2011.txt", {Record("1", "1", "", "A", "OPERE EDILI"), Record("2", "1", "", "B", "IMPIANTI"),
                                                      Record("3", "1", "", "A", "OPERE EDILI")}),
      "VoceEP");
  ASSERT_EQ(voci.size(), 3u);
  // The record with code "B" points to the second super-chapter.
  EXPECT_NE(voci[1].find("IDSpCap=2"), std::string::npos) << voci[1];
  // The record repeating "A" points back to the first super-chapter instead of a new one.
  EXPECT_NE(voci[2].find("IDSpCap=1"), std::string::npos) << voci[2];
}

// Records that are not the common shape and prices that are no number:
// every record with a code or a price is an item or a warning names it;
// a title and the columns' heading pass over without a word.
TEST(BresciaProv2011, RecordFuoriForma) {
  // A title line and the column heading must pass silently; an empty price is 0 with no warning; a
  // price that is no number gives 0 and a warning.
  const struct {
    const char* nome;
    Righe sorgente;
    Righe voci;
    std::string avviso;  // a part of the one warning, empty for none
  } casi[] = {
      {"titolo e intestazione delle colonne",
       {"Prezzario opere edili 2011",
        "\"N\";\"Codice\";\"Art\";\"Prezzo\";\"Perc\";\"UM\";\"Descrizione\";\"\";\"\";\"C\";\"S\";\"TC\";\"TS\"",
        Record("1", "1", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"},
       ""},
      {"prezzo vuoto: 0 senza avviso", {Record("1", "1", "", "A.1", "S"), Record("2", "", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"02\" DesEstesa=\"Voce\" UnMisura=\"m\" IDSpCap=1 IDCap=1"},
       ""},
      {"n.d.: 0 con un avviso", {Record("1", "n.d.", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" IDSpCap=1 IDCap=1"},
       "Il prezzo \"n.d.\" della voce \"01\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. (File: @, Riga: 1)"},
      {"record senza le colonne dei livelli: la voce con quel che ha",
       {Record("1", "1", "", "A.1", "S"), "\"2\";\"A.1.3\";\"\";\"3,00\";\"\";\"m\";\"Tre\";\"\";\"\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1",
        "VoceEP 3 Tariffa=\"0A.01.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=3"},
       ""},
      {"record di meno campi: nominato",
       {Record("1", "1", "", "A.1", "S"), "\"2\";\"A.1.3\";\"\";\"3,00\""},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"},
       "Il record \"2 A.1.3 3,00\" ha 4 campi invece dei 13 attesi e non \xE8 stato scritto (File: @, Riga: 2)"},
      {"riga corta con un numero", {"\"2\";\"A.1\";\"nota\"", Record("1", "1", "", "A.1", "S")},
       {"VoceEP 2 Tariffa=\"01\" DesEstesa=\"Voce\" UnMisura=\"m\" Prezzo1=1 IDSpCap=1 IDCap=1"},
       "La riga \"2 A.1 nota\" non \xE8 una voce del prezzario e non \xE8 stata scritta (File: @, Riga: 1)"},
  };
  // A record of 9 fields is still written, only without IDSpCap and IDCap; one of 4 fields is
  // named by its field count and skipped.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string file = test::FileTemporaneo("brescia2011.txt", c.sorgente);
    Righe avvisi;
    // One call both compares the items and fills avvisi for the check below.
    EXPECT_EQ(test::Traccia(Leggi, file, "VoceEP", &avvisi), c.voci);
    std::string atteso = c.avviso;
    // The warning line number counts source lines, so "Riga: 2" points to the short second record.
    if (const size_t k = atteso.find('@'); k != std::string::npos) atteso.replace(k, 1, file);
    EXPECT_EQ(avvisi, atteso.empty() ? Righe{} : Righe{atteso});
  }
}

// CR LF, LF, CR alone: the same items (CR alone once gave one item of five).
TEST(BresciaProv2011, FineRiga) {
  // The third record is in another chapter and super-chapter, so the line endings must also keep a
  // level change apart.
  const Righe righe = {Record("1", "1", "", "A.1", "S"), Record("2", "2", "", "A.1", "S"),
                       Record("3", "3", "", "B.1", "T")};
  // The baseline is the trace of the file FileTemporaneo writes; each loop pass writes the same
  // records with another ending and must give the same trace.
  const Righe base = test::Traccia(Leggi, test::FileTemporaneo("brescia2011.txt", righe));
  for (const char* fine : {"\n", "\r"}) {
    std::string testo;
    for (const std::string& r : righe) testo += r + fine;
    // Both passes overwrite the same b.txt in the temporary folder.
    const std::string file = test::CartellaTemporanea("b2011") + "b.txt";
    // Binary mode writes "\n" and "\r" as single bytes on every platform, with no translation.
    std::ofstream(file, std::ios::binary) << testo;
    // Printing int(fine[0]) shows 10 or 13, so a failure tells which ending broke.
    EXPECT_EQ(test::Traccia(Leggi, file), base) << int(fine[0]);
  }
  // Guards the baseline itself: if every ending merged the records, the traces would match while
  // holding fewer than three items.
  EXPECT_EQ(std::count_if(base.begin(), base.end(), [](const std::string& r) { return r.rfind("VoceEP", 0) == 0; }), 3);
}

}  // namespace
}  // namespace tarivox
