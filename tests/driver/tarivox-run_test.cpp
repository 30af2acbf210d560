// The driver runs a procedure as its form would: the documents it writes for
// the fixtures, read back item by item, and its exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

const char* const kCuneo = "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO";
const char* const kDei = "Prezzari per l'edilizia - DEI - 2000";

TEST(TarivoxRun, CuneoScriveVociLivelliEID) {
  std::string out = Cartella("cuneo");
  Uscita u = EseguiProcesso({"--caption", kCuneo, "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name",
                     "listino"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_EQ(u.testo, "Ho creato il file\r\n" + out + "/listino.XQXE" + "\r\nche dovrà essere aperto con un programma della famiglia Calcora.\n");

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/listino.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|01.A.01.01|Scavo a sezione aperta|m³|12.5|1|1|0",
                           "3|01.A.02.01.a|Scavo a mano in terreno di qualsiasi natura fino a 2 m|m³|1234.5|1|1|1",
                           "4|01.A.02.01.b|Scavo a mano in terreno di qualsiasi natura oltre 2 m (in percentuale "
                           "2.5%)||0|1|1|1",
                           "5|02.B.01.01|Tubo in rame|m|8.5|2|2|0",
                           "6|02.B.01.02|Oneri sicurezza| %|3|2|2|0",
                           "7|02.B.01.03|Maggiorazione (in percentuale 10%)||0|2|2|0",
                           "8|02.A.01.04|Ritorno|m|1|1|2|0",
                           "9|02.A.01.05|Voce corta|m|0|1|2|0",
                       }));
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"), (std::vector<std::string>{"1|OPERE EDILI ", "2|IMPIANTI "}));
  EXPECT_EQ(Livelli(doc, "QxeDGCapitoli"), (std::vector<std::string>{"1|Scavi", "2|Idraulica"}));
  EXPECT_EQ(Livelli(doc, "QxeDGSubCapitoli"), (std::vector<std::string>{"1|Scavi in roccia"}));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario  C.C.I.A.A. Cuneo");
  EXPECT_STREQ(doc.select_node("//QxeDGAnalisi/SpeseUtili").node().child_value(), "-1");
}

TEST(TarivoxRun, Dei2000ScriveVociSenzaLivelli) {
  std::string out = Cartella("dei");
  Uscita u =
      EseguiProcesso({"--caption", kDei, "--source", Dato("dei2000.txt"), "--output-dir", out, "--output-name", "dei"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/dei.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|A01001|Scavo generico|m³|12500|0|0|0",
                           "3|B01001|Scavi e rinterri Rinterro|m³|12.5|0|0|0",
                           "4|B01002a|Scavi e rinterri Demolizioni di muratura|m³|10|0|0|0",
                           "5|B01002b|Scavi e rinterri Demolizioni di calcestruzzo|m³|10|0|0|0",
                           "6|B01003|Scavi e rinterri Maggiorazione (percentuale 5.5%)||0|0|0|0",
                           "7|C00001|Scavi e rinterri Voce senza prezzo|cad|0|0|0|0",
                           "8|B01002c|dopo il capitolo|m|1|0|0|0",
                           // The source's own pair: "Ý" stands for the diameter sign.
                           "9|Z00099|Altre opere Tubo Ø 20|m|3|0|0|0",
                       }));
  EXPECT_TRUE(Livelli(doc, "QxeDGSuperCapitoli").empty());
  EXPECT_TRUE(Livelli(doc, "QxeDGCapitoli").empty());
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario DEI");
}

TEST(TarivoxRun, ErroriEUsoSbagliato) {
  std::string out = Cartella("errori");
  std::string sorgenti = Cartella("sorgenti-errate");
  std::string vuoto = sorgenti + "/vuoto.txt";
  { std::ofstream(vuoto, std::ios::binary); }
  // Bytes of no text file: NULs, high bytes, a stray CR, no TAB.
  ASSERT_EQ(::mkfifo((sorgenti + "/pipe.txt").c_str(), 0600), 0);
  std::string spazzatura = sorgenti + "/spazzatura.txt";
  {
    std::ofstream f(spazzatura, std::ios::binary);
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 7919) % 251 == 9 ? 0 : (i * 7919) % 251));
  }
  struct {
    const char* nome;
    std::vector<std::string> argomenti;
    int codice;
    std::string testo;  // part of what it prints
  } casi[] = {
      {"sorgente mancante",
       {"--caption", kCuneo, "--source", out + "/manca.txt", "--output-dir", out, "--output-name", "a"},
       1,
       "ERRORE: Impossibile aprire il file da convertire"},
      {"sorgente senza voci",
       {"--caption", kCuneo, "--source", Dato("cuneo_solo_intestazione.txt"), "--output-dir", out, "--output-name",
        "b"},
       1,
       "ERRORE: Nel file da convertire non è stata trovata nessuna voce di prezzario."},
      {"Cuneo: file vuoto", {"--caption", kCuneo, "--source", vuoto, "--output-dir", out, "--output-name", "v1"},
       1, "nessuna voce"},
      {"DEI: file vuoto", {"--caption", kDei, "--source", vuoto, "--output-dir", out, "--output-name", "v2"}, 1,
       "nessuna voce"},
      {"Cuneo: byte senza senso",
       {"--caption", kCuneo, "--source", spazzatura, "--output-dir", out, "--output-name", "g1"}, 1, "ERRORE"},
      {"DEI: byte senza senso",
       {"--caption", kDei, "--source", spazzatura, "--output-dir", out, "--output-name", "g2"}, 1, "ERRORE"},
      {"una cartella come sorgente",
       {"--caption", kDei, "--source", out, "--output-dir", out, "--output-name", "c"},
       1,
       "ERRORE: Il file da convertire \"" + out + "\" non può essere letto: è una cartella."},
      // A FIFO would make the reading wait for a writer for ever.
      {"una pipe come sorgente",
       {"--caption", kCuneo, "--source", sorgenti + "/pipe.txt", "--output-dir", out, "--output-name", "p"},
       1,
       "non può essere letto: è una pipe."},
      // The output name is a file name: "../x" would write one folder up.
      {"nome con una barra",
       {"--caption", kCuneo, "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name", "../x"},
       1,
       "Messaggio: Il nome del file/directory non è valido."},
      {"caption sconosciuta",
       {"--caption", "Nessuna", "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name", "d"},
       2,
       "nessuna procedura"},
      {"opzione sconosciuta",
       {"--caption", kCuneo, "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name", "e",
        "valuta=lire"},
       2,
       "opzione sconosciuta"},
      {"argomenti mancanti", {"--caption", kCuneo}, 2, "uso:"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Uscita u = EseguiProcesso(c.argomenti);
    EXPECT_EQ(u.codice, c.codice) << u.testo;
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  // Nothing was written, and no temporary file was left behind.
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_FALSE(fs::exists(out + "/../x.XQXE"));
}

// A DEI price that is no number: the run goes on, the item is written at 0
// and a warning names it, its text and its line.
TEST(TarivoxRun, Dei2000PrezzoCheNonEUnNumero) {
  std::string sorgenti = Cartella("dei-prezzo");
  const std::string sorgente = sorgenti + "/prezzo-dei.txt";
  std::ofstream(sorgente, std::ios::binary) << "A01001\tScavo\tm\tL. 12.500\r\nA01002\tRinterro\tm\tL. a corpo\r\n";
  std::string out = Cartella("dei-prezzo-out");
  Uscita u = Esegui({"--caption", kDei, "--source", sorgente, "--output-dir", out, "--output-name", "n2"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_NE(u.testo.find("Il prezzo \"L. a corpo\" della voce \"A01002\""), std::string::npos) << u.testo;
  EXPECT_NE(u.testo.find("prezzo-dei.txt, Riga: 2"), std::string::npos) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/n2.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{"2|A01001|Scavo|m|12500|0|0|0", "3|A01002|Rinterro|m|0|0|0|0"}));
}

// A Cuneo price that is no number: the run goes on, the item is written at 0
// and a warning names it, its text and its line.
TEST(TarivoxRun, CuneoPrezzoCheNonEUnNumero) {
  std::string sorgenti = Cartella("cuneo-prezzo");
  const std::string sorgente = sorgenti + "/prezzo.txt";
  std::ofstream(sorgente, std::ios::binary) << "01\tA\t01\t01\t\tScavo\tm\t12,50\r\n"
                                               "01\tA\t01\t02\t\tRinterro\tm\tn.d.\r\n";
  std::string out = Cartella("cuneo-prezzo-out");
  Uscita u = Esegui({"--caption", kCuneo, "--source", sorgente, "--output-dir", out, "--output-name", "n"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_NE(u.testo.find("Il prezzo \"n.d.\" della voce \"01.A.01.02\" non \u00e8 un numero: la voce \u00e8 scritta "
                         "con prezzo 0. (File: " + sorgente + ", Riga: 2)"),
            std::string::npos)
      << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/n.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{"2|01.A.01.01|Scavo|m|12.5|1|0|0", "3|01.A.01.02|Rinterro|m|0|1|0|0"}));
}

// The Ferrara 2013 workbook: levels, items and their IDs as the form writes them.
TEST(TarivoxRun, Ferrara2013ScriveLivelliEVoci) {
  const char* const kFerrara = "Prezzi dei materiali e delle opere edili in Ferrara 2013";
  std::string out = Cartella("ferrara2013");
  Uscita u = EseguiProcesso({"--caption", kFerrara, "--source", Dato("ferrara2013.xls"), "--output-dir", out,
                     "--output-name", "ferrara"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/ferrara.XQXE").c_str()));
  std::vector<std::string> voci = Voci(doc);
  ASSERT_EQ(voci.size(), 10u);
  EXPECT_EQ(voci.front(), "2|A.01.02.01.01|Scavo a mano|m³|10|1|1|1");
  // A priced row listed to lose its unit is an item and keeps it.
  EXPECT_EQ(voci[7], "9|D.09.04.01.10|Maggiorazione|cad|4|1|1|1");
  EXPECT_EQ(voci.back(), "11|B.01.01.01.01|Tubo in rame|m|3.25|2|0|0");
  // ID, code, short and long text of each level record.
  auto livelli = [&](const std::string& lista) {
    std::vector<std::string> r;
    for (const pugi::xpath_node& n :
         doc.select_nodes(("/QxeDocumento/QxeDatiGenerali/QxeDGCapitoliCategorie/" + lista + "/*").c_str()))
      r.push_back(std::string(n.node().attribute("ID").value()) + "|" + n.node().child_value("Codice") + "|" +
                  n.node().child_value("DesSintetica") + "|" + n.node().child_value("DesEstesa"));
    return r;
  };
  EXPECT_EQ(livelli("QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1|A|OPERE EDILI|Opere edili e affini", "2|B|IMPIANTI|"}));
  EXPECT_EQ(livelli("QxeDGCapitoli"), (std::vector<std::string>{"1|A.01|SCAVI|"}));
  EXPECT_EQ(livelli("QxeDGSubCapitoli"), (std::vector<std::string>{"1|A.01.02|Scavi a sezione|"}));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario C.C.I.A.A. Ferrara");
}

// Access databases and workbooks that cannot be read: an error, no document.
TEST(TarivoxRun, EdilWinEFerrara2013SuSorgentiIllegibili) {
  const char* const kEdilWin = "Listini in formato EDILWIN della PRAGMA Software";
  const char* const kFerrara = "Prezzi dei materiali e delle opere edili in Ferrara 2013";
  std::string out = Cartella("mdbxls-errori");
  std::string sorgenti = Cartella("mdbxls-sorgenti");
  std::string spazzatura = sorgenti + "/spazzatura";
  {
    std::ofstream f(spazzatura, std::ios::binary);
    for (int i = 0; i < 8192; ++i) f.put(static_cast<char>((i * 7919) % 251));
  }
  std::string nwind = tarivox::test::FixtureCondivisa("mdb/nwind.mdb");
  struct Caso {
    const char* nome;
    const char* caption;
    std::string sorgente;
    const char* testo;
  };
  std::vector<Caso> casi = {
      // The database's own message, once, under its own caption.
      {"EdilWin: byte senza senso", kEdilWin, spazzatura,
       "ATTENZIONE!!!: Errore durante l'apertura del file MDB\r\n"},
      {"EdilWin: cartella di lavoro", kEdilWin, Dato("ferrara2013.xls"),
       "ATTENZIONE!!!: Errore durante l'apertura del file MDB\r\n"},
      {"Ferrara: byte senza senso", kFerrara, spazzatura, "ERRORE"},
      {"Ferrara: solo intestazioni", kFerrara, Dato("ferrara2013_vuoto.xls"), "nessuna voce"},
  };
  // Real Access databases of another program, when the shared samples are there.
  if (fs::exists(nwind)) {
    casi.push_back({"EdilWin: database Access di altra forma", kEdilWin, nwind, "VoceFinita"});
    casi.push_back({"Ferrara: database Access", kFerrara, nwind, "ERRORE"});
  }
  int n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Uscita u = EseguiProcesso({"--caption", c.caption, "--source", c.sorgente, "--output-dir", out, "--output-name",
                       "x" + std::to_string(n++)});
    EXPECT_EQ(u.codice, 1) << u.testo;
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace

// Two tables joined by ";" (data and units), as the Telecom form gives them,
// and the Venice and Mestre dBASE table: both run as their forms run them.
TEST(TarivoxRun, TelecomEVeneziaDaTabelle) {
  const char* const kTelecom = "Prezzario TELECOM  R15";
  std::string out = Cartella("telecom");
  Uscita u = EseguiProcesso({"--caption", kTelecom, "--source", Dato("telecom.db") + ";" + Dato("unita.db"), "--output-dir",
                     out, "--output-name", "telecom", "somma_descrizione=si"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/telecom.XQXE").c_str()));
  std::vector<std::string> voci = Voci(doc);
  ASSERT_GE(voci.size(), 4u);
  EXPECT_EQ(voci[3], "5|01010101|Tubazioni in acciaio zincato Tubazione in rame da saldare|metro lineare|12.5|0|0|0");

  // One of the two tables missing: refused before anything is written.
  std::string mancante = Cartella("telecom-mancante");
  u = EseguiProcesso({"--caption", kTelecom, "--source", Dato("telecom.db") + ";" + mancante + "/unita.db", "--output-dir",
              mancante, "--output-name", "telecom"});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_FALSE(fs::exists(mancante + "/telecom.XQXE"));

  std::string venezia = Cartella("venezia");
  u = EseguiProcesso({"--caption", "Listini VENEZIA/MESTRE", "--source", Dato("venezia.dbf"), "--output-dir", venezia,
              "--output-name", "venezia"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document dv;
  ASSERT_TRUE(dv.load_file((venezia + "/venezia.XQXE").c_str()));
  EXPECT_FALSE(Voci(dv).empty());
  EXPECT_STREQ(dv.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario Venezia - Mestre");
  // The list's own pairs of its registry row turn the DOS letters into the
  // Windows ones: "qualit\x85" is "qualit\xE0".
  EXPECT_STREQ(dv.select_node("//EPItem[Tariffa='V01b']/DesEstesa").node().child_value(),
               "Intonaco civile su pareti esterne, qualit\xC3\xA0 alta");

  // A price that is no number: the list converts, the item at 0, and a
  // warning on stderr names its table, row and field.
  std::string errata = Cartella("venezia-errata");
  const std::string sorgente = Dato("venezia_prezzo_errato.dbf");
  u = EseguiProcesso({"--caption", "Listini VENEZIA/MESTRE", "--source", sorgente, "--output-dir", errata, "--output-name",
              "venezia"});
  EXPECT_EQ(u.codice, 0) << u.testo;
  EXPECT_NE(u.testo.find("Il prezzo \"n.d.\" della voce \"V01a\" non \u00e8 un numero: la voce \u00e8 scritta con "
                         "prezzo 0. (File: " + sorgente +
                         ", Tabella: venezia_prezzo_errato.dbf, Riga: 2, Campo: PREZZO_ME)"),
            std::string::npos)
      << u.testo;
  EXPECT_TRUE(fs::exists(errata + "/venezia.XQXE"));
}

// Folders with accented names: the source is found and the document written
// where the user asked, under the names the file system gives them.
TEST(TarivoxRun, PercorsiConLettereAccentate) {
  std::string base = Cartella("accenti");
  fs::path cartella = fs::path(base) / "Universit\xC3\xA0";
  fs::create_directories(cartella);
  fs::copy_file(Dato("cuneo.txt"), cartella / "listino \xC3\xA8.txt");
  Uscita u = EseguiProcesso({"--caption", kCuneo, "--source", (cartella / "listino \xC3\xA8.txt").string(), "--output-dir",
                     (cartella / "uscita").string(), "--output-name", "prezzi \xC3\xA0"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_TRUE(fs::exists(cartella / "uscita" / "prezzi \xC3\xA0.XQXE"));
  // The message names it as the user sees it, as it was written.
  EXPECT_NE(u.testo.find("Universit\xC3\xA0/uscita/prezzi \xC3\xA0.XQXE"), std::string::npos) << u.testo;
}
