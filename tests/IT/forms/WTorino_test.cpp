// The City of Turin's wizard offscreen: the "Materiali" box, the ".qxe"
// output dialog, and runs that write the works and materials files where
// the form's edits say, also when the estimating product started the
// program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "IT/forms/WTorino.h"
#include "Shared/core/lettura.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kTorino = "Listini CITTA' di TORINO";

class TorinoTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "torino"; }
  static std::string Golden(const char* nome) {
    return test::LeggiTutto(std::string(TARIVOX_IT_DATA) + "/../golden/" + nome);
  }
};

TEST_F(TorinoTest, SoloIlFileDelleOpereSenzaMateriali) {
  TWinTorino f(nullptr, kTorino);
  f.show();
  EXPECT_EQ(f.CheBoxMat->text(), QStringLiteral("Materiali  \"Mat-\""));
  EXPECT_TRUE(f.CheBoxMat->isChecked());
  EXPECT_TRUE(f.GrpImpostExport->isVisible());
  EXPECT_FALSE(f.LblAttenzione->isVisible());
  Prepara(f, test::Dato("torino/PREZZI.TO"), "torino.qxe");
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter,
            "File di testo (*.txt)|*.txt|Files Torino (*.to)|*.to|Tutti i Files (*.*)|*.*");
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "CREA NUOVO DOCUMENTO QXE");
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "Documenti QXE |*.qxe");
  EXPECT_EQ(f.EdtFileResult->text(), "torino");

  f.CheBoxMat->setChecked(false);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], QTesto("Ho creato il file " + uscita + "torino.qxe" +
                                          " che dovr\xE0 essere aperto con un programma della famiglia Calcora."));
  EXPECT_FALSE(fs::exists(uscita + "torino-Mat.qxe"));
  EXPECT_EQ(test::LeggiTutto(uscita + "torino.qxe"), Golden("torino.qxe"));
  EXPECT_FALSE(f.isVisible());
}

// Started by the estimating product, the form still shows its output
// settings, asks before replacing a file and writes both files to the
// folder and name of its edits, not to the path it was started with.
TEST_F(TorinoTest, AvviatoDalProgrammaDiComputoScriveNellaCartellaDellaForm) {
  test::Argomento arg(uscita + "richiesto.tmp");
  test::ScriviFile(uscita + "torino.qxe", "vecchio");
  TWinTorino f(nullptr, kTorino);
  ASSERT_TRUE(f.AvviatoDaCalcoraForm);
  f.show();
  EXPECT_TRUE(f.GrpImpostExport->isVisible());
  EXPECT_FALSE(f.LblAttenzione->isVisible());
  Prepara(f, test::Dato("torino/PREZZI.TO"), "torino");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + uscita + "torino.qxe\" gia esiste \r\ncancello e riscrivo?");
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The end box names both files it wrote.
  EXPECT_EQ(dialoghi.risultati[0], QTesto("Ho creato il file " + uscita + "torino-Mat.qxe\r\n" + uscita +
                                          "torino.qxe che dovr\xE0 essere aperto con un programma della famiglia Calcora."))
      << dialoghi.risultati[0].toStdString();
  EXPECT_EQ(test::LeggiTutto(uscita + "torino.qxe"), Golden("torino.qxe"));
  EXPECT_EQ(test::LeggiTutto(uscita + "torino-Mat.qxe"), Golden("torino-Mat.qxe"));
  EXPECT_FALSE(fs::exists(uscita + "richiesto.tmp"));
  EXPECT_TRUE(f.AvviatoDaCalcoraForm);
}

// The forward button pressed while the files are written: it reads
// "Annulla", the run stops, neither file nor a temporary is left and the
// form closes.
TEST_F(TorinoTest, AnnullaDuranteLaScrittura) {
  TWinTorino f(nullptr, kTorino);
  Prepara(f, test::Dato("torino/PREZZI.TO"), "torino");
  QString didascaliaAlClic;
  QObject::connect(f.PgbConversione, &QProgressBar::valueChanged, &f, [&](int valore) {
    if (valore == 3 && didascaliaAlClic.isEmpty()) {
      didascaliaAlClic = f.BtnAvanti->text();
      f.BtnAvanti->click();
    }
  });
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_EQ(didascaliaAlClic, "Annulla");
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  EXPECT_TRUE(fs::is_empty(uscita)) << "no file, no temporary file";
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tarivox
