// The folder wizards of the Piedmont and Sardinia lists offscreen: the
// folder dialog, the forward button that waits for a folder with text
// files, and the Piedmont currency choice reaching the document.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <filesystem>

#include "IT/forms/WPiemonte2001.h"
#include "IT/forms/WSardegna2000.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

using test::Dato;

class CartelleTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "cartelle"; }
  void Prepara(TWinConvertitore& f, const std::string& cartella) {
    f.show();
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella + "/"), QString()};
    f.BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("listino")};
    f.BtnSfogliaNew->click();
  }
};

TEST_F(CartelleTest, PiemonteInEuro) {
  TWinPiemonte2001 f(nullptr, "Prezzario Regione Piemonte seconda Edizione");
  EXPECT_TRUE(f.RdBtnLire->isChecked());
  Prepara(f, Dato("piemonte"));
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Scelta directory");
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
  ASSERT_TRUE(f.BtnAvanti->isEnabled());
  f.RdBtnEuro->setChecked(true);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  std::vector<std::string> voci = test::VociDocumento(uscita + "listino.XQXE", {"Tariffa", "Prezzo1"});
  // The heading pending at the end of the first file is written too.
  ASSERT_EQ(voci.size(), 20u);
  EXPECT_EQ(voci[3], "5|03.01.001.001.001|23.24");
}

// A folder without text files: the forward button stays disabled; the
// Sardinia form says why.
TEST_F(CartelleTest, CartellaSenzaFileDiTesto) {
  const std::string vuota = test::CartellaNuova("cartelle-vuota");
  {
    TWinPiemonte2001 f(nullptr, "Prezzario Regione Piemonte seconda Edizione");
    test::Sink sink;
    Prepara(f, vuota);
    EXPECT_FALSE(f.BtnAvanti->isEnabled());
    EXPECT_TRUE(sink.messaggi.empty());
  }
  TWinSardegna2000 f(nullptr, "Prezzario OO.PP. Regione SARDEGNA Secondo Aggiornamento");
  test::Sink sink;
  Prepara(f, vuota);
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Non sono presenti tutti i files necesari alla conversione");
  EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
  // With the list's folder the forward button is enabled.
  Prepara(f, Dato("sardegna"));
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  std::filesystem::remove_all(vuota);
}

}  // namespace
}  // namespace tarivox
