// The French edition's procedure through the driver: a Batiprix edition,
// one run per work package and one for the full base, on the hand-made
// edition of tests/FR/data/batiprix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Platform/codepage.h"
#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

const char* const kBatiprix = "Batiprix";
const char* const kEdizione = "edizione=manifest-batiprix2012.xml";

std::string Batiprix() { return std::string(TARIVOX_TESTS_DIR) + "/FR/data/batiprix"; }

std::string LeggiTutto(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> Codici(const pugi::xml_document& doc) {
  std::vector<std::string> out;
  for (const pugi::xpath_node& n : doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem"))
    out.push_back(n.node().child_value("Tariffa"));
  return out;
}

TEST(TarivoxRunFR, BatiprixUnaCorsaPerLotto) {
  struct Caso {
    const char* lotto;
    std::vector<std::string> codici;
    const char* desTarif;
  };
  const Caso casi[] = {
      {"LOT 1",
       {"MAT001", "MAT005", "MAT002", "MAT003", "OUV002", "01000000000THA", "01000000000THC", "01000000000MOA",
        "01000000000MOC", "02000000000THA", "02000000000THC", "02000000000MOA", "02000000000MOC", "OUV001", "OUV003",
        "OUV002", "OUV004"},
       "BATIPRIX - LOT 1"},
      {"LOT 2",
       {"MAT001", "MAT005", "MAT002", "MAT003", "OUV002", "03000000000THA", "03000000000THC", "03000000000MOA",
        "03000000000MOC", "OUV005"},
       "BATIPRIX - LOT 2"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.lotto);
    const std::string out = Cartella("batiprix");
    Uscita u = Esegui({"--caption", kBatiprix, "--source", Batiprix(), "--output-dir", out, "--output-name", "bp",
                       std::string("lotto=") + c.lotto, kEdizione});
    ASSERT_EQ(u.codice, 0) << u.testo;
    const std::string byte = LeggiTutto(out + "/bp.XQXE");
    // The template's own bytes: the processing instruction first, no XML
    // declaration, a line break after each item.
    EXPECT_EQ(byte.rfind("<?mso-application progid=\"Calcora.Document.XQXE\"?><QxeDocumento><CopyRight>", 0), 0u);
    EXPECT_NE(byte.find("</EPItem>\r\n<EPItem ID=\"3\" >"), std::string::npos);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((out + "/bp.XQXE").c_str()));
    EXPECT_EQ(Codici(doc), c.codici);
    EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), c.desTarif);
    EXPECT_STREQ(doc.select_node("/QxeDocumento/Fgs").node().child_value(), "2147614720");
    fs::remove_all(out);
  }
}

TEST(TarivoxRunFR, BatiprixBaseCompletaConIMacroLavori) {
  Documento d;
  Converti(d, "base",
           {"--caption", kBatiprix, "--source", Batiprix(), "lotto=Base chiffrage rapide offerte", kEdizione});
  const pugi::xml_document& doc = d.doc;
  const std::vector<std::string> codici = Codici(doc);
  ASSERT_EQ(codici.size(), 22u);
  EXPECT_EQ(std::vector<std::string>(codici.begin() + 17, codici.end()),
            (std::vector<std::string>{"MAC001", "OUV001", "OUV003", "OUV002", "OUV005"}));
  // The macro work's rows name the works it is made of, by their IDs.
  std::vector<std::string> righi;
  for (const pugi::xpath_node& n : doc.select_nodes("//EPItem[Tariffa='MAC001']/QxeEPAnalisi/QxeEPAR/EPARItem"))
    righi.push_back(std::string(n.node().attribute("ID").value()) + ":" + n.node().child_value("IDEP") + "x" +
                    n.node().child_value("Qt"));
  EXPECT_EQ(righi, (std::vector<std::string>{"11:20x1", "12:22x2", "13:23x1"}));
  EXPECT_STREQ(doc.select_node("(//QxeDGAnalisi)[1]/ConfQuantita").node().child_value(), "2.3|1");
  EXPECT_STREQ(doc.select_node("//EPItem[Tariffa='MAC001']/QxeEPAnalisi/Spese").node().child_value(), "15");
}

// The tables saved in UTF-8 with a byte-order mark give the same document
// as in the code page; the run's warnings and its end text are French.
TEST(TarivoxRunFR, BatiprixTabelleUTF8ConSegnoEAvvisiInFrancese) {
  const std::string utf8 = Cartella("batiprix-utf8");
  for (const fs::directory_entry& f : fs::directory_iterator(Batiprix())) {
    const std::string nome = f.path().filename().string();
    const std::string testo = LeggiTutto(f.path().string());
    std::ofstream o(utf8 + "/" + nome, std::ios::binary);
    if (f.path().extension() == ".seq")
      o << "\xEF\xBB\xBF" << tarivox::Cp1252ToUtf8(testo);
    else
      o << testo;
  }
  // The fixture's accents are there to be mangled.
  ASSERT_NE(LeggiTutto(Batiprix() + "/MATE.seq").find('\xE9'), std::string::npos);
  std::string documenti[2];
  std::string testi[2];
  const std::string cartelle[2] = {Batiprix(), utf8};
  for (int k = 0; k < 2; ++k) {
    const std::string out = Cartella("batiprix-utf8-out");
    Uscita u = Esegui({"--caption", kBatiprix, "--source", cartelle[k], "--output-dir", out, "--output-name", "bp",
                       "lotto=LOT 1", kEdizione});
    ASSERT_EQ(u.codice, 0) << u.testo;
    documenti[k] = LeggiTutto(out + "/bp.XQXE");
    testi[k] = u.testo;
    fs::remove_all(out);
  }
  EXPECT_EQ(documenti[1], documenti[0]);
  // A material row naming a material that is not in MATE.seq, in French.
  EXPECT_NE(testi[0].find("La ligne 4 de OUVR_LIST_MAT n'est pas \xC3\xA9" "crite : le mat\xC3\xA9riau \"MAX\""),
            std::string::npos)
      << testi[0];
  for (const char* italiano : {"Ho creato", "riga", "Errore", "non \xC3\xA8"})
    EXPECT_EQ(testi[0].find(italiano), std::string::npos) << italiano << "\n" << testi[0];
}

TEST(TarivoxRunFR, BatiprixSceltaDellEdizioneETabelleMancanti) {
  // Two manifests beside the tables: the edition must be named.
  Rifiuta(kBatiprix, Batiprix(), "indiquez celle \xC3\xA0 convertir", {"lotto=LOT 1"});

  // The manifests found elsewhere, the tables without OUVR_OUVR.seq.
  const std::string out = Cartella("batiprix-errori");
  const std::string manifesti = Cartella("batiprix-manifesti");
  fs::copy(Batiprix() + "/manifest-batiprix2013.xml", manifesti + "/MANIFEST-BATIPRIX2013.XML");
  const std::string tabelle = Cartella("batiprix-tabelle");
  for (const fs::directory_entry& f : fs::directory_iterator(Batiprix()))
    if (f.path().extension() == ".seq" && f.path().filename() != "OUVR_OUVR.seq")
      fs::copy(f.path(), tabelle + "/" + f.path().filename().string());
  Uscita u = Esegui({"--caption", kBatiprix, "--source", tabelle, "--output-dir", out, "--output-name", "bp",
                     "lotto=GROS-OEUVRE", "manifesti=" + manifesti});
  EXPECT_EQ(u.codice, 1) << u.testo;
  // In French, caption included, and in the program's own words: the
  // user can mend it.
  EXPECT_EQ(u.testo, "ERREUR: Il manque dans le dossier \"" + tabelle +
                         "/\" la table \"OUVR_OUVR.seq\" de l'\xC3\xA9" "dition Batiprix.\n")
      << u.testo;
  EXPECT_TRUE(fs::is_empty(out));

  // A quantity that is no number: the run goes on, the row is written with
  // quantity 0 and a French warning names it and its place.
  {
    const std::string rotte = Cartella("batiprix-quantita");
    const std::string outQ = Cartella("batiprix-quantita-out");
    for (const fs::directory_entry& f : fs::directory_iterator(tabelle))
      fs::copy(f.path(), rotte + "/" + f.path().filename().string());
    std::ofstream(rotte + "/OUVR_LIST_MAT.seq", std::ios::binary | std::ios::trunc) << "W1|MA1|0.2\nW2|MA2|deux\n";
    fs::copy(Batiprix() + "/OUVR_OUVR.seq", rotte + "/OUVR_OUVR.seq");
    const Uscita q = Esegui({"--caption", kBatiprix, "--source", rotte, "--output-dir", outQ, "--output-name", "bp",
                             "lotto=GROS-OEUVRE", "manifesti=" + manifesti});
    EXPECT_EQ(q.codice, 0) << q.testo;
    EXPECT_NE(q.testo.find("La quantit\xC3\xA9 \"deux\" d'une ligne de l'article \"OUV002\" n'est pas valide : la "
                           "ligne est \xC3\xA9" "crite avec la quantit\xC3\xA9 0. (Fichier: " + rotte +
                           "/OUVR_LIST_MAT.seq, Table: OUVR_LIST_MAT, Ligne: 2, Champ: 2)"),
              std::string::npos)
        << q.testo;
    for (const char* italiano : {"Errore", "Erreur inattendue", "riga", "non \xC3\xA8"})
      EXPECT_EQ(q.testo.find(italiano), std::string::npos) << italiano << "\n" << q.testo;
    EXPECT_TRUE(fs::exists(outQ + "/bp.XQXE"));
  }

  // With every table the same run writes the document.
  fs::copy(Batiprix() + "/OUVR_OUVR.seq", tabelle + "/ouvr_ouvr.SEQ");
  u = Esegui({"--caption", kBatiprix, "--source", tabelle, "--output-dir", out, "--output-name", "bp",
              "lotto=GROS-OEUVRE", "manifesti=" + manifesti});
  EXPECT_EQ(u.codice, 0) << u.testo;
  EXPECT_TRUE(fs::exists(out + "/bp.XQXE"));
  fs::remove_all(out);
}

}  // namespace
