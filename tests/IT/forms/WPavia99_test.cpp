// The Pavia text wizard offscreen: the second layout preselected at every
// show, and no choice at all from the 2012 node.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "IT/forms/WPavia99.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

// The fixture's folder name is "pavia99"; the uscita path the checks read the document from is
// built with it.
class Pavia99Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "pavia99"; }
};

TEST_F(Pavia99Test, SceltaDelSemestre) {
  TWinPavia99 f(nullptr, "Prezzario edile C.C.I.A.A. Provincia di PAVIA");
  Prepara(f, test::Dato("pavia_primo.txt"), "pavia");
  // Right after Prepara the second semester is already checked, so the test checks the first one
  // by hand to see that choice reach the run.
  EXPECT_TRUE(f.RGrpSecondoSemestre->isChecked());
  EXPECT_TRUE(f.RGrpPrimoSemestre->isVisible());
  f.RGrpPrimoSemestre->setChecked(true);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // Each entry is the item's ID, then its Tariffa; the two items get IDs 2 and 3.
  EXPECT_EQ(test::VociDocumento(uscita + "pavia.XQXE", {"Tariffa"}),
            (std::vector<std::string>{"2|A1.01.012.1", "3|A1.01.012.2"}));
}

TEST_F(Pavia99Test, Nodo2012) {
  TWinPavia99 f(nullptr, "Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012");
  Prepara(f, test::Dato("pavia_secondo.txt"), "pavia2012");
  // On the 2012 node both buttons are hidden, yet the second stays checked, so the run behaves as
  // if it had been chosen.
  EXPECT_TRUE(f.RGrpPrimoSemestre->isHidden());
  EXPECT_TRUE(f.RGrpSecondoSemestre->isHidden());
  EXPECT_TRUE(f.RGrpSecondoSemestre->isChecked());
}

}  // namespace
}  // namespace tarivox
