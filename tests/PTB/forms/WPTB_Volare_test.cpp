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
#include <fstream>
#include <functional>
#include <optional>

#include "PTB/V2K_Constant.h"
#include "PTB/forms/V2K_DlgViewCondizioniUso.h"
#include "PTB/forms/WPTB_Volare.h"
#include "Platform/odbc/odbc.h"
#include "Shared/core/forms/formtest.h"
#include "Shared/core/registro.h"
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

  // Page 1 connected, the first budget (7) chosen, page 3 showing with the
  // output folder "out/".
  void FinoAllaTerzaPagina(WizardSuSQLite& f, test::DialoghiFinti& dialoghi) {
    f.show();
    f.BtnAvanti->click();
    ASSERT_EQ(f.PgcVolare->currentIndex(), 1);
    f.BtnAvanti->click();
    ASSERT_EQ(f.PgcVolare->currentIndex(), 2);
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella_ + "out/"), QString()};
    f.SpBtnFNameChoice_Pg3->click();
  }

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

// The wizard runs the same entry as the driver: the same choices give the
// same bytes, whether the description is the proposed one (the driver is
// given none), one typed with markup and accents, or emptied.
TEST_F(VolareWizard, SameDocumentAsTheDriverRun) {
  const DescrittoreConvertitore* riga = TrovaConvertitore("TWinPTB_Volare");
  ASSERT_NE(riga, nullptr);
  struct Caso {
    const char* nome;
    std::optional<QString> descrizione;  // nullopt: the proposal is kept
  } casi[] = {
      {"Proposta", std::nullopt},
      {"Scritta", QStringLiteral("Catálogo <&> \"SINAPI\"")},
      {"Vuota", QString()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    test::DialoghiFinti dialoghi;
    test::Sink sink;
    WizardSuSQLite f(db_);
    FinoAllaTerzaPagina(f, dialoghi);
    f.EdFileNameXQXE_Pg3->setText(QString::fromLatin1(c.nome));
    if (c.descrizione) f.EdDescrEP_Pg3->setText(*c.descrizione);
    RispondiCondizioni(true);
    f.BtnAvanti->click();
    ASSERT_EQ(f.PgcVolare->currentIndex(), 4) << (sink.messaggi.empty() ? "" : sink.messaggi.back().testo);
    EXPECT_TRUE(sink.messaggi.empty());

    OpzioniRiga opzioni = {{"odbc", f.stringa}, {"opera", "7"}};
    if (c.descrizione) opzioni["descrizione"] = c.descrizione->toStdString();
    const RichiestaLettura r{kCaption, "servidor", CompletaOpzioni(*riga, opzioni), riga};
    const std::string guida = cartella_ + "guida/";
    ProprietarioExportStandard proprietario;
    ContestoConversione ctx;
    ASSERT_EQ(EseguiConvertitoreSenzaForm(*riga, r, guida, c.nome, proprietario, ctx).esito,
              EsitoConversione::Riuscita);

    const std::string dallaForm = test::volare::LeggiTutto(cartella_ + "out/" + c.nome + ".XQXE");
    ASSERT_FALSE(dallaForm.empty());
    EXPECT_EQ(dallaForm, test::volare::LeggiTutto(guida + c.nome + ".XQXE"));
    if (c.descrizione && c.descrizione->isEmpty())
      EXPECT_NE(dallaForm.find("<DesTarif></DesTarif>"), std::string::npos);
  }
}

// The replace question is the wizard's, on page 3, once per try: declined,
// the file stays and the page with it; agreed, the run replaces the file
// without asking again.
TEST_F(VolareWizard, ReplaceQuestionAskedOnce) {
  test::DialoghiFinti dialoghi;
  WizardSuSQLite f(db_);
  FinoAllaTerzaPagina(f, dialoghi);
  const std::string esistente = cartella_ + "out/Obra.XQXE";
  std::ofstream(esistente) << "vecchio";
  f.EdFileNameXQXE_Pg3->setText(QStringLiteral("Obra"));
  {
    test::Sink sink({id::NO});
    f.BtnAvanti->click();
    EXPECT_EQ(f.PgcVolare->currentIndex(), 2);
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo.rfind("ATEN\xC7\xC3O!!!\r\nO arquivo ", 0), 0u);
    EXPECT_EQ(test::volare::LeggiTutto(esistente), "vecchio");
  }
  test::Sink sink({id::YES});
  RispondiCondizioni(true);
  f.BtnAvanti->click();
  ASSERT_EQ(f.PgcVolare->currentIndex(), 4);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo.rfind("ATEN\xC7\xC3O!!!\r\nO arquivo ", 0), 0u);
  EXPECT_EQ(test::volare::LeggiTutto(esistente).rfind("<?mso-application", 0), 0u);
}

// What fails once the run has started (the connection, the chosen budget
// gone from the database) is shown once; the wizard is back on page 3 with
// its buttons, and nothing is written.
TEST_F(VolareWizard, RunFailureShownOnce) {
  struct Caso {
    const char* nome;
    std::function<void(WizardSuSQLite&)> guasta;
    std::string messaggio;  // how the one message starts
  } casi[] = {
      {"Connessione", [](WizardSuSQLite& f) { f.stringa = "DRIVER=NessunDriverTarivox;Database=x"; },
       "Ocorreu um erro ao tentar conectar ao Servidor SQL!"},
      {"OperaSparita",
       [this](WizardSuSQLite&) {
         odbc::Connection::Open("SQLite3", {{"Database", db_}}).Execute("DELETE FROM TB2_OBRA WHERE OBRA2_COD = 7");
       },
       "O Banco de Dados 7 n\xE3o foi encontrado."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    test::DialoghiFinti dialoghi;
    test::Sink sink;
    WizardSuSQLite f(db_);
    FinoAllaTerzaPagina(f, dialoghi);
    ASSERT_TRUE(sink.messaggi.empty());
    c.guasta(f);
    RispondiCondizioni(true);
    f.BtnAvanti->click();
    EXPECT_EQ(f.PgcVolare->currentIndex(), 2);
    EXPECT_FALSE(f.BtnAvanti->isHidden());
    EXPECT_FALSE(f.BtnClose->isHidden());
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ERRO");
    EXPECT_EQ(sink.messaggi[0].testo.rfind(c.messaggio, 0), 0u) << sink.messaggi[0].testo;
    EXPECT_TRUE(fs::is_empty(cartella_ + "out"));
    f.BtnClose->click();
    EXPECT_TRUE(dialoghi.risultati.empty());
  }
}

}  // namespace
}  // namespace tarivox
