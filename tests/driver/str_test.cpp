// The STR estimating databases through the driver, on the shared sample
// databases: a price list, an EPU, a bill and the accounting of a works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

// The --caption value of every run below, so all of them use the same tree node.
const char* const kCaption = "Listini, EP, Computi e Contabilita' - STR linea 32 Soft v.1.0";

// The path is relative to TARIVOX_TESTS_DIR; each test first checks that the sample exists and
// skips when it does not.
std::string Campione(const std::string& nome) {
  return std::string(TARIVOX_TESTS_DIR) + "/../../shared/fixtures/access/" + nome;
}

// One line per bill item: its item, date, categories and measurement rows
// (description, equal parts, length, width, flags).
std::vector<std::string> VociComputo(const pugi::xml_document& doc) {
  // Each item's fields are joined with "|", and each measurement row is appended as one more "|"
  // field whose parts are joined with ";". pugixml's child_value gives "" for an absent child, so
  // a missing value shows as an empty slot: "Muretto esterno;;4;1;0" has no equal-parts value.
  std::vector<std::string> out;
  for (const pugi::xpath_node& n : doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeVociComputo/VCItem")) {
    pugi::xml_node v = n.node();
    // Only an item with no child at all is skipped; an item with fields but no measurement rows
    // still gives a line of five fields.
    if (!v.first_child()) continue;  // the exporter's first, empty item
    std::string s = std::string(v.child_value("IDEP")) + "|" + v.child_value("DataMis") + "|" +
                    v.child_value("IDSpCat") + "|" + v.child_value("IDCat") + "|" + v.child_value("IDSbCat");
    for (pugi::xml_node r : v.child("QxeVCMisure").children("RGItem"))
      s += std::string("|") + r.child_value("Descrizione") + ";" + r.child_value("PartiUguali") + ";" +
           r.child_value("Lunghezza") + ";" + r.child_value("Larghezza") + ";" + r.child_value("Flags");
    out.push_back(s);
  }
  return out;
}

// letto is true only when the written document was found and parsed into doc.
struct Esito {
  Uscita uscita;
  pugi::xml_document doc;
  bool letto = false;
};

// The fixed arguments come first and the test's key=value options are appended after them. The
// document is loaded before the folder is removed, so afterwards it lives only in e.doc. If no
// document was written, letto stays false, which is what the refusal cases check.
void Converti(const std::string& mdb, const std::string& nome, const std::vector<std::string>& opzioni, Esito& e) {
  std::string out = Cartella("str_" + nome);
  std::vector<std::string> a = {"--caption", kCaption, "--source", mdb, "--output-dir", out, "--output-name", nome};
  a.insert(a.end(), opzioni.begin(), opzioni.end());
  e.uscita = Esegui(a);
  // The file is looked up as nome plus ".XQXE", so the driver must add that extension to the bare
  // output name.
  e.letto = static_cast<bool>(e.doc.load_file((out + "/" + nome + ".XQXE").c_str()));
  fs::remove_all(out);
}

TEST(TarivoxRunSTR, Listino) {
  const std::string mdb = Campione("str-prezzi/prezzario.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  Esito e;
  // Options go in as key=value strings; "livelli=2,3" is one argument whose list elements are
  // joined by ",".
  Converti(mdb, "listino", {"ramo=Listini", "documento=Listino di esempio 2005", "livelli=2,3", "supercapitolo=1"}, e);
  ASSERT_EQ(e.uscita.codice, 0) << e.uscita.testo;
  ASSERT_TRUE(e.letto);
  // Each test checks TipoDocumento for its branch: "0" here for the price list, "1" for the bill
  // and "2" for the accounting.
  EXPECT_STREQ(e.doc.child("QxeDocumento").child_value("TipoDocumento"), "0");
  EXPECT_EQ(Voci(e.doc), (std::vector<std::string>{
                             "2|1.1.1|Demolizione di murature di qualsiasi genere in mattoni pieni|MC|95|1|0|0",
                             "3|1.1.2|Demolizione di murature di qualsiasi genere in calcestruzzo armato|MC|180|1|0|0",
                             "4|1.2|Rimozione di pavimenti|MQ|11|1|0|0",
                             "5|2.1|Idropittura lavabile su intonaco|MQ|6.2|2|0|0",
                             "6|2.2|Smalto su opere in ferro|MQ|14.8|2|0|0",
                         }));
  EXPECT_EQ(Livelli(e.doc, "QxeDGSuperCapitoli"),
            (std::vector<std::string>{"1|Demolizioni e rimozioni", "2|Tinteggiature e verniciature"}));
}

TEST(TarivoxRunSTR, EPU) {
  const std::string mdb = Campione("str-prezzi/prezzario.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  Esito e;
  Converti(mdb, "epu", {"ramo=EPU", "documento=Elenco prezzi di esempio", "unita=descrizione", "decimali=3"}, e);
  ASSERT_EQ(e.uscita.codice, 0) << e.uscita.testo;
  ASSERT_TRUE(e.letto);
  EXPECT_EQ(Voci(e.doc), (std::vector<std::string>{
                             "2|A|Opere murarie||0|0|0|0",
                             "3|A.1|Muratura in blocchi di cemento|m2|38|0|0|0",
                             "4|A.2|Intonaco rustico|m2|12|0|0|0",
                             "5|B|Serramenti||0|0|0|0",
                             "6|B.1|Porta interna in legno tamburato|cad|260|0|0|0",
                         }));
  // The whole text of the Prezzi setting is compared as one string.
  EXPECT_STREQ(e.doc.select_node("//QxeDGConfigNumeri/Prezzi").node().child_value(), "11.3|0");
}

TEST(TarivoxRunSTR, Computo) {
  const std::string mdb = Campione("str-computi/computo.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  Esito e;
  Converti(mdb, "computo",
           {"ramo=Lavori", "documento=Palestra comunale 3", "livelli=1,2", "supercapitolo=1", "prezzi=R"}, e);
  ASSERT_EQ(e.uscita.codice, 0) << e.uscita.testo;
  ASSERT_TRUE(e.letto);
  EXPECT_STREQ(e.doc.child("QxeDocumento").child_value("TipoDocumento"), "1");
  EXPECT_EQ(Voci(e.doc), (std::vector<std::string>{
                             "2|M.1|Murature Muro in blocchi di calcestruzzo|1|40|1|0|0",
                             "3|M.2|Murature Intonaco civile|1|15|1|0|0",
                         }));
  // Only the second price of EP item 2 is checked.
  EXPECT_STREQ(e.doc.select_node("//EPItem[@ID='2']/Prezzo2").node().child_value(), "36");
  // Lines follow document order, not item order: item 2 appears twice, on different dates, with
  // item 3 between them.
  EXPECT_EQ(VociComputo(e.doc), (std::vector<std::string>{
                                    "2|02/10/2006|1|1|1|Parete nord;1;10;2;0|Parete sud;1;10;2;0",
                                    "3|03/10/2006|1|1|2|Pareti interne;2;12.5;3;0|a dedurre porte;3;0.9;2.1;1",
                                    "2|04/10/2006|1|1|2|Muretto esterno;;4;1;0|totale;;;;2",
                                }));
  EXPECT_EQ(Livelli(e.doc, "QxeDGSubCategorie"), (std::vector<std::string>{"1|Esterni", "2|Interni"}));
  EXPECT_STREQ(e.doc.select_node("//QxeDGDatiGenerali/Comune").node().child_value(), "Modena");
}

TEST(TarivoxRunSTR, Contabilita) {
  const std::string mdb = Campione("str-computi/computo.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  Esito e;
  Converti(mdb, "contabilita", {"ramo=Lavori", "documento=Palestra comunale 3", "compcont=contabilita"}, e);
  ASSERT_EQ(e.uscita.codice, 0) << e.uscita.testo;
  ASSERT_TRUE(e.letto);
  EXPECT_STREQ(e.doc.child("QxeDocumento").child_value("TipoDocumento"), "2");
  // The same two walls of the bill appear here as separate entries, with Parete sud after item 3
  // although it shares Parete nord's date.
  EXPECT_EQ(VociComputo(e.doc), (std::vector<std::string>{
                                    "2|06/11/2006|1|1|1|Parete nord;1;10;2;0",
                                    "3|07/11/2006|1|1|2|Pareti interne;2;12.5;2;0",
                                    "2|06/11/2006|1|1|1|Parete sud;1;10;2;0",
                                }));
}

// Wrong sources and refused choices: exit 1, the program's message, no document.
TEST(TarivoxRunSTR, Rifiuti) {
  const std::string mdb = Campione("str-prezzi/prezzario.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  // A text file given the .mdb extension, so the format check and not the extension decides the
  // refusal.
  const std::string testo = Cartella("str_testo") + "/non_mdb.mdb";
  { std::ofstream(testo) << "questo non e' un database Access\n"; }
  // A database held by another program, the chosen one or its companion
  // COMUNI.MDB: refused with the family's "in use" texts.
  const std::string inUso = Cartella("str_inuso"), comuniInUso = Cartella("str_comuni_inuso");
  // Two copies of the sample: the first gets an empty .ldb beside the chosen database, the second
  // only beside COMUNI.MDB, so each expected message names a different path.
  fs::copy_file(mdb, inUso + "/prezzario.mdb");
  { std::ofstream(inUso + "/prezzario.ldb") << ""; }
  fs::copy_file(mdb, comuniInUso + "/prezzario.mdb");
  fs::copy_file(mdb, comuniInUso + "/COMUNI.MDB");
  { std::ofstream(comuniInUso + "/COMUNI.ldb") << ""; }
  const std::string testoInUso = "Operazione impossibile.\r\nDocumento gi\xC3\xA0 in uso.\r\n";
  // The message ends with the full path of the locked file and a bracketed tag.
  const std::string inUsoSorgente = "ATTENZIONE!!!: " + testoInUso + inUso + "/prezzario.mdb [CtrlTblOpened].";
  const std::string inUsoComuni = "ATTENZIONE!!!: " + testoInUso + comuniInUso + "/COMUNI.MDB [CtrlTblOpened].";
  struct Caso {
    std::string sorgente;
    std::vector<std::string> opzioni;
    std::string messaggio;
  } casi[] = {
      {inUso + "/prezzario.mdb", {"ramo=Listini", "documento=Listino di esempio 2005"}, inUsoSorgente},
      {comuniInUso + "/prezzario.mdb", {"ramo=Listini", "documento=Listino di esempio 2005"}, inUsoComuni},
      {testo, {"ramo=Listini", "documento=05"}, "ERRORE: Formato di database non riconosciuto: il file \"" + testo + "\""},
      {mdb, {"ramo=Listini", "documento=Listino assente"}, "non \xC3\xA8 tra i documenti del database"},
      {mdb, {"ramo=Listini"}, "Indicare almeno un documento da convertire"},
      // the works GE01 has an EPU but no bill: no bill of it is listed
      {mdb, {"ramo=Lavori", "documento=GE01"}, "non \xC3\xA8 tra i documenti del database"},
      {Campione("str-computi/computo.mdb"),
       {"ramo=Lavori", "documento=Palestra comunale 3", "prezzi=tariffa,R,A,B,C,D"},
       "Max prezzi consentiti 5"},
  };
  // Each case must exit with 1, contain its message anywhere in the output, and leave no readable
  // document.
  for (const Caso& c : casi) {
    Esito e;
    Converti(c.sorgente, "rifiuto", c.opzioni, e);
    EXPECT_EQ(e.uscita.codice, 1) << e.uscita.testo;
    EXPECT_NE(e.uscita.testo.find(c.messaggio), std::string::npos) << e.uscita.testo;
    EXPECT_FALSE(e.letto);
  }
  // a value the form cannot express is a usage error
  Esito e;
  // An unknown branch value exits with 2, the usage error, and its message is not checked.
  Converti(mdb, "uso", {"ramo=Computi"}, e);
  EXPECT_EQ(e.uscita.codice, 2) << e.uscita.testo;
}

}  // namespace
