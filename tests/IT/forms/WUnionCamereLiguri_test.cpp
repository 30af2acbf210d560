// The Ligurian wizard offscreen: the database chosen, its tables listed on
// their page, nothing ticked refused, two ticked read into one document.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>

#include "IT/forms/WUnionCamereLiguri.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

class LiguriTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "liguri"; }
};

TEST_F(LiguriTest, PaginaDelleTabelle) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/liguria/PREZZARI_LIGURI.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  TWinUnionCamereLiguri f(nullptr, "Prezzari dell'UNIONCAMERE LIGURI");
  Prepara(f, mdb, "liguri");
  EXPECT_TRUE(f.PnlListini->isHidden());
  f.BtnAvanti->click();
  // The tables of the database, none ticked; the way back is open.
  ASSERT_FALSE(f.PnlListini->isHidden());
  ASSERT_EQ(f.ChListBox->count(), 2);
  EXPECT_EQ(f.ChListBox->item(0)->text(), "Listino_Imperia");
  EXPECT_TRUE(f.BtnIndietro->isEnabled());
  {
    test::Sink sink;
    f.BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Nessun Listino selezionato");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    // A warning, shown with the warning icon.
    EXPECT_EQ(sink.messaggi[0].flags & 0xF0u, static_cast<unsigned>(mb::ICONWARNING));
    EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
  }
  // Back hides the page; forward lists the tables again.
  f.BtnIndietro->click();
  EXPECT_TRUE(f.PnlListini->isHidden());
  f.BtnAvanti->click();
  f.ChListBox->item(0)->setCheckState(Qt::Checked);
  f.ChListBox->item(1)->setCheckState(Qt::Checked);
  test::Sink sink;
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file"));
  EXPECT_EQ(test::VociDocumento(uscita + "liguri.XQXE", {"Tariffa"}),
            (std::vector<std::string>{"2|05.03.0002.001", "3|05.03.0002.002", "4|06.01.0004", "5|06.01.0005"}));
}

}  // namespace
}  // namespace tarivox
