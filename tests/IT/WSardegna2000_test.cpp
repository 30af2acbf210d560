// The Sardinia 2000 folder: elementary costs, then analyses whose rows refer
// to the items written before them (data/genera_sardegna.py lists the rule
// each line exercises).
#include "IT/WSardegna2000.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
      "RigoAnalisi Tipo=1 IDEP=3 Qt=\"2,5\"",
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
      "RigoAnalisi Tipo=1 IDEP=12 Qt=\"0,1\"",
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

// A record, an analysis or a component that cannot be read ends the run
// with its message, naming the file and the line; nothing is shown and
// skipped.
TEST(Sardegna2000, RigaIlleggibileFermaLaLettura) {
  struct Caso {
    const char* nome;
    const char* file;
    Righe righe;
    std::string messaggio;
    long riga;
  };
  const Caso casi[] = {
      {"prezzo n.d.", "A0101 NOLI.txt",
       {"Codice\xA7" "Descrizione\xA7Unit\xE0\xA7Prezzo", "A.0101\xA7Operaio\xA7ora\xA7n.d.",
        "A.0102\xA7Manovale\xA7ora\xA7" "20.000"},
       "Il prezzo \"n.d.\" della voce \"A.0101\" non \xE8 un numero valido.", 2},
      {"sotto-riga con prezzo n.d.", "A0101 NOLI.txt",
       {"A.0200\xA7Noli\xA7", "01)\xA7portata 10 t\xA7ora\xA7n.d.", "02)\xA7portata 20 t\xA7ora\xA7" "50.000"},
       "Il prezzo \"n.d.\" della voce \"A.0200.01\" non \xE8 un numero valido.", 2},
      {"campi mancanti", "A0101 NOLI.txt",
       {"A.0350\xA7Record senza prezzo\xA7m", "A.0400\xA7Ultimo record\xA7m\xA7" "1.500"},
       "Il record \"A.0350\xA7Record senza prezzo\xA7m\" ha meno campi di quelli attesi.", 1},
      {"analisi con prezzo n.d.", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "\xA7PREZZO DA APPLICARE\xA7\xA7n.d.\xA7",
        "\xA7unit\xE0 di misura dell'analisi: m3"},
       "Il prezzo \"n.d.\" dell'analisi \"B.01.1\" non \xE8 un numero valido.", 2},
      {"analisi con la virgola", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "[Z.1] Sabbia", "\xA7m3\xA7" "1\xA7\xA7" "10",
        "\xA7PREZZO DA APPLICARE\xA7\xA7" "12,5\xA7", "\xA7unit\xE0 di misura dell'analisi: m3"},
       "Il prezzo \"12,5\" dell'analisi \"B.01.1\" non \xE8 un numero valido.", 2},
      {"componente con prezzo n.d.", "B0101 PROVA.txt",
       {"B.01", "1)\xA7Prima", "\xA7 -", "[Z.1] Sabbia", "\xA7m3\xA7" "1\xA7\xA7n.d.",
        "\xA7PREZZO DA APPLICARE\xA7\xA7" "7\xA7", "\xA7unit\xE0 di misura dell'analisi: m3"},
       "Il prezzo \"n.d.\" del componente [Z.1] non \xE8 un numero valido.", 5},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::string dir = test::CartellaTemporanea(std::string("sardegna-illeggibile-") + c.nome);
    Scrivi(dir + c.file, c.righe);
    test::SinkRegistrato sink;
    try {
      test::Traccia(Leggi, dir);
      ADD_FAILURE() << "the reading went through";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
      EXPECT_EQ(e.Dove().file, dir + c.file);
      EXPECT_EQ(e.Dove().riga, c.riga);
    }
    EXPECT_TRUE(sink.Messaggi().empty());
    fs::remove_all(dir);
  }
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
