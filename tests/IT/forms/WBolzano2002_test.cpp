// The Bolzano wizard offscreen: the language choices shown on the first
// forward click, their values handed to the reader.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>

#include "IT/forms/WBolzano2002.h"
#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

// Fixture whose only addition is the folder name the base form test asks for through the
// NomeCartella override.
class Bolzano2002Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "bolzano2002"; }
};

TEST_F(Bolzano2002Test, SceltaDelleLingue) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/bolzano2002/elenco.mdb");
  // The MDB sample comes from a shared fixture area, so the test is skipped instead of failing
  // when that file is absent.
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  TWinBolzano2002 f(nullptr, "Elenco prezzi prov. di BOLZANO in formato MDB");
  Prepara(f, mdb, "bz");
  EXPECT_FALSE(f.GrpBoxImpDescr->isVisible());
  f.BtnAvanti->click();
  ASSERT_TRUE(f.GrpBoxImpDescr->isVisible());
  EXPECT_TRUE(f.BtnIndietro->isEnabled());
  // The character-count field for short descriptions stays disabled until the short-description
  // checkbox is clicked.
  EXPECT_FALSE(f.InEdNCharBreve->isEnabled());
  f.ChBoxBreve->click();
  EXPECT_TRUE(f.InEdNCharBreve->isEnabled());
  f.InEdNCharBreve->SetValue(12);
  f.CmbSelLin->setCurrentIndex(1);
  f.CmbSelLinRid->setCurrentIndex(1);
  // Created after setup, so the sink only collects messages from the next two forward clicks.
  test::Sink sink;
  f.BtnAvanti->click();
  // The second forward click validates the settings and moves to the conversion page; the third
  // runs the conversion.
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // Only the last entry is compared, with its tariff, reduced and short descriptions joined by
  // '|'.
  EXPECT_EQ(test::VociDocumento(uscita + "bz.XQXE", {"Tariffa", "DesRidotta", "DesBreve"}).back(),
            "8|B.01|Rasensaat|Auss ... sen\xC2\xA7Semi ... ico");
}

}  // namespace
}  // namespace tarivox
