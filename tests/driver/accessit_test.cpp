// The Access price lists of the Italian edition through the driver, on the
// shared sample databases read through the Access layer.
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

// Builds the path of a sample database under the shared Access fixtures, relative to
// TARIVOX_TESTS_DIR. It does not check that the file exists, so each test checks it and skips.
std::string Campione(const std::string& nome) {
  return std::string(TARIVOX_TESTS_DIR) + "/../../shared/fixtures/access/" + nome;
}

TEST(TarivoxRunAccess, ReggioEmilia2010) {
  const std::string mdb = Campione("reggio2010/LISRE10_PROVA.mdb");
  // A missing sample skips the test instead of failing it, so the suite still runs where the
  // shared fixtures are not present.
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  std::string out = Cartella("reggio2010");
  Uscita u = Esegui({"--caption", "Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA 2010", "--source", mdb,
                     "--output-dir", out, "--output-name", "reggio"});
  // ASSERT stops the test on a nonzero exit, so no document load is tried after a failed run, and
  // the driver's text is printed with the failure.
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  // The driver writes its document as the output name plus ".XQXE" inside the output directory.
  ASSERT_TRUE(doc.load_file((out + "/reggio.XQXE").c_str()));
  // Voci flattens each written item into one "|"-joined row, so a whole list is compared in one
  // expectation. In these lists the first field starts at 2.
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|D.01.01.01.a|Muratura di mattoni pieni spessore 12 cm|m2|45.5|1|1|1",
                           "3|D.01.01.01.b|Muratura di mattoni pieni spessore 25 cm|m2|78|1|1|1",
                           "4|D.01.01.02|Tramezzo in laterizio forato|m2|22.4|1|1|1",
                       }));
  // Removing the output directory lets a rerun start from an empty folder.
  fs::remove_all(out);
}

TEST(TarivoxRunAccess, Marche2002) {
  const std::string mdb = Campione("marche2002/elprezzi.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  std::string out = Cartella("marche2002");
  Uscita u = Esegui({"--caption", "Prezzario OO.PP. Regione MARCHE", "--source", mdb, "--output-dir", out,
                     "--output-name", "marche"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/marche.XQXE").c_str()));
  // Only the number of items is checked here, together with the single super-chapter level row.
  EXPECT_EQ(Voci(doc).size(), 4u);
  EXPECT_EQ(Livelli(doc, "QxeDGSuperCapitoli"), (std::vector<std::string>{"1|OPERE MURARIE"}));
  fs::remove_all(out);
}

// The levels are items of the list as well.
TEST(TarivoxRunAccess, Parma2002) {
  const std::string mdb = Campione("parma2002/parma.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  std::string out = Cartella("parma2002");
  Uscita u = Esegui({"--caption", "Prezzi informativi opere edili C.C.I.A.A. PARMA", "--source", mdb, "--output-dir",
                     out, "--output-name", "parma"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/parma.XQXE").c_str()));
  // The three level rows C, C01 and C01.01 come before the priced items, with an empty unit and a
  // price of 0, and their last three fields differ from each other.
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|C|Opere di finitura in genere||0|1|0|0",
                           "3|C01|Intonaci interni ed esterni||0|1|1|0",
                           "4|C01.01|Intonaci civili a tre strati||0|1|1|1",
                           "5|C.01.001.a|Intonaco civile per interni su pareti verticali|m2|18.5|1|1|1",
                           "6|C.01.001.b|Intonaco civile per interni su soffitti piani|m2|21|1|1|1",
                           "7|C.01.002.a|Rasatura a gesso|m2|9.9|1|1|1",
                       }));
  fs::remove_all(out);
}

TEST(TarivoxRunAccess, UnionCamereLiguri) {
  const std::string mdb = Campione("liguria/PREZZARI_LIGURI.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  const char* caption = "Prezzari dell'UNIONCAMERE LIGURI";
  std::string out = Cartella("liguria");
  // "tabelle=Listino_Savona" follows the options as a key=value setting that picks the table to
  // read. Without it, the second run below fails.
  Uscita u = Esegui({"--caption", caption, "--source", mdb, "--output-dir", out, "--output-name", "liguria",
                     "tabelle=Listino_Savona"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/liguria.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{"2|06.01.0004|Idropittura lavabile|m2|4.2|1|1|0",
                                                 "3|06.01.0005|Smalto su opere in ferro|m2|9.8|1|1|0"}));
  // Nothing ticked: the form's message, no document.
  u = Esegui({"--caption", caption, "--source", mdb, "--output-dir", out, "--output-name", "nessuna"});
  // No table chosen is an error on the source side: exit 1, which is distinct from the exit 2
  // given for usage errors in Bolzano2002.
  EXPECT_EQ(u.codice, 1);
  EXPECT_NE(u.testo.find("ATTENZIONE!!!: Nessun Listino selezionato"), std::string::npos) << u.testo;
  EXPECT_FALSE(fs::exists(out + "/nessuna.XQXE"));
  fs::remove_all(out);
}

TEST(TarivoxRunAccess, Forli2002) {
  const std::string mdb = Campione("forli2002/FORLI.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  std::string out = Cartella("forli");
  // The double space before "FORLI'" is kept in the caption, and the failure cases in
  // SorgentiSbagliate use the same spelling.
  Uscita u = Esegui({"--caption", "Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA", "--source", mdb,
                     "--output-dir", out, "--output-name", "forli", "tabelle=Listino_Forli"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/forli.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|30.2.001.001.a|Intonaco civile su pareti interne|m2|14.5|1|2|2",
                           "3|30.2.001.001.b|Intonaco civile su pareti esterne|m2|16.8|1|2|2",
                           "4|30.2.001.002.a|Rasatura a gesso su soffitti|m2|8.9|1|2|2",
                       }));
  fs::remove_all(out);
}

TEST(TarivoxRunAccess, Bolzano2002) {
  const std::string mdb = Campione("bolzano2002/elenco.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  const char* caption = "Elenco prezzi prov. di BOLZANO in formato MDB";
  std::string out = Cartella("bolzano2002");
  Uscita u = Esegui({"--caption", caption, "--source", mdb, "--output-dir", out, "--output-name", "bz",
                     "estesa=tedesco/italiano", "ridotta=tedesco", "breve=12"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/bz.XQXE").c_str()));
  // If no item has Tariffa B.01, node() is a null pugixml node whose child_value() is "". The
  // checks below then fail instead of crashing.
  pugi::xml_node voce = doc.select_node("//EPItem[Tariffa='B.01']").node();
  // The German and Italian texts are joined by the escaped separator \xC2\xA7, in the order that
  // "estesa=tedesco/italiano" gives.
  EXPECT_STREQ(voce.child_value("DesEstesa"), "Aussaat von Landschaftsrasen\xC2\xA7Semina di prato rustico");
  EXPECT_STREQ(voce.child_value("DesRidotta"), "Rasensaat");
  // With breve=12, each language part becomes 12 characters: the first 4, " ... " and the last 3.
  // For example, "Aussaat von Landschaftsrasen" becomes "Auss ... sen" and "Semina di prato
  // rustico" becomes "Semi ... ico".
  EXPECT_STREQ(voce.child_value("DesBreve"), "Auss ... sen\xC2\xA7Semi ... ico");
  EXPECT_STREQ(voce.child_value("UnMisura"), "kg\xC2\xA7kg");
  // A length the number edit cannot hold and a choice the combo box does
  // not offer: usage errors, no document.
  u = Esegui({"--caption", caption, "--source", mdb, "--output-dir", out, "--output-name", "x", "breve=dieci"});
  // A length that is not a number is a usage error, exit 2, and not the exit 1 used for a bad
  // source.
  EXPECT_EQ(u.codice, 2) << u.testo;
  u = Esegui({"--caption", caption, "--source", mdb, "--output-dir", out, "--output-name", "x", "ridotta=francese"});
  EXPECT_EQ(u.codice, 2) << u.testo;
  // The message for a language the list does not offer names the accepted choices.
  EXPECT_NE(u.testo.find("italiano|tedesco|entrambe"), std::string::npos) << u.testo;
  // Neither rejected run leaves a document behind.
  EXPECT_FALSE(fs::exists(out + "/x.XQXE"));
  fs::remove_all(out);
}

// Opened from the node of the 2007 edition.
TEST(TarivoxRunAccess, DEI2005) {
  const std::string mdb = Campione("dei2005/dei.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  std::string out = Cartella("dei2005");
  Uscita u = Esegui({"--caption", "Prezzari per l'edilizia - DEI - 2007", "--source", mdb, "--output-dir", out,
                     "--output-name", "dei"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out + "/dei.XQXE").c_str()));
  EXPECT_EQ(Voci(doc), (std::vector<std::string>{
                           "2|C01001a|Intonaco civile su pareti interne|m2|18.4|1|1|0",
                           "3|C01001b|Intonaco civile su soffitti|m2|21.1|1|1|0",
                           "4|C01002|Rasatura a gesso|m2|9.9|1|1|0",
                       }));
  fs::remove_all(out);
}

// Garbage and a database of another shape: exit 1, a message, no document.
TEST(TarivoxRunAccess, SorgentiSbagliate) {
  std::string out = Cartella("access-errori");
  std::string spazzatura = out + "-spazzatura.mdb";
  {
    // The inner scope closes the stream, so all bytes are on disk before the driver opens the
    // file.
    std::ofstream f(spazzatura, std::ios::binary);
    // Writes 8192 deterministic bytes that follow (i * 7919) % 251; for example, i = 1 gives 138.
    // Every run sees the same non-database content, and i * 7919 stays well inside int.
    for (int i = 0; i < 8192; ++i) f.put(static_cast<char>((i * 7919) % 251));
  }
  // Each case pairs a list caption and a source with the text its message must contain. For the
  // "in use" cases, testo points into testoInUso's buffer, so testoInUso must not change after
  // those cases are pushed.
  struct Caso {
    const char* caption;
    std::string sorgente;
    const char* testo;
  };
  // Every Access list of the group refuses garbage with the family's message.
  std::vector<Caso> casi;
  // Seven Access lists each get the garbage file and must answer with the same opening-error text.
  for (const char* caption : {"Prezzari dell'UNIONCAMERE LIGURI", "Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA",
                              "Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA 2010",
                              "Prezzario OO.PP. Regione MARCHE", "Prezzi informativi opere edili C.C.I.A.A. PARMA",
                              "Elenco prezzi prov. di BOLZANO in formato MDB", "Prezzari per l'edilizia - DEI - 2007"})
    casi.push_back({caption, spazzatura, "ATTENZIONE!!!: Errore durante l'apertura del file MDB\r\n"});
  // The nwind database comes from a separate shared fixture folder. Every case that uses it is
  // added only when the file is present.
  const std::string nwind = std::string(TARIVOX_TESTS_DIR) + "/../../shared/fixtures/mdb/nwind.mdb";
  // A database that another program holds (its lock file beside it): every
  // list refuses it with the family's "in use" texts.
  const std::string cartellaInUso = Cartella("access-inuso");
  const std::string inUso = cartellaInUso + "/inuso.mdb";
  std::string testoInUso;
  if (fs::exists(nwind)) {
    fs::copy_file(nwind, inUso);
    // An empty .ldb beside the copied database is enough to make each list report the database as
    // in use.
    std::ofstream(cartellaInUso + "/inuso.ldb") << "";
    // The expected text contains the full path of the copy, so it is built after inUso.
    testoInUso =
        "ATTENZIONE!!!: Operazione impossibile.\r\nDocumento gi\xC3\xA0 in uso.\r\n" + inUso + " [CtrlTblOpened].";
    // The "in use" cases add an eighth caption, the EDILWIN list, which has no garbage case.
    for (const char* caption : {"Prezzari dell'UNIONCAMERE LIGURI",
                                "Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA",
                                "Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA 2010",
                                "Prezzario OO.PP. Regione MARCHE", "Prezzi informativi opere edili C.C.I.A.A. PARMA",
                                "Elenco prezzi prov. di BOLZANO in formato MDB", "Prezzari per l'edilizia - DEI - 2007",
                                "Listini in formato EDILWIN della PRAGMA Software"})
      casi.push_back({caption, inUso, testoInUso.c_str()});
  }
  if (fs::exists(nwind)) {
    // For the lists with a fixed layout, nwind is a database of the wrong shape; each expected
    // text is a name that the list's message must contain.
    casi.push_back({"Prezzi informativi opere edili C.C.I.A.A. REGGIO EMILIA 2010", nwind, "LISTINO_LISRE10"});
    casi.push_back({"Prezzario OO.PP. Regione MARCHE", nwind, "ELPREZZI"});
    casi.push_back({"Prezzi informativi opere edili C.C.I.A.A. PARMA", nwind, "Listini"});
    casi.push_back({"Elenco prezzi prov. di BOLZANO in formato MDB", nwind, "NOTES"});
    casi.push_back({"Prezzari per l'edilizia - DEI - 2007", nwind, "\"PROG\""});
    // A ticked table the database does not hold.
    casi.push_back({"Prezzari dell'UNIONCAMERE LIGURI", nwind, "Listino"});
    // Forli gets the same "Listino" text as Liguria, because both are given "tabelle=Listino"
    // below.
    casi.push_back({"Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA", nwind, "Listino"});
  }
  int n = 0;
  for (const Caso& c : casi) {
    // Several cases share a source, and the trace adds that source path to any failure inside the
    // loop.
    SCOPED_TRACE(c.sorgente);
    // Each case gets its own output name, so a document wrongly written by one case cannot be
    // overwritten by a later one before the emptiness check.
    std::vector<std::string> argomenti = {"--caption", c.caption, "--source", c.sorgente, "--output-dir", out,
                                          "--output-name", "x" + std::to_string(n++)};
    // The lists that ask for their tables get one, so that the database is opened.
    const std::string caption = c.caption;
    // Liguria and Forli stop with "Nessun Listino selezionato" before opening the database when no
    // table is given. This argument makes them reach the opening step.
    if (caption.find("LIGURI") != std::string::npos || caption.find("FORLI") != std::string::npos)
      argomenti.push_back("tabelle=Listino");
    Uscita u = Esegui(argomenti);
    EXPECT_EQ(u.codice, 1) << u.testo;
    EXPECT_NE(u.testo.find(c.testo), std::string::npos) << u.testo;
  }
  // No case may write anything. The garbage file sits beside out rather than inside it, so it does
  // not break this check.
  EXPECT_TRUE(fs::is_empty(out));
  fs::remove_all(out);
  fs::remove_all(cartellaInUso);
  // The garbage file is outside both test folders, so it needs its own removal.
  fs::remove(spazzatura);
}

}  // namespace
