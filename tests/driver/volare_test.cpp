// The Volare import through tarivox-run: a budget of the small SQLite
// database converted by odbc=, a database of the wrong shape, and a refused
// login whose password never reaches the output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/odbc/odbc.h"
#include "driver_support.h"

namespace tarivox::test::driver {
namespace {

const char* const kCaption = "Banco de Dados - Volare SQL v. 13 (release 46)";

class VolareDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(TARIVOX_DRIVER_WORK) /
           (std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The database from the importer's script (statements end with ";").
  std::string Database(bool vera) {
    const std::string db = (dir_ / "volare.db").string();
    odbc::Connection c = odbc::Connection::Open("SQLite3", {{"Database", db}});
    if (!vera) {
      c.Execute("CREATE TABLE TB2_OBRA (X INTEGER)");
      return db;
    }
    std::ifstream f(std::string(TARIVOX_TESTS_DIR) + "/PTB/data/volare.sql");
    std::string riga, stmt;
    while (std::getline(f, riga)) {
      if (riga.empty() || riga.rfind("--", 0) == 0) continue;
      stmt += riga + "\n";
      if (riga.back() == ';') {
        c.Execute(stmt);
        stmt.clear();
      }
    }
    return db;
  }

  Uscita Run(const std::vector<std::string>& extra, const std::string& sorgente = "localhost") {
    std::vector<std::string> a = {"--caption", kCaption, "--source", sorgente, "--output-dir", (dir_ / "out").string(),
                                  "--output-name", "Obra"};
    a.insert(a.end(), extra.begin(), extra.end());
    return Esegui(a);
  }

  bool Vuota() { return fs::is_empty(dir_ / "out"); }

  fs::path dir_;
};

TEST_F(VolareDriver, ConvertsTheChosenBudget) {
  const std::string db = Database(true);
  Uscita u = Run({"odbc=DRIVER=SQLite3;Database=" + db, "opera=7", "descrizione=Cat\xC3\xA1logo"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  pugi::xml_document doc;
  // The document starts with its processing instruction, then the root.
  ASSERT_TRUE(doc.load_file((dir_ / "out" / "Obra.XQXE").c_str(), pugi::parse_default | pugi::parse_pi)) << u.testo;
  EXPECT_STREQ(doc.child("QxeDocumento").child("QxeDatiGenerali").child("QxeDGProgetto").child("QxeDGDatiGenerali")
                   .child_value("DesTarif"),
               "Cat\xC3\xA1logo");
  const auto voci = doc.select_nodes("/QxeDocumento/QxeMisurazioni/QxeElencoPrezzi/EPItem");
  EXPECT_EQ(voci.size(), 11u);  // six elementary items and five compositions
  // The composition row of an owner outside the budget: the run's warning,
  // printed in Portuguese.
  EXPECT_NE(u.testo.find("A linha de TV1_COMP com ITOR1_COD 400 e ITOR1_COD0 301 foi ignorada: a sua "
                         "composi\xC3\xA7\xC3\xA3o \"X.900\" n\xC3\xA3o \xC3\xA9 do or\xC3\xA7" "amento"),
            std::string::npos)
      << u.testo;

  // Without opera= the first budget listed is converted; its default
  // description is the proposal.
  fs::remove(dir_ / "out" / "Obra.XQXE");
  u = Run({"odbc=DRIVER=SQLite3;Database=" + db});
  ASSERT_EQ(u.codice, 0) << u.testo;
  ASSERT_TRUE(doc.load_file((dir_ / "out" / "Obra.XQXE").c_str()));
  EXPECT_STREQ(doc.select_node("//DesTarif").node().child_value(),
               "Or\xC3\xA7" "amento 2012 - Regi\xC3\xA3o: SP - M\xC3\xAAs: 05/2012");
}

// The name the wizard proposes, accents and all, is accepted and written as
// a UTF-8 file name; the message names that file.
TEST_F(VolareDriver, AccentedNameIsTheFileName) {
  const std::string db = Database(true);
  Uscita u = Esegui({"--caption", kCaption, "--source", "localhost", "--output-dir", (dir_ / "out").string(),
                     "--output-name", "Or\xC3\xA7" "amento 2012", "odbc=DRIVER=SQLite3;Database=" + db, "opera=7"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "Or\xC3\xA7" "amento 2012.XQXE")) << u.testo;
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "out")) ++n;
  EXPECT_EQ(n, 1);
}

TEST_F(VolareDriver, WrongShapedDatabaseGivesAnErrorAndNoFile) {
  const std::string db = Database(false);
  Uscita u = Run({"odbc=DRIVER=SQLite3;Database=" + db});
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find("ERRO: Ocorreu um erro durante a leitura dos BANCOS a serem importados."), std::string::npos)
      << u.testo;
  EXPECT_TRUE(Vuota());
}

TEST_F(VolareDriver, RefusedLoginHidesThePassword) {
  Uscita u = Run({"utente=sa", "password=Pw-Segreta;}x"}, "127.0.0.1,1");
  EXPECT_EQ(u.codice, 1) << u.testo;
  EXPECT_NE(u.testo.find("ERRO: Ocorreu um erro ao tentar conectar ao Servidor SQL!"), std::string::npos) << u.testo;
  EXPECT_EQ(u.testo.find("Pw-Segreta"), std::string::npos) << u.testo;
  EXPECT_TRUE(Vuota());
  // An option the row does not have is a usage error.
  EXPECT_EQ(Run({"porta=1"}, "127.0.0.1").codice, 2);
}

}  // namespace
}  // namespace tarivox::test::driver
