// The Bolzano wizard offscreen: the description settings shown by the first
// forward click, hidden by the back button, and read by the run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <filesystem>

#include "IT/forms/WBolzano.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

class BolzanoTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "bolzano"; }
  void TearDown() override { fs::remove_all(uscita); }
};

TEST_F(BolzanoTest, DueClicPerPartireEImpostazioniLette) {
  TWinBolzano f(nullptr, "Elenco prezzi prov. di BOLZANO in formato FXT");
  Prepara(f, test::Dato("bolzano.fxt"), "bolzano");
  EXPECT_FALSE(f.GrpBoxImpDescr->isVisible());
  EXPECT_FALSE(f.InEdNCharBreve->isEnabled());
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File fxt(*.fxt)|*.fxt|Tutti i Files (*.*)|*.*");

  // First forward: the settings; back hides them again.
  f.BtnAvanti->click();
  EXPECT_TRUE(f.GrpBoxImpDescr->isVisible());
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
  f.BtnIndietro->click();
  EXPECT_FALSE(f.GrpBoxImpDescr->isVisible());
  EXPECT_FALSE(f.BtnIndietro->isEnabled());

  f.BtnAvanti->click();
  f.CmbSelLin->setCurrentIndex(1);     // Tedesco/Italiano
  f.CmbSelLinRid->setCurrentIndex(1);  // Tedesco
  f.ChBoxBreve->setChecked(true);
  EXPECT_TRUE(f.InEdNCharBreve->isEnabled());
  f.InEdNCharBreve->setValue(25);
  f.BtnAvanti->click();  // validates and moves to the conversion page
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  EXPECT_FALSE(f.GrpBoxImpDescr->isVisible());
  test::Sink sink;
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  const auto voci = test::VociDocumento(uscita + "bolzano.XQXE", {"Tariffa", "DesRidotta", "DesBreve"});
  ASSERT_EQ(voci.size(), 5u);
  EXPECT_EQ(voci[3], "5|01.01.01.01|Beton|Beton C25§Calcestruz ... di qualità");
}

}  // namespace
}  // namespace tarivox
