// The Volare wizard offscreen: its five pages walked on the small SQLite
// budget database, the file-name checks, the conditions dialog declined and
// accepted, going back to the first page, and a refused login.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "PTB/V2K_Constant.h"
#include "PTB/forms/V2K_DlgViewCondizioniUso.h"
#include "PTB/forms/WPTB_Volare.h"
#include "Shared/core/forms/formtest.h"
#include "volare_support.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
const char* const kCaption = "Banco de Dados - Volare SQL v. 13 (release 46)";

// The wizard connected to the test's database instead of a SQL Server: the
// connection string joins the choices of page 1.
class WizardSuSQLite : public TWinPTB_Volare {
 public:
  WizardSuSQLite(const std::string& db) : TWinPTB_Volare(nullptr, kCaption), stringa(test::volare::StringaSQLite(db)) {}
  RichiestaLettura RichiestaConnessione() const override {
    RichiestaLettura r = TWinPTB_Volare::RichiestaConnessione();
    r.opzioni["odbc"] = stringa;
    return r;
  }
  std::string stringa;
};

// Answers the conditions dialog as soon as it is shown.
void RispondiCondizioni(bool accetta) {
  QTimer::singleShot(10, [accetta] {
    auto* d = qobject_cast<TDlgCondUso*>(QApplication::activeModalWidget());
    if (!d) return RispondiCondizioni(accetta);
    (accetta ? d->BtnAccetto : d->BtnAnnulla)->click();
  });
}

class VolareWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    cartella_ = test::volare::CartellaLavoro(::testing::UnitTest::GetInstance()->current_test_info()->name());
    db_ = test::volare::CreaDatabase(cartella_, std::string(TARIVOX_PTB_DATA) + "/volare.sql");
    fs::create_directories(cartella_ + "out");
  }
  void TearDown() override { fs::remove_all(cartella_); }
  std::string cartella_, db_;
};

TEST_F(VolareWizard, FivePagesToTheDocument) {
  test::DialoghiFinti dialoghi;
  test::Sink sink;
  WizardSuSQLite f(db_);
  f.show();
  ASSERT_TRUE(sink.messaggi.empty()) << sink.messaggi[0].testo;  // the FreeTDS driver is registered
  EXPECT_EQ(f.PgcVolare->currentIndex(), 0);
  f.CBAvailableServers->setEditText("servidor");
  f.EdPSWD->setText("segredo-do-teste");
  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 1);
  ASSERT_EQ(f.DBGrLsEP->rowCount(), 2);
  EXPECT_EQ(f.DBGrLsEP->item(0, 0)->text(), QStringLiteral("Orçamento 2012 [Padrão(WBS:3 níveis)]"));

  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 2);
  EXPECT_EQ(f.EdFileNameXQXE_Pg3->text(), QStringLiteral("Orçamento 2012.XQXE"));
  EXPECT_EQ(f.EdDescrEP_Pg3->text(), QStringLiteral("Orçamento 2012 - Região: SP - Mês: 05/2012"));
  // The folder dialog: cancelled keeps the folder, confirmed takes the new one.
  const QString prima = f.EdDirectory_Pg3->text();
  dialoghi.esitoSalva = {2, QString(), QString()};
  f.SpBtnFNameChoice_Pg3->click();
  EXPECT_EQ(f.EdDirectory_Pg3->text(), prima);
  dialoghi.esitoSalva = {1, QString::fromStdString(cartella_ + "out/"), QString()};
  f.SpBtnFNameChoice_Pg3->click();
  EXPECT_EQ(f.EdDirectory_Pg3->text(), QString::fromStdString(cartella_ + "out/"));
  EXPECT_EQ(dialoghi.salvataggi.back().Caption, QStringLiteral("Indique o nome do diretório para o qual deseja exportar os dados"));

  // A refused name stays on the page with the Portuguese message.
  f.EdFileNameXQXE_Pg3->setText("a/b");
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcVolare->currentIndex(), 2);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, TestoMessaggio(msg::ptb::NomeNonValido));
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRO");

  // Conditions declined: back on page 3, every button there, no file.
  // Back to the budgets and forward again: the budget's name is proposed
  // again, in the folder chosen.
  f.BtnIndietro->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 1);
  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 2);
  EXPECT_EQ(f.EdDirectory_Pg3->text(), QString::fromStdString(cartella_ + "out/"));
  ASSERT_EQ(f.EdFileNameXQXE_Pg3->text(), QStringLiteral("Orçamento 2012.XQXE"));
  RispondiCondizioni(false);
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcVolare->currentIndex(), 2);
  EXPECT_FALSE(f.BtnAvanti->isHidden());
  EXPECT_FALSE(f.BtnIndietro->isHidden());
  EXPECT_FALSE(f.BtnClose->isHidden());
  EXPECT_TRUE(fs::is_empty(cartella_ + "out"));

  // Accepted with the proposed name: the run, then the conclusion with only
  // the close button. The file is there under the name the user saw, in
  // UTF-8, and the success box names it.
  RispondiCondizioni(true);
  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 4) << (sink.messaggi.size() > 1 ? sink.messaggi.back().testo : "");
  const std::string scritto = cartella_ + "out/Or\xC3\xA7" "amento 2012.XQXE";
  EXPECT_TRUE(fs::exists(scritto));
  EXPECT_EQ(f.LblElabStep_Pg4->text(), QStringLiteral("Passo 5/5..."));
  EXPECT_TRUE(f.BtnAvanti->isHidden());
  EXPECT_TRUE(f.BtnIndietro->isHidden());
  EXPECT_FALSE(f.BtnClose->isHidden());
  EXPECT_EQ(f.NomeFileRisultato, cartella_ + "out/Or\xE7" "amento 2012.XQXE");
  f.BtnClose->click();
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].contains(QString::fromStdString(scritto))) << dialoghi.risultati[0].toStdString();
  // The composition row whose owner is not in the budget is the run's
  // warning: it heads the closing box, ahead of the success text.
  EXPECT_TRUE(dialoghi.risultati[0].startsWith(QStringLiteral("La riga di TV1_COMP con ITOR1_COD 777 e ITOR1_COD0 301 non è scritta")))
      << dialoghi.risultati[0].toStdString();
  EXPECT_TRUE(dialoghi.risultati[0].contains(QStringLiteral("\"X.900\"")));
  EXPECT_TRUE(dialoghi.risultati[0].contains(QStringLiteral(".\r\nHo creato il file\r\n")));
  for (const auto& m : sink.messaggi) EXPECT_EQ(m.testo.find("segredo"), std::string::npos);
}

TEST_F(VolareWizard, BackToTheFirstPageDisconnects) {
  test::Sink sink;
  WizardSuSQLite f(db_);
  f.show();
  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 1);
  EXPECT_TRUE(f.BtnIndietro->isEnabled());
  f.BtnIndietro->click();
  EXPECT_EQ(f.PgcVolare->currentIndex(), 0);
  EXPECT_FALSE(f.BtnIndietro->isEnabled());
  EXPECT_FALSE(f.DMPrg_V2K().Connesso());
  EXPECT_TRUE(f.DMPrg_V2K().Opere().empty());
}

// A closed port on this machine: the message, page 1 kept, no password.
TEST_F(VolareWizard, RefusedLoginStaysOnTheFirstPage) {
  test::Sink sink;
  TWinPTB_Volare f(nullptr, kCaption);
  f.show();
  f.CBAvailableServers->setEditText("127.0.0.1,1");
  f.EdUserName->setText("sa");
  f.EdPSWD->setText("segredo;}x");
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcVolare->currentIndex(), 0);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRO");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Ocorreu um erro ao tentar conectar ao Servidor SQL!\r\n[", 0), 0u);
  EXPECT_EQ(sink.messaggi[0].testo.find("segredo"), std::string::npos);
}

}  // namespace
}  // namespace tarivox
