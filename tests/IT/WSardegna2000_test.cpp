// The Sardinia 2000 folder: elementary costs, then analyses whose rows refer
// to the items written before them (data/genera_sardegna.py lists the rule
// each line exercises).
#include "IT/WSardegna2000.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/traceexport.h"
#include "lettoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using Righe = std::vector<std::string>;

void Scrivi(const std::string& path, const Righe& righe) {
  std::ofstream f(path, std::ios::binary);
  for (const std::string& r : righe) f << r << "\r\n";
}

void Leggi(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioSardegna2000(OpzioniSardegna2000{}, sorgente, exp, ctx);
}

TEST(Sardegna2000, CostiElementariEAnalisi) {
  test::SinkRegistrato sink;
  Righe attese = {
      "ApriDocumento Tipo=0 Ricalcolo=0",
      // Each file is a chapter named after it, written as an item too.
      "SuperCapitolo 1 Codice=\"A\" DesSintetica=\"\" DesEstesa=\"COSTI ELEMENTARI\"",
      "Capitolo 1 Codice=\"A0101\" DesSintetica=\"\" DesEstesa=\"NOLI\"",
      "VoceEP 2 Tariffa=\"A0101\" DesEstesa=\"NOLI\" IDSpCap=1 IDCap=1",
      "VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Operaio specializzato\" UnMisura=\"ora\" Prezzo1=25000 IDSpCap=1 IDCap=1",
      // The parent is not written; its sub-rows carry its code and text.
      "VoceEP 4 Tariffa=\"A.0200.01\" DesEstesa=\"Noli di autocarri portata 10 t\" UnMisura=\"ora\" Prezzo1=40000 "
      "IDSpCap=1 IDCap=1",
      "VoceEP 5 Tariffa=\"A.0200.02\" DesEstesa=\"Noli di autocarri portata 20 t\" UnMisura=\"ora\" Prezzo1=50000 "
      "IDSpCap=1 IDCap=1",
      "VoceEP 6 Tariffa=\"A.0300\" DesEstesa=\"Oneri di sicurezza (Percentuale 5)\" IDSpCap=1 IDCap=1",
      // "§§" joins a continued text with a blank.
      "VoceEP 7 Tariffa=\"A.0500\" DesEstesa=\"Sabbia lavata di fiume\" UnMisura=\"m3\" Prezzo1=30000 IDSpCap=1 "
      "IDCap=1",
      // The last record of a file, once and on its own.
      "VoceEP 8 Tariffa=\"A.0400\" DesEstesa=\"Ultimo record\" UnMisura=\"m\" Prezzo1=1500 IDSpCap=1 IDCap=1",
      "Capitolo 2 Codice=\"A0102\" DesSintetica=\"\" DesEstesa=\"TRASPORTI\"",
      "VoceEP 9 Tariffa=\"A0102\" DesEstesa=\"TRASPORTI\" IDSpCap=1 IDCap=2",
      "VoceEP 10 Tariffa=\"A.0700\" DesEstesa=\"Trasporto a discarica\" UnMisura=\"t\" Prezzo1=8000 IDSpCap=1 IDCap=2",
      "SuperCapitolo 2 Codice=\"B\" DesSintetica=\"\" DesEstesa=\"SEMILAVORATI\"",
      "Capitolo 3 Codice=\"B0201\" DesSintetica=\"\" DesEstesa=\"MALTE\"",
      "VoceEP 11 Tariffa=\"B0201\" DesEstesa=\"MALTE\" IDSpCap=2 IDCap=3",
      // A written component refers to its item and carries its quantity;
      // another one is a row of its own; a keyword has the empty code.
      "RigoAnalisi Tipo=1 IDEP=3 Qt=\"2.5\"",
      "RigoAnalisi IDEP=-2 Descrizione=\"[X.9999] Cemento\" Misura=\"q\" Qt=\"3\" Prezzo=\"12000\"",
      "RigoAnalisi IDEP=-2 Descrizione=\"[]TRASPORTO\"",
      "VoceEP 12 Tariffa=\"B.02.1\" DesEstesa=\"Malta cementizia dosata a 300 kg\" UnMisura=\"m3\" Prezzo1=75000 "
      "IDSpCap=2 IDCap=3 Analisi=1",
      // No rows: no analysis; no price line: price 0, not the block's before.
      "VoceEP 13 Tariffa=\"B.02.2\" DesEstesa=\"Malta bastarda\" UnMisura=\"kg\" IDSpCap=2 IDCap=3",
      // The unit line that ends the file is read.
      "VoceEP 14 Tariffa=\"B.02.3\" DesEstesa=\"Oneri (Percentuale 3)\" IDSpCap=2 IDCap=3",
      "SuperCapitolo 3 Codice=\"D\" DesSintetica=\"\" DesEstesa=\"LAVORAZIONI FINITE\"",
      "Capitolo 4 Codice=\"D0301\" DesSintetica=\"\" DesEstesa=\"SCAVI\"",
      "VoceEP 15 Tariffa=\"D0301\" DesEstesa=\"SCAVI\" IDSpCap=3 IDCap=4",
      "RigoAnalisi Tipo=1 IDEP=12 Qt=\"0.1\"",
      "VoceEP 16 Tariffa=\"D.03.0001\" DesEstesa=\"Scavo a sezione aperta in terreno di qualsiasi natura\" "
      "UnMisura=\"m3\" Prezzo1=30000 IDSpCap=3 IDCap=4 Analisi=1",
      // The file C01.txt is passed over.
      "ValoreDG DGAnalisi SpeseGenerali=\"15\"",
      "ValoreDG DGAnalisi UtiliImpresa=\"10\"",
      "ValoreDG DGAnalisi SpeseUtili=\"-1\"",
      "DatiGenerali DesTarif=\"Prezzario regione Sardegna\"",
  };
  EXPECT_EQ(test::Traccia(Leggi, test::Dato("sardegna")), attese);
  EXPECT_TRUE(sink.Messaggi().empty());
}

// The items and analysis rows of a folder, without the levels and the
// general data, and the run's warnings.
struct Esito {
  Righe voci;
  Righe avvisi;
};

Esito LeggiCartella(const std::string& dir) {
  Esito e;
  for (const std::string& r : test::Traccia(Leggi, dir, "", &e.avvisi))
    if (r.rfind("VoceEP", 0) == 0 || r.rfind("RigoAnalisi", 0) == 0) e.voci.push_back(r);
  return e;
}

// Each case is one file of the folder: its items (the file's own chapter
// item left out) and the words each warning must hold. Nothing a record
// holds is lost: a price that is no number is 0 and a warning, a record
// short of fields is written with what it has.
TEST(Sardegna2000, OgniRecordScrittoOAvvisato) {
  struct Caso {
    const char* nome;
    const char* file;
    Righe righe;
    Righe voci;
    std::vector<Righe> avvisi;
  };
  const std::string vA = "IDSpCap=1 IDCap=1";
  const Caso casi[] = {
      {"prezzi scritti all'italiana", "A0101 NOLI.txt",
       {"Codice\xA7" "Descrizione\xA7Unit\xE0\xA7Prezzo", "A.01\xA7Uno\xA7m\xA7" "12.50", "A.02\xA7" "Due\xA7m\xA7" "1.250",
        "A.03\xA7Tre\xA7m\xA7-2,50", "A.04\xA7Quattro\xA7m\xA7" "1.234,56"},
       {"VoceEP 3 Tariffa=\"A.01\" DesEstesa=\"Uno\" UnMisura=\"m\" Prezzo1=12.5 " + vA,
        "VoceEP 4 Tariffa=\"A.02\" DesEstesa=\"Due\" UnMisura=\"m\" Prezzo1=1250 " + vA,
        "VoceEP 5 Tariffa=\"A.03\" DesEstesa=\"Tre\" UnMisura=\"m\" Prezzo1=-2.5 " + vA,
        "VoceEP 6 Tariffa=\"A.04\" DesEstesa=\"Quattro\" UnMisura=\"m\" Prezzo1=1234.56 " + vA},
       {}},
      {"prezzo n.d.", "A0101 NOLI.txt",
       {"Codice\xA7" "Descrizione\xA7Unit\xE0\xA7Prezzo", "A.0101\xA7Operaio\xA7ora\xA7n.d.",
        "A.0102\xA7Manovale\xA7ora\xA7" "20.000"},
       {"VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Operaio\" UnMisura=\"ora\" " + vA,
        "VoceEP 4 Tariffa=\"A.0102\" DesEstesa=\"Manovale\" UnMisura=\"ora\" Prezzo1=20000 " + vA},
       {{"\"n.d.\"", "A.0101", "A0101 NOLI.txt", "Riga: 2"}}},
      {"sotto-riga con prezzo n.d.", "A0101 NOLI.txt",
       {"A.0200\xA7Noli\xA7", "01)\xA7portata 10 t\xA7ora\xA7n.d.", "02)\xA7portata 20 t\xA7ora\xA7" "50.000"},
       {"VoceEP 3 Tariffa=\"A.0200.01\" DesEstesa=\"Noli portata 10 t\" UnMisura=\"ora\" " + vA,
        "VoceEP 4 Tariffa=\"A.0200.02\" DesEstesa=\"Noli portata 20 t\" UnMisura=\"ora\" Prezzo1=50000 " + vA},
       {{"\"n.d.\"", "A.0200.01", "Riga: 2"}}},
      {"record senza prezzo e senza unit\xE0", "A0101 NOLI.txt",
       {"A.0350\xA7Record senza prezzo\xA7m", "A.0360\xA7Solo testo", "A.0400\xA7Ultimo record\xA7m\xA7" "1.500"},
       {"VoceEP 3 Tariffa=\"A.0350\" DesEstesa=\"Record senza prezzo\" UnMisura=\"m\" " + vA,
        "VoceEP 4 Tariffa=\"A.0360\" DesEstesa=\"Solo testo\" " + vA,
        "VoceEP 5 Tariffa=\"A.0400\" DesEstesa=\"Ultimo record\" UnMisura=\"m\" Prezzo1=1500 " + vA},
       {}},
      {"righe di seguito unite da un blank", "A0101 NOLI.txt",
       {"A.0600\xA7" "Cemento tipo 325", "in sacchi\xA7q\xA7" "12.000", "A.0700\xA7Sabbia\xA7",
        "\xA7lavata\xA7m3\xA7" "30.000"},
       {"VoceEP 3 Tariffa=\"A.0600\" DesEstesa=\"Cemento tipo 325 in sacchi\" UnMisura=\"q\" Prezzo1=12000 " + vA,
        "VoceEP 4 Tariffa=\"A.0700\" DesEstesa=\"Sabbia lavata\" UnMisura=\"m3\" Prezzo1=30000 " + vA},
       {}},
      {"unit\xE0 o testo vuoti, titolo e nota in testa", "A0101 NOLI.txt",
       {"PREZZARIO REGIONE SARDEGNA 2000", "Note: prezzi in lire", "Regionale \xA7", "A.0101\xA7Senza unita\xA7\xA7" "1.000",
        "A.0102\xA7\xA7ora\xA7" "2.000", "A.0103\xA7Testo\xA7m\xA7" "3.000\xA7"},
       {"VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Senza unita\" Prezzo1=1000 " + vA,
        "VoceEP 4 Tariffa=\"A.0102\" UnMisura=\"ora\" Prezzo1=2000 " + vA,
        "VoceEP 5 Tariffa=\"A.0103\" DesEstesa=\"Testo\" UnMisura=\"m\" Prezzo1=3000 " + vA},
       {}},
      {"testo su pi\xF9 righe che aprono col separatore", "A0101 NOLI.txt",
       {"A.0400\xA7" "Cemento tipo 325 segue", "\xA7in sacchi \xE8 \xB0 m\xB2 \x80", "\xA7" "da 50 kg", "\xA7" "3,50",
        "\xA7" "consegnato\xA7m3\xA7" "10.000"},
       {"VoceEP 3 Tariffa=\"A.0400\" DesEstesa=\"Cemento tipo 325 segue in sacchi \\xE8 \\xB0 m\\xB2 \\x80 da 50 kg 3,50 "
        "consegnato\" UnMisura=\"m3\" Prezzo1=10000 " + vA},
       {}},
      // A line without code holding its own price never replaces the price
      // of the record before it; a line holding only the unit or the price
      // fills that column.
      {"riga senza codice con prezzo dopo un record completo", "A0101 NOLI.txt",
       {"A.0112\xA7Zero\xA7ora\xA7" "0", "\xA7Senza codice con prezzo\xA7ora\xA7" "5.000",
        "A.0113\xA7" "Dopo\xA7m\xA7" "6.000"},
       {"VoceEP 3 Tariffa=\"A.0112\" DesEstesa=\"Zero\" UnMisura=\"ora\" " + vA,
        "VoceEP 4 Tariffa=\"A.0113\" DesEstesa=\"Dopo\" UnMisura=\"m\" Prezzo1=6000 " + vA},
       {{"Senza codice con prezzo", "5.000", "non ha un codice", "Riga: 2"}}},
      {"righe di testo dopo un record completo", "A0101 NOLI.txt",
       {"A.0120\xA7" "Cemento\xA7q\xA7" "9.000", "\xA7in sacchi", "da 50 kg", "\xA7" "consegnato\xA7m3\xA7" "10.000"},
       {"VoceEP 3 Tariffa=\"A.0120\" DesEstesa=\"Cemento in sacchi da 50 kg\" UnMisura=\"q\" Prezzo1=9000 " + vA},
       {{"consegnato", "10.000", "non ha un codice", "Riga: 4"}}},
      {"unit\xE0 e prezzo su righe proprie", "A0101 NOLI.txt",
       {"A.0114\xA7Solo unit\xE0 su riga dopo", "\xA7\xA7m3", "\xA7\xA7\xA7" "7.000",
        "A.0115\xA7" "Completo\xA7kg\xA7" "1.000", "\xA7\xA7\xA7" "2.000"},
       {"VoceEP 3 Tariffa=\"A.0114\" DesEstesa=\"Solo unit\\xE0 su riga dopo\" UnMisura=\"m3\" Prezzo1=7000 " + vA,
        "VoceEP 4 Tariffa=\"A.0115\" DesEstesa=\"Completo\" UnMisura=\"kg\" Prezzo1=1000 " + vA},
       {{"2.000", "non ha un codice", "Riga: 5"}}},
      {"padre con il proprio prezzo", "A0101 NOLI.txt",
       {"A.0200\xA7Noli\xA7ora\xA7" "10.000", "01)\xA7portata 10 t\xA7ora\xA7" "40.000"},
       {"VoceEP 3 Tariffa=\"A.0200\" DesEstesa=\"Noli\" UnMisura=\"ora\" Prezzo1=10000 " + vA,
        "VoceEP 4 Tariffa=\"A.0200.01\" DesEstesa=\"Noli portata 10 t\" UnMisura=\"ora\" Prezzo1=40000 " + vA},
       {}},
      {"intestazione di pagina fra due record", "A0101 NOLI.txt",
       {"PREZZARIO REGIONALE OPERE PUBBLICHE", "A.0101\xA7Operaio\xA7ora\xA7" "25.000",
        "Codice\xA7" "Descrizione\xA7Unit\xE0\xA7Prezzo", "Regionale\xA7\xA7\xA7", "A.0102\xA7Manovale\xA7ora\xA7" "20.000"},
       {"VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Operaio\" UnMisura=\"ora\" Prezzo1=25000 " + vA,
        "VoceEP 4 Tariffa=\"A.0102\" DesEstesa=\"Manovale\" UnMisura=\"ora\" Prezzo1=20000 " + vA},
       {}},
      {"analisi con prezzo n.d.", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "\xA7PREZZO DA APPLICARE\xA7\xA7n.d.\xA7",
        "\xA7unit\xE0 di misura dell'analisi: m3"},
       {"VoceEP 3 Tariffa=\"B.01.1\" DesEstesa=\"Prima\" UnMisura=\"m3\" IDSpCap=1 IDCap=1"},
       {{"\"n.d.\"", "B.01.1", "Riga: 2"}}},
      {"analisi e componente con la virgola e n.d.", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "[Z.1] Sabbia", "\xA7m3\xA7" "1\xA7\xA7n.d.", "[Z.2] Ghiaia",
        "\xA7m3\xA7" "2\xA7\xA7" "1.250,5", "\xA7PREZZO DA APPLICARE\xA7\xA7" "12,5\xA7",
        "\xA7unit\xE0 di misura dell'analisi: m3"},
       {"RigoAnalisi IDEP=-2 Descrizione=\"[Z.1] Sabbia\" Misura=\"m3\" Qt=\"1\"",
        "RigoAnalisi IDEP=-2 Descrizione=\"[Z.2] Ghiaia\" Misura=\"m3\" Qt=\"2\" Prezzo=\"1250.5\"",
        "VoceEP 3 Tariffa=\"B.01.1\" DesEstesa=\"Prima\" UnMisura=\"m3\" Prezzo1=12.5 IDSpCap=1 IDCap=1 Analisi=1"},
       {{"\"n.d.\"", "[Z.1]", "Riga: 5"}}},
      {"record di un solo campo", "A0101 NOLI.txt",
       {"A.0101\xA7Operaio\xA7ora\xA7" "25.000", "A.0600", "A.0700 Sabbia lavata", "A.0800\xA7Ghiaia\xA7m3\xA7" "1.000"},
       {"VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Operaio\" UnMisura=\"ora\" Prezzo1=25000 " + vA,
        "VoceEP 4 Tariffa=\"A.0600\" " + vA, "VoceEP 5 Tariffa=\"A.0700\" DesEstesa=\"Sabbia lavata\" " + vA,
        "VoceEP 6 Tariffa=\"A.0800\" DesEstesa=\"Ghiaia\" UnMisura=\"m3\" Prezzo1=1000 " + vA},
       {}},
      // Quantities are numbers read the Italian way, also in an expression;
      // one that is no number is 0 and a warning.
      {"quantit\xE0 dei componenti", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "[Z.1] Sabbia", "\xA7m3\xA7" "2,5\xA7\xA7" "10", "[Z.2] Ghiaia",
        "\xA7m3\xA7n.d.\xA7\xA7" "20", "[Z.3] Acqua", "\xA7" "espr: 1.250*l\xA7x\xA7" "5",
        "\xA7PREZZO DA APPLICARE\xA7\xA7" "7\xA7", "\xA7unit\xE0 di misura dell'analisi: m3"},
       {"RigoAnalisi IDEP=-2 Descrizione=\"[Z.1] Sabbia\" Misura=\"m3\" Qt=\"2.5\" Prezzo=\"10\"",
        "RigoAnalisi IDEP=-2 Descrizione=\"[Z.2] Ghiaia\" Misura=\"m3\" Qt=\"0\" Prezzo=\"20\"",
        "RigoAnalisi IDEP=-2 Descrizione=\"[Z.3] Acqua\" Misura=\"l\" Qt=\"1250\" Prezzo=\"5\"",
        "VoceEP 3 Tariffa=\"B.01.1\" DesEstesa=\"Prima\" UnMisura=\"m3\" Prezzo1=7 IDSpCap=1 IDCap=1 Analisi=1"},
       {{"\"n.d.\"", "[Z.2]", "quantit\xE0", "Riga: 7"}}},
      {"analisi senza righe di prezzo e unit\xE0 prima della seguente", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "[Z.1] Sabbia", "\xA7m3\xA7" "1\xA7\xA7" "10", "2)\xA7Seconda", "\xA7 -",
        "\xA7PREZZO DA APPLICARE\xA7\xA7" "7\xA7", "\xA7unit\xE0 di misura dell'analisi: m3"},
       {"RigoAnalisi IDEP=-2 Descrizione=\"[Z.1] Sabbia\" Misura=\"m3\" Qt=\"1\" Prezzo=\"10\"",
        "VoceEP 3 Tariffa=\"B.01.1\" DesEstesa=\"Prima\" IDSpCap=1 IDCap=1 Analisi=1",
        "VoceEP 4 Tariffa=\"B.01.2\" DesEstesa=\"Seconda\" UnMisura=\"m3\" Prezzo1=7 IDSpCap=1 IDCap=1"},
       {}},
      // Bytes of another kind of file have no record of the list: named, not
      // written; a real record short of its price is still an item.
      {"primo campo che non e' un codice", "A0101 NOLI.txt",
       {"\x80x: \xFE\xA7rumore\xA7", "A.0101\xA7Operaio\xA7ora"},
       {"VoceEP 3 Tariffa=\"A.0101\" DesEstesa=\"Operaio\" UnMisura=\"ora\" " + vA},
       {{"\"\x80x: \xFE\xA7rumore\xA7\"", "non inizia con un codice", "Riga: 1"}}},
      {"analisi il cui codice non e' un codice", "B0101 PROVA.txt",
       {"B.01", "\x80x\xA7Rumore", "\xA7 -", "\xA7PREZZO DA APPLICARE\xA7\xA7" "7\xA7",
        "\xA7unit\xE0 di misura dell'analisi: m3", "1)\xA7Prima", "\xA7 -", "\xA7PREZZO DA APPLICARE\xA7\xA7" "5\xA7",
        "\xA7unit\xE0 di misura dell'analisi: m3"},
       {"VoceEP 3 Tariffa=\"B.01.1\" DesEstesa=\"Prima\" UnMisura=\"m3\" Prezzo1=5 IDSpCap=1 IDCap=1"},
       {{"\"\x80x\"", "non \xE8 un codice", "Riga: 2"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string dir = test::CartellaTemporanea(std::string("sardegna-casi-") + c.nome);
    Scrivi(dir + c.file, c.righe);
    test::SinkRegistrato sink;
    Esito e = LeggiCartella(dir);
    ASSERT_FALSE(e.voci.empty());
    e.voci.erase(e.voci.begin());  // the file's own chapter
    EXPECT_EQ(e.voci, c.voci);
    ASSERT_EQ(e.avvisi.size(), c.avvisi.size()) << ::testing::PrintToString(e.avvisi);
    for (size_t i = 0; i < c.avvisi.size(); ++i)
      for (const std::string& parola : c.avvisi[i]) EXPECT_NE(e.avvisi[i].find(parola), std::string::npos) << e.avvisi[i];
    EXPECT_TRUE(sink.Messaggi().empty());
    fs::remove_all(dir);
  }
}

// A file whose lines end in CR LF, LF or CR alone, with or without a UTF-8
// byte-order mark (and then in UTF-8), gives one document.
TEST(Sardegna2000, FineRigaEMarcaUtf8) {
  const Righe righe = {"Codice\xA7" "Descrizione\xA7Unit\xE0\xA7Prezzo", "Regionale\xA7\xA7\xA7",
                       "A.0101\xA7Operaio qualificato\xA7ora\xA7" "25.000", "A.0102\xA7" "Cemento tipo 325",
                       "in sacchi\xA7q\xA7" "12.000", "A.0103\xA7Tubo \xD8 20\xA7m\xA7" "1.500"};
  auto scrivi = [&](const std::string& path, const std::string& fine, bool utf8) {
    std::ofstream f(path, std::ios::binary);
    if (utf8) f << "\xEF\xBB\xBF";
    for (const std::string& r : righe) f << (utf8 ? Cp1252ToUtf8(r) : r) << fine;
  };
  Righe attese;
  {
    std::string dir = test::CartellaTemporanea("sardegna-crlf");
    scrivi(dir + "A0101 NOLI.txt", "\r\n", false);
    attese = LeggiCartella(dir).voci;
    fs::remove_all(dir);
  }
  ASSERT_EQ(attese.size(), 4u);
  EXPECT_EQ(attese[2], "VoceEP 4 Tariffa=\"A.0102\" DesEstesa=\"Cemento tipo 325 in sacchi\" UnMisura=\"q\" "
                       "Prezzo1=12000 IDSpCap=1 IDCap=1");
  for (const char* fine : {"\r\n", "\n", "\r"})
    for (bool utf8 : {false, true}) {
      SCOPED_TRACE(std::string(utf8 ? "UTF-8 " : "") + (fine[0] == '\n' ? "LF" : fine[1] ? "CR LF" : "CR"));
      std::string dir = test::CartellaTemporanea("sardegna-fine-riga");
      scrivi(dir + "A0101 NOLI.txt", fine, utf8);
      Esito e = LeggiCartella(dir);
      EXPECT_EQ(e.voci, attese);
      EXPECT_TRUE(e.avvisi.empty());
      fs::remove_all(dir);
    }
}

// A text file outside the sections A, B and D is not read, and a warning
// names it.
TEST(Sardegna2000, FileFuoriSezioneAvvisato) {
  std::string dir = test::CartellaTemporanea("sardegna-fuori-sezione");
  Scrivi(dir + "A0101 NOLI.txt", {"A.0101\xA7Operaio\xA7ora\xA7" "25.000"});
  Scrivi(dir + "C01.txt", {"C.0101\xA7" "Altro\xA7ora\xA7" "5.000"});
  Esito e = LeggiCartella(dir);
  EXPECT_EQ(e.voci.size(), 2u);
  ASSERT_EQ(e.avvisi.size(), 1u);
  EXPECT_NE(e.avvisi[0].find("\"C01.txt\""), std::string::npos) << e.avvisi[0];
  fs::remove_all(dir);
}

// A section file without a single record stops the run, naming the file,
// instead of leaving only its chapter.
TEST(Sardegna2000, SezioneSenzaVociRifiutata) {
  std::string dir = test::CartellaTemporanea("sardegna-senza-voci");
  Scrivi(dir + "A0101 PROVA.txt", {"Codice\xA7" "Descrizione", "Regionale\xA7"});
  try {
    test::Traccia(Leggi, dir);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(),
              "Il file \"A0101 PROVA.txt\" non contiene voci del prezzario: non \xE8 una sezione del prezzario della "
              "Sardegna.");
  }
  fs::remove_all(dir);
}

TEST(Sardegna2000, CartellaSenzaFileDiTesto) {
  std::string dir = test::CartellaTemporanea("sardegna-vuota");
  try {
    test::Traccia(Leggi, dir);
    ADD_FAILURE() << "no error";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Non sono presenti tutti i files necesari alla conversione");
    EXPECT_EQ(e.Caption(), Didascalia::Informazione);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarivox
