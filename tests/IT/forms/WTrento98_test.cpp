// The earlier Trento wizard offscreen: its price-column radios and the
// "Crea Sintetica" check reach the reader.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <filesystem>
#include <pugixml.hpp>

#include "IT/forms/WTrento98.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

class Trento98Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "trento98"; }
  void TearDown() override { fs::remove_all(uscita); }
};

TEST_F(Trento98Test, ScelteDellaFormArrivanoAlLettore) {
  TWinTrento98 f(nullptr, "Prezzi informativi Provincia autonoma di TRENTO");
  Prepara(f, test::Dato("trento98.txt"), "trento98");
  EXPECT_TRUE(f.RdBtnLire->isChecked());
  EXPECT_FALSE(f.RdBtnEuro->isChecked());
  EXPECT_FALSE(f.ChbRid->isChecked());
  EXPECT_EQ(f.ChbRid->text(), "Crea Sintetica");
  f.ChbRid->setChecked(true);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_EQ(test::VociDocumento(uscita + "trento98.XQXE", {"Tariffa", "DesRidotta"})[3],
            "5|B.072.064.00027.001|Muratura di mattoni pieni in malta bastarda");
}

// A price column missing from a line is shown, nothing is written and the
// form stays open for another try.
TEST_F(Trento98Test, ErroreLasciaLaFormAperta) {
  const std::string sorgente = uscita + "corto.txt";
  // Headings without a single article: the list is refused (a line
  // without its price column is now an item at 0 with a warning).
  test::ScriviFile(sorgente, "A\tOPERE EDILI\r\nNote generali\r\nB.72\tMurature\r\n");
  TWinTrento98 f(nullptr, "Prezzi informativi Provincia autonoma di TRENTO");
  Prepara(f, sorgente, "trento98");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Il file non contiene voci", 0), 0u) << sink.messaggi[0].testo;
  EXPECT_FALSE(fs::exists(uscita + "trento98.XQXE"));
  EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace tarivox
