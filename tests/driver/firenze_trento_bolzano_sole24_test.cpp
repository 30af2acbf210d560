// Florence bio-architecture, Trento 2012 and 1998, Bolzano FXT and Il Sole 24 Ore through the driver: one run on
// each fixture read back from the document, and wrong-shaped sources that
// end with exit 1, a message and no document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

// Each caption is passed as --caption exactly as written, so kSole24 keeps its trailing " - " and
// blank.
const char* const kFirenze = "Aggiornamento ecologico Opere Edili Bioarchitettura Prov. Firenze";
const char* const kTrento = "Prezzi informativi Provincia autonoma di TRENTO 2012";
const char* const kTrento98 = "Prezzi informativi Provincia autonoma di TRENTO";
const char* const kBolzano = "Elenco prezzi prov. di BOLZANO in formato FXT";
const char* const kSole24 = "Analisi e Prezzi in Edilizia - Il Sole 24 ORE - ";

// The Sole 24 Ore source is three DBF tables joined by ';' in this order: components, finished
// works, composition. Sole24ScriveIlFileQxe puts the composition table in second place and gets
// exit 1 with "non ha i campi", so the order matters.
std::string TabelleSole24() {
  return Dato("sole24_compon.dbf") + ";" + Dato("sole24_opfinite.dbf") + ";" + Dato("sole24_compopf.dbf");
}

// The driver's standard output and standard error, apart.
struct UscitaSeparata {
  // Stays -1 when the child did not exit normally, for example when it was ended by a signal. See
  // the WIFEXITED test below.
  int codice = -1;
  std::string out, err;
};

// Builds one shell command from TARIVOX_RUN and the arguments, each quoted by Virgolette, and
// redirects stderr to a file. Standard output is read through the popen pipe, and the stderr file
// is read back only after pclose. Unlike Esegui, whose Uscita has a single testo, this keeps the
// two streams apart.
UscitaSeparata EseguiSeparato(const std::vector<std::string>& argomenti) {
  // Every call writes to the same file, and the shell's '2>' truncates it, so each run sees only
  // its own stderr.
  const std::string err = Cartella("stderr") + "/err.txt";
  std::string comando = TARIVOX_RUN;
  for (const std::string& x : argomenti) comando += " " + Virgolette(x);
  comando += " 2>" + Virgolette(err);
  UscitaSeparata s;
  FILE* p = popen(comando.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.out.append(buf, n);
  // pclose waits for the child and returns its wait status, which WIFEXITED and WEXITSTATUS then
  // decode.
  const int stato = pclose(p);
  s.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  // The file is opened only after pclose has returned, so the child has finished writing to it.
  std::ifstream f(err, std::ios::binary);
  s.err.assign(std::istreambuf_iterator<char>(f), {});
  return s;
}

// The run's warnings are printed on standard error, one a line, as the box
// of the form shows them; the success text alone on standard output.
TEST(TarivoxRunGruppo3, Sole24AvvisiSuStandardError) {
  const std::string out = Cartella("sole24-avvisi");
  UscitaSeparata u =
      EseguiSeparato({"--caption", kSole24, "--source", TabelleSole24(), "--output-dir", out, "--output-name", "sole"});
  ASSERT_EQ(u.codice, 0) << u.out << u.err;
  // The whole of stderr is compared, so exactly one warning, ending in CRLF, is allowed.
  EXPECT_EQ(u.err, "Analisi 005.002.001.A non è stato trovato l'elemento 009.009.009.X\r\n");
  // rfind with position 0 works as a starts-with test: stdout must begin with the success text,
  // leading blank included.
  EXPECT_EQ(u.out.rfind(" Ho creato il file ", 0), 0u) << u.out;
  // The warning must appear only on stderr, never mixed into stdout.
  EXPECT_EQ(u.out.find("009.009.009.X"), std::string::npos) << u.out;
  fs::remove_all(out);
}

TEST(TarivoxRunGruppo3, FirenzeScriveVociELivelli) {
  const std::string out = Cartella("firenze");
  UscitaSeparata u = EseguiSeparato({"--caption", kFirenze, "--source", Dato("firenze.txt"), "--output-dir", out,
                                     "--output-name", "firenze"});
  ASSERT_EQ(u.codice, 0) << u.out << u.err;
  // The heading deeper than the third level is named on stderr.
  EXPECT_NE(u.err.find("L'intestazione \"01.A.1.1\" è più profonda del terzo livello"), std::string::npos) << u.err;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/firenze.XQXE").c_str()));
  // The item list is compared whole, one '|'-joined line per item starting from ID 2, so a lost,
  // extra or reordered item fails.
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|01.A.1.01|Scavo - fino a 2 m|m³|1234.5|1|1|1",
                           "3|01.A.1.02|Scavo - oltre 2 m||0|1|1|1",
                           "4|01.A.1.03|Reinterro|m³|7.5|1|1|1",
                           "5|01.A.1.04|Quattro campi - a|m|0|1|1|1",
                           "6|01.A.1.05|Sei campi - a|m|1|1|1|1",
                           "7|02.01|Opera - senza capitolo|cad|3|2|0|0",
                       }));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(),
               "Prezzario Opere Edili Bioarchitettura Firenze");
  // The analysis block's SpeseUtili is checked as the literal text "-1".
  EXPECT_STREQ(doc.select_node("//QxeDGAnalisi/SpeseUtili").node().child_value(), "-1");
  fs::remove_all(out);
}

TEST(TarivoxRunGruppo3, TrentoScriveVociELivelli) {
  const std::string out = Cartella("trento2012");
  // Esegui gives one combined text, which is enough here because the test does not care which
  // stream a line came from.
  Uscita u = Esegui({"--caption", kTrento, "--source", Dato("trento2012.txt"), "--output-dir", out,
                     "--output-name", "trento"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/trento.XQXE").c_str()));
  const std::vector<std::string> voci = Voci(doc);
  // This is an ASSERT so that the voci[0] and voci[4] lookups below are always in range.
  ASSERT_EQ(voci.size(), 6u);
  EXPECT_EQ(voci[0],
            "2|A.01.10.0005.00a|Scavo a sezione aperta eseguito con mezzi meccanici compreso il carico in terreno "
            "sciolto|m³|1234.57|1|1|1");
  EXPECT_EQ(voci[4], "6|B.72.86.0065.009|Tubazioni diametro 20 lunghezza 6 m|m|3.5|1|1|1");
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1| Testo del super capitolo", "2| D.1 non un capitolo x y z w"}));
  fs::remove_all(out);
}

TEST(TarivoxRunGruppo3, Trento98ConLeOpzioniDellaForm) {
  const std::string out = Cartella("trento98");
  Uscita u = Esegui({"--caption", kTrento98, "--source", Dato("trento98.txt"), "--output-dir", out,
                     "--output-name", "trento98", "valuta=euro", "sintetica=si"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/trento98.XQXE").c_str()));
  EXPECT_EQ(Voci(doc).size(), 7u);
  // The XPath picks the item by its Tariffa code, so the check does not depend on the item's
  // position.
  pugi::xml_node voce = doc.select_node("//EPItem[Tariffa='B.072.064.00027.001']").node();
  EXPECT_STREQ(voce.child_value("DesRidotta"), "Muratura di mattoni pieni in malta bastarda");
  // "valuta=euro": the euro column, not the lire one.
  EXPECT_STREQ(voce.child_value("Prezzo1"), "77.47");
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1|OPERE EDILI Note generali sulle opere", "2|IMPIANTI Impianti tecnologici"}));

  // A currency the form cannot choose is a usage error.
  u = Esegui({"--caption", kTrento98, "--source", Dato("trento98.txt"), "--output-dir", out, "--output-name", "x",
              "valuta=dollari"});
  EXPECT_EQ(u.codice, 2) << u.testo;
  EXPECT_FALSE(fs::exists(out + "/x.XQXE"));
  fs::remove_all(out);
}

TEST(TarivoxRunGruppo3, BolzanoConLeOpzioniDellaForm) {
  const std::string out = Cartella("bolzano");
  Uscita u = Esegui({"--caption", kBolzano, "--source", Dato("bolzano.fxt"), "--output-dir", out, "--output-name",
                     "bolzano", "estesa=tedesco/italiano", "ridotta=tedesco", "breve=25"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/bolzano.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|01|ERDARBEITEN§SCAVI||0|1|0|0",
                           "3|01.01|Aushub mit Maschinen§ Scavo con mezzi meccanici||0|1|1|0",
                           "4|01.01.01|Offener Aushub§Scavo aperto||0|1|1|1",
                           "5|01.01.01.01|Beton C25§Calcestruzzo C25 di qualità|m3§m3|1234|1|1|1",
                           "6|01.01.01.0501|Kies gewaschen(Prozent 5%)§Ghiaia lavata(Percentuale 5%)||0|1|1|1",
                       }));
  pugi::xml_node voce = doc.select_node("//EPItem[Tariffa='01.01.01.01']").node();
  EXPECT_STREQ(voce.child_value("DesRidotta"), "Beton");
  // With breve=25 the short description keeps its start and its end joined by " ... ".
  EXPECT_STREQ(voce.child_value("DesBreve"), "Beton C25§Calcestruz ... di qualità");

  // A length that the spin cannot hold: a usage error naming its bounds, no document.
  u = Esegui({"--caption", kBolzano, "--source", Dato("bolzano.fxt"), "--output-dir", out, "--output-name", "x",
              "breve=dieci"});
  EXPECT_EQ(u.codice, 2) << u.testo;
  // A non-numeric value is rejected before conversion, and the message states the spin's range, 0
  // to 999999.
  EXPECT_NE(u.testo.find("breve: valore \"dieci\" non ammesso (un numero intero da 0 a 999999)"), std::string::npos)
      << u.testo;
  EXPECT_FALSE(fs::exists(out + "/x.XQXE"));
  fs::remove_all(out);
}

TEST(TarivoxRunGruppo3, Sole24ScriveIlFileQxe) {
  const std::string out = Cartella("sole24");
  // This uses the same sources as Sole24AvvisiSuStandardError, but through the combined text,
  // where the warning must come right before the success text.
  Uscita u = Esegui({"--caption", kSole24, "--source", TabelleSole24(), "--output-dir", out, "--output-name", "sole"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_NE(u.testo.find("Analisi 005.002.001.A non è stato trovato l'elemento 009.009.009.X\r\n Ho creato il file " +
                         out + "/sole.qxe che"),
            std::string::npos)
      << u.testo;
  // Here the output is a lowercase .qxe and is compared byte for byte with the golden file.
  std::ifstream scritto(out + "/sole.qxe", std::ios::binary), golden(std::string(TARIVOX_TESTS_DIR) + "/IT/golden/sole24.qxe",
                                                                    std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(scritto), {}),
            std::string(std::istreambuf_iterator<char>(golden), {}));
  // Exactly one entry in the output folder: the run wrote nothing besides sole.qxe. This count is
  // taken before errata is created inside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator{}), 1);

  // The composition table in place of the works: exit 1, a message, no file.
  const std::string errata = out + "/errata";
  fs::create_directories(errata);
  // The works table is replaced by the composition table, which the message reports as lacking the
  // needed fields.
  u = Esegui({"--caption", kSole24, "--source",
              Dato("sole24_compon.dbf") + ";" + Dato("sole24_compopf.dbf") + ";" + Dato("sole24_compopf.dbf"),
              "--output-dir", errata, "--output-name", "sole"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find("non ha i campi"), std::string::npos) << u.testo;
  // An empty errata shows the failed run left no partial file.
  EXPECT_TRUE(fs::is_empty(errata));

  // A component whose price is no number: the item at 0, and a warning
  // names its table, row and field.
  const std::string componenti = Dato("sole24_compon_errato.dbf");
  u = Esegui({"--caption", kSole24, "--source",
              componenti + ";" + Dato("sole24_opfinite.dbf") + ";" + Dato("sole24_compopf.dbf"), "--output-dir",
              errata, "--output-name", "sole"});
  EXPECT_EQ(u.codice, 0) << u.testo;
  EXPECT_NE(u.testo.find("Il prezzo \"a corpo\" della voce \"002.001.001.B\" non \u00e8 un numero: la voce \u00e8 "
                         "scritta con prezzo 0. (File: " +
                         componenti + ", Tabella: sole24_compon_errato.dbf, Riga: 2, Campo: SUD)"),
            std::string::npos)
      << u.testo;
  fs::remove_all(out);
}

// A price that is no number: the item at 0, exit 0, one warning naming it.
TEST(TarivoxRunGruppo3, FirenzePrezzoNonNumero) {
  const std::string dati = Cartella("firenze-nd");
  // The fixture is tab-separated with CRLF endings and decimal commas; the first price, "n.d.", is
  // not a number.
  std::ofstream(dati + "/firenze.txt", std::ios::binary) << "01.01\tScavo\ta\tm\tn.d.\r\n01.02\tRinterro\tb\tm\t2,00\r\n";
  const std::string out = Cartella("firenze-nd-out");
  UscitaSeparata u = EseguiSeparato({"--caption", kFirenze, "--source", dati + "/firenze.txt", "--output-dir", out,
                                     "--output-name", "doc"});
  ASSERT_EQ(u.codice, 0) << u.out << u.err;
  EXPECT_NE(u.err.find("Il prezzo \"n.d.\" della voce \"01.01\" non è un numero"), std::string::npos) << u.err;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/doc.XQXE").c_str()));
  // Both items are written: the one whose price is not a number is kept at 0, not dropped.
  EXPECT_EQ(Voci(doc).size(), 2u);
  fs::remove_all(out);
  fs::remove_all(dati);
}

TEST(TarivoxRunGruppo3, SorgentiErrateNonScrivonoNulla) {
  const std::string dati = Cartella("gruppo3-dati");
  std::ofstream(dati + "/firenze.txt", std::ios::binary) << "01.01\tScavo\ta\tm\t12,x\r\n";
  std::ofstream(dati + "/vuoto.txt", std::ios::binary) << "solo testo\r\n";
  struct Caso {
    const char* caption;
    std::string file;
    const char* messaggio;
  } casi[] = {
      {kBolzano, "vuoto.txt", ""},
      {kFirenze, "vuoto.txt", ""},
      {kTrento, "vuoto.txt", ""},
  };
  // Each caption reads the same file, which has no usable row.
  for (const Caso& c : casi) {
    const std::string out = Cartella("gruppo3-out");
    Uscita u = Esegui({"--caption", c.caption, "--source", dati + "/" + c.file, "--output-dir", out,
                       "--output-name", "doc"});
    EXPECT_EQ(u.codice, 1) << c.file << ": " << u.testo;
    EXPECT_FALSE(u.testo.empty());
    EXPECT_NE(u.testo.find(c.messaggio), std::string::npos) << u.testo;
    // The folder is removed at the end of every pass, so each is_empty check sees only its own
    // run.
    EXPECT_TRUE(fs::is_empty(out)) << c.file;
    fs::remove_all(out);
  }
  fs::remove_all(dati);
}

// Trento 2012 and 1998 with a title line, one price "n.d." and a line
// without its price column: exit 0, every item written, one warning each
// naming the code and the text.
TEST(TarivoxRunGruppo3, TrentoConvertePrezziNonNumeri) {
  const std::string dati = Cartella("trento-nd");
  // A title line, a chapter, an article, then one item priced "n.d." and one priced 12.50.
  std::ofstream(dati + "/trento.txt", std::ios::binary)
      << "PREZZI INFORMATIVI 2012\r\nA\tOPERE EDILI\r\nA.01.10.05\tArticolo\r\nA.01.10.05.a\tvoce\tm\tn.d.\r\n"
         "A.01.10.05.b\taltra\tm\t12.50\r\n";
  // The 1998 item line has a "-" and a unit but no column after them for the lire price.
  std::ofstream(dati + "/trento98.txt", std::ios::binary) << "A\tOPERE\r\nB.1.2.3.4\ttesto\t-\tm\r\n";
  struct Caso {
    const char* caption;
    const char* file;
    size_t voci;
    const char* avviso;
  } casi[] = {
      {kTrento, "trento.txt", 2,
       "Il prezzo \"n.d.\" della voce \"A.01.10.05.a\" non \u00e8 un numero: la voce \u00e8 scritta con prezzo 0."},
      {kTrento98, "trento98.txt", 2, "manca la colonna del prezzo in lire: la voce \u00e8 scritta con prezzo 0"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    // Documento and Converti here come from driver_support, not from a local definition: Converti
    // loads the document into d.doc and leaves the run's text in d.uscita.
    Documento d;
    Converti(d, "trento", {"--caption", c.caption, "--source", dati + "/" + c.file});
    // Two items in each case: the faulty one is still written.
    EXPECT_EQ(Voci(d.doc).size(), c.voci);
    EXPECT_NE(d.uscita.testo.find(c.avviso), std::string::npos) << d.uscita.testo;
  }
  fs::remove_all(dati);
}

}  // namespace
