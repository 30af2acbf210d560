// The publishers' and chambers' price lists of the first group through the
// driver: Flaccovio, Molise, Udine, the Bergamo/Mantova/Verona/Treviso
// folder, the Tuscan engineers' folder, Como and the Cuneo architects' and
// Piacenza Access database. Each procedure once, its document read back;
// wrong-shaped sources give exit 1, a message and no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "driver_support.h"
#include "support/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;
using Righe = std::vector<std::string>;

// These captions select the procedures; several of them share one fixture below.
const char* const kFlaccovio = "Prezzario informativo Ed. FLACCOVIO";
const char* const kMolise = "Prezzario della Regione MOLISE";
const char* const kUdine = "Prezzario opere edili della Provincia di UDINE";
const char* const kBergamo = "Prezzi informativi opere edili C.C.I.A.A. BERGAMO";
const char* const kMantova = "Prezzi informativi opere edili C.C.I.A.A. MANTOVA";
const char* const kVerona = "Prezzi informativi opere edili C.C.I.A.A. VERONA";
const char* const kTreviso = "Prezzi delle opere edili ed affini TREVISO";
const char* const kToscana = "Prezzario Bollettino Ingegneri della TOSCANA";
const char* const kComo = "Prezzi informativi opere edili C.C.I.A.A. COMO";
const char* const kArchCuneo = "Elenco Prezzi Ord. degli Arch. Provincia di Cuneo";
const char* const kPiacenza = "Prezzi informativi delle opere edili C.C.I.A.A. PIACENZA";

// A single Access fixture serves both Cuneo and Piacenza; Cuneo's run reads a copy of it.
const std::string kPrezzario = tarivox::test::PercorsoFixtureCondivisa("access/archcuneo/prezzario.mdb");

// ok holds the load result, since the loaded document is otherwise indistinguishable from an empty
// one.
struct Documento {
  pugi::xml_document doc;
  bool ok = false;
};

// Runs a procedure into a fresh folder and loads its document.
void Converti(const std::string& nome, const std::string& caption, const std::string& sorgente,
              const Righe& opzioni, Documento& d) {
  // A folder named per case, so runs in one test do not overwrite each other; the output name is
  // always "listino".
  std::string out = Cartella(nome);
  Righe a = {"--caption", caption, "--source", sorgente, "--output-dir", out, "--output-name", "listino"};
  // Options go after the named flags, as tarivox-run takes them.
  a.insert(a.end(), opzioni.begin(), opzioni.end());
  Uscita u = Esegui(a);
  // An ASSERT in a void helper returns only from the helper. The test then goes on with d.ok false
  // and an empty document, so the checks that follow fail too.
  ASSERT_EQ(u.codice, 0) << u.testo;
  d.ok = static_cast<bool>(d.doc.load_file((out + "/listino.XQXE").c_str()));
  ASSERT_TRUE(d.ok);
}

std::string Titolo(const pugi::xml_document& doc) {
  // pugixml gives "" for a missing node, so a document without DesTarif compares as an empty
  // title.
  return doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value();
}

TEST(ListiniGruppo1, FileDiTesto) {
  {
    Documento d;
    Converti("flaccovio", kFlaccovio, Dato("flaccovio.tab"), {}, d);
    Righe voci = Voci(d.doc);
    // This is an ASSERT so that indexing voci[0] to voci[2] stays in range.
    ASSERT_EQ(voci.size(), 5u);
    // The writer trims the text and reduces the double blank of a merge.
    EXPECT_EQ(voci[0], "2|F01|Scavo a mano|m³|12500|0|0|0");
    EXPECT_EQ(voci[1], "3|F02|Intonaco civile: per interni|m²|20000|0|0|0");
    EXPECT_EQ(voci[2], "4|F03|Intonaco civile: rustico|m²|12.5|0|0|0");
    EXPECT_EQ(Titolo(d.doc), "Prezzario informativo Ed. FLACCOVIO");
  }
  {
    Documento d;
    Converti("molise", kMolise, Dato("molise.txt"), {}, d);
    EXPECT_EQ(Voci(d.doc), (Righe{"2|012.0045.A|Muratura di mattoni e malta spessore 12 cm||45.2|1|0|0",
                                  "3|012.0045.B|Muratura di mattoni e malta spessore 25 cm||0|1|0|0",
                                  "4|012.0045.C|Muratura di mattoni e malta spessore 38 cm|m2|60|1|0|0",
                                  "5|012.0046.001|Scavo a mano|m3|10|1|0|0",
                                  "6|013.0001|Intonaco civile|m2|185|2|0|0"}));
    EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|Opere murarie", "2|Intonaci"}));
  }
  // Udine runs once per currency into udine-euro and udine-lire.
  for (const char* valuta : {"euro", "lire"}) {
    SCOPED_TRACE(valuta);
    Documento d;
    Converti(std::string("udine-") + valuta, kUdine, Dato("udine.txt"), {std::string("valuta=") + valuta}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 6u);
    // valuta[0] picks the expected price: euro gives 0.52, lire gives 1000. The last item is 9.99
    // in euro but 0 in lire.
    EXPECT_EQ(voci[1], std::string("3|01.02.03.04.a|Tubo in ferro diametro 20 mm|m|") +
                           (valuta[0] == 'e' ? "0.52" : "1000") + "|0|0|0");
    EXPECT_EQ(voci[5], std::string("7|03.01.01.01|Padre sull'ultima riga|cad|") + (valuta[0] == 'e' ? "9.99" : "0") +
                           "|0|0|0");
  }
}

TEST(ListiniGruppo1, CartelleDiFile) {
  struct Caso {
    const char* caption;
    const char* primaVoce;
    const char* titolo;
  } citta[] = {
      {kBergamo, "2|01.02.003|Scavi in terra Ø 20|m³|15000|1|1|1",
       "Prezzario informativo Opere Edili C.C.I.A.A. Bergamo"},
      {kMantova, "2|01.02.003.003|Scavi in terra Ø 20|m³|12000|1|1|1",
       "Prezzario informativo Opere Edili C.C.I.A.A. Mantova"},
      {kVerona, "2|01.02.003.003|Scavi in terra Ø 20|m³|12000|1|1|1",
       "Prezzario informativo Opere Edili C.C.I.A.A. Verona"},
      {kTreviso, "2|01.02.003|Scavi in terra Ø 20|m³|12000|1|1|1", "Prezzario informativo Opere Edili Treviso"},
  };
  int n = 0;
  for (const Caso& c : citta) {
    SCOPED_TRACE(c.caption);
    Documento d;
    // Folders are named dat0 to dat3 by the counter, one per caption.
    Converti("dat" + std::to_string(n++), c.caption, Dato("bergamo95"), {}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 4u);
    EXPECT_EQ(voci[0], c.primaVoce);
    // The fourth item has no unit, its price is 0 and its last field is 0, unlike the items above
    // it.
    EXPECT_EQ(voci[3], "5|01.02.006|Senza prezzo||0|1|1|0");
    EXPECT_EQ(Titolo(d.doc), c.titolo);
  }
  {
    Documento d;
    // prezzi takes a comma list. Six values are rejected with exit 1 ("già indicati 5") and 12 is
    // a usage error, as the error cases show.
    Converti("toscana", kToscana, Dato("ingtoscana"), {"prezzi=9,2"}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 6u);
    EXPECT_EQ(voci[2], "4|01.05.003.001|Scavo a sezione obbligata: in terra|m³|2|1|1|0");
    EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|OPERE EDILI"}));
    EXPECT_EQ(Livelli(d.doc, "QxeDGCapitoli"), (Righe{"1|SCAVI"}));
  }
  {
    Documento d;
    Converti("como", kComo, Dato("como"), {}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 7u);
    // The code keeps its closing parenthesis, and the price -5 is written as read.
    EXPECT_EQ(voci[1], "3|A.01.001.0001.02)|Scavo generale - a mano|m³|-5|1|1|0");
    EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"),
              (Righe{"1|OPERE EDILI E AFFINI", "2|ELENCO TITOLI", "3|RIFINITURE"}));
    EXPECT_EQ(Livelli(d.doc, "QxeDGCapitoli"), (Righe{"1|Scavi e movimenti terra eseguiti a macchina"}));
    EXPECT_EQ(Titolo(d.doc), "Prezzario C.C.I.A.A. Como");
  }
}

TEST(ListiniGruppo1, DatabaseAccessDiCuneoEPiacenza) {
  // The architects' database is an ".ele" file: the same Access database.
  std::string ele = Cartella("ele") + "/prezzario.ele";
  // The copy carries the .ele extension, so Cuneo reads it as its own database file.
  fs::copy_file(kPrezzario, ele);
  struct Caso {
    const char* caption;
    std::string sorgente;
    Righe opzioni;
    const char* prezzo;
  } casi[] = {
      {kArchCuneo, ele, {}, "15000"},
      {kPiacenza, kPrezzario, {"valuta=euro"}, "7.75"},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.caption);
    Documento d;
    Converti("access" + std::to_string(n++), c.caption, c.sorgente, c.opzioni, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 4u);
    EXPECT_EQ(voci[0], std::string("2|01.001.a|Demolizione di tramezzi in laterizio forato|m2|") + c.prezzo + "|1|0|0");
    EXPECT_EQ(voci[2], std::string("4|02.001.a|Intonaco civile su pareti interne|m2|") +
                           (c.prezzo[0] == '1' ? "36000" : "18.59") + "|2|0|0");
    // Two top-level headings whose text is empty.
    EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|", "2|"}));
    EXPECT_EQ(Titolo(d.doc), "Prezzario Ordine degli Arch. Provincia di Cuneo");
  }
}

// Small sources of faults once found in these lists, each read once end to
// end: no row lost, no price misread (see data/genera_listini_gruppo1.py).
TEST(ListiniGruppo1, RegoleCheNonPerdonoDati) {
  {
    // A price line is never a code line; a one-line description keeps its
    // price line.
    Documento d;
    Converti("molise-prezzi", kMolise, Dato("molise_prezzi.txt"), {}, d);
    EXPECT_EQ(Voci(d.doc), (Righe{"2|012.0001|Muratura di pietrame|m3|1234.56|1|0|0",
                                  "3|012.0002|Tramezzo in forati||25|1|0|0", "4|012.0003|Tramezzo pieno||1500|1|0|0"}));
  }
  {
    // Only a leading number and its dash leave the text.
    Documento d;
    Converti("flaccovio-trattini", kFlaccovio, Dato("flaccovio_trattini.tab"), {}, d);
    EXPECT_EQ(Voci(d.doc), (Righe{"2|F10|Tubazioni fornitura e posa|m|1000|0|0|0",
                                  "3|F11|Tubazioni Tubo in PVC - diametro 100 mm|m|2000|0|0|0"}));
  }
  {
    // A child continues its parent's code at a piece boundary.
    Documento d;
    Converti("udine-figli", kUdine, Dato("udine_figli.txt"), {}, d);
    // A parent with a price of its own is written before its child.
    EXPECT_EQ(Voci(d.doc), (Righe{"2|01.02.03.1|Tubo in ferro|m|1|0|0|0", "3|01.02.03.10|Guaina isolante|m|2|0|0|0",
                                  "4|01.02.03.10.a|Guaina isolante diametro 20|m|3|0|0|0"}));
  }
  {
    // Prices with thousands points and decimal commas; a title repaired
    // before its upper case.
    Documento d;
    Converti("bergamo-prezzi", kBergamo, Dato("bergamo95_prezzi"), {}, d);
    EXPECT_EQ(Voci(d.doc), (Righe{"2|01.00.001|Scavo|m3|12.5|1|0|0", "3|01.00.002|Rinterro|m3|15000|1|0|0"}));
    EXPECT_EQ(Livelli(d.doc, "QxeDGSuperCapitoli"), (Righe{"1|OPERE EDILI A 90\u00b0"}));
  }
  {
    // A table row of ten fields writes its three sub-items.
    Documento d;
    Converti("como-tabella", kComo, Dato("como_tabella"), {}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 3u);
    // The first '|' is at index 1, so the search from index 2 finds the one after the code; the
    // substring is "4|A.01.003.00c)".
    EXPECT_EQ(voci[2].substr(0, voci[2].find('|', 2)), "4|A.01.003.00c)");
    EXPECT_NE(voci[2].find("|Tubi - d. 32|"), std::string::npos) << voci[2];
  }
  {
    // A code whose third part is 000 is an item of its chapter.
    Documento d;
    Converti("toscana-000", kToscana, Dato("ingtoscana_000"), {"prezzi=1"}, d);
    Righe voci = Voci(d.doc);
    ASSERT_EQ(voci.size(), 3u);
    // The item under a "000" chapter is written with level fields 1|1|0.
    EXPECT_EQ(voci[2], "4|01.05.000.001|Scavo di sbancamento|m\u00b3|1|1|1|0");
  }
}

TEST(ListiniGruppo1, SorgentiDiAltraFormaEOpzioniErrate) {
  std::string out = Cartella("gruppo1-errori");
  std::string sorgenti = Cartella("gruppo1-sorgenti");
  // vuota stays empty for the cases that need a folder with no files.
  std::string vuota = Cartella("gruppo1-vuota");
  struct Caso {
    const char* nome;
    const char* caption;
    std::string sorgente;
    Righe opzioni;
    int codice;
    const char* testo;
  } casi[] = {
      {"Flaccovio: righe senza testo e unita'", kFlaccovio, Dato("molise.txt"), {}, 1, "nessuna voce"},
      {"Molise: nessuna riga di codice", kMolise, Dato("flaccovio.tab"), {}, 1, "nessuna voce"},
      {"Udine: righe corte", kUdine, Dato("molise.txt"), {}, 1, "nessuna voce"},
      {"Udine: valuta sconosciuta", kUdine, Dato("udine.txt"), {"valuta=dollari"}, 2, "valuta"},
      {"Bergamo: cartella senza VOCI", kBergamo, vuota, {}, 1,
       "ATTENZIONE!!!: Non sono presenti tutti i files necesari alla conversione"},
      {"Toscana: cartella senza Bi_*.txt", kToscana, Dato("como"), {"prezzi=1"}, 1,
       "Non sono presenti tutti i files necesari alla conversione"},
      {"Toscana: sei prezzi", kToscana, Dato("ingtoscana"), {"prezzi=1,2,3,4,5,6"}, 1,
       "Sono stati già indicati 5 prezzi"},
      {"Toscana: prezzo 12", kToscana, Dato("ingtoscana"), {"prezzi=12"}, 2, "prezzi"},
      {"Como: cartella senza file", kComo, vuota, {}, 1, "Il file indicato non esiste"},
      {"Como: cartella di file .dat", kComo, Dato("ingtoscana"), {}, 1, "nessuna voce"},
      {"Piacenza: file di testo", kPiacenza, Dato("udine.txt"), {}, 1, "Il database potrebbe essere in uso!"},
      {"Cuneo: valuta sconosciuta", kArchCuneo, kPrezzario, {"valuta=franchi"}, 2, "valuta"},
  };
  // Output names x0 to x11 keep the cases apart in the shared out folder.
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Righe a = {"--caption", c.caption, "--source", c.sorgente, "--output-dir", out, "--output-name",
               "x" + std::to_string(n++)};
    a.insert(a.end(), c.opzioni.begin(), c.opzioni.end());
    Uscita u = Esegui(a);
    EXPECT_EQ(u.codice, c.codice) << u.testo;
    // Each case needs only its key phrase to appear somewhere in the combined text.
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  // After all twelve cases the shared folder must be empty, so no failing run wrote anything.
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
