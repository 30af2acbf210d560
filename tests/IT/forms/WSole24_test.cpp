// Il Sole 24 Ore's wizard offscreen: the three tables chosen with one
// button, the ".qxe" output dialog, and a run to the QXE file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "IT/forms/WSole24.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

class Sole24Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "sole24"; }
  // The whole output folder is removed after each test, so a file written by one run cannot decide
  // the exists checks or golden comparisons of the next.
  void TearDown() override { fs::remove_all(uscita); }
  // The stubbed open dialog returns the given path on the next click; each click of BtnSfoglia
  // takes one table and moves the button on to the next.
  void Sfoglia(TWinSole24& f, const std::string& file) {
    dialoghi.fileDaAprire = QString::fromStdString(file);
    f.BtnSfoglia->click();
  }
};

TEST_F(Sole24Test, TreTabellePoiIlFileQxe) {
  TWinSole24 f(nullptr, "Analisi e Prezzi in Edilizia - Il Sole 24 ORE - ");
  f.show();
  // The caption cycles Componenti, Op. Finite, Comp. Op. Finite, then back to Componenti, naming
  // the table the next click asks for.
  EXPECT_EQ(f.BtnSfoglia->text(), "Componenti");
  EXPECT_FALSE(f.CmBoxExport->isEnabled());
  const std::string c = test::Dato("sole24_compon.dbf"), o = test::Dato("sole24_opfinite.dbf"),
                    i = test::Dato("sole24_compopf.dbf");
  Sfoglia(f, c);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File (*.DBF)|*.dbf|Tutti i Files (*.*)|*.*");
  EXPECT_EQ(f.BtnSfoglia->text(), "Op. Finite");
  // After one table of three the forward button stays disabled; only the third choice enables it,
  // with the edit holding all three paths joined by ";".
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  Sfoglia(f, o);
  EXPECT_EQ(f.BtnSfoglia->text(), "Comp. Op. Finite");
  Sfoglia(f, i);
  EXPECT_EQ(f.BtnSfoglia->text(), "Componenti");
  EXPECT_EQ(f.EdtFileToConv->text().toStdString(), c + ";" + o + ";" + i);
  EXPECT_TRUE(f.BtnAvanti->isEnabled());

  // The save dialog answers with the folder and "sole.qxe"; the edit then shows the name without
  // its extension, "sole".
  dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("sole.qxe")};
  f.BtnSfogliaNew->click();
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "CREA NUOVO DOCUMENTO QXE");
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "Documenti QXE |*.qxe");
  EXPECT_EQ(f.EdtFileResult->text(), "sole");

  test::Sink sink;
  // The first click moves to the conversion page, the second starts the run.
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // An element the analysis refers to is missing from the tables; the run reports it and still
  // writes the file.
  EXPECT_TRUE(dialoghi.risultati[0].startsWith(
      QString::fromUtf8("Analisi 005.002.001.A non è stato trovato l'elemento 009.009.009.X\r\n Ho creato il file ")))
      << dialoghi.risultati[0].toStdString();
  // The file named as written, not upper-cased.
  EXPECT_TRUE(dialoghi.risultati[0].contains(QTesto(uscita + "sole.qxe"))) << dialoghi.risultati[0].toStdString();
  // The written file must match the stored reference byte for byte.
  EXPECT_EQ(test::LeggiTutto(uscita + "sole.qxe"), test::LeggiTutto(std::string(TARIVOX_IT_DATA) + "/../golden/sole24.qxe"));
}

// Started by the estimating product, the QXE file takes the folder and the
// name of the path it was started with, without that path's extension.
TEST_F(Sole24Test, AvviatoDalProgrammaDiComputoScriveNelFileRichiesto) {
  // The argument makes the form count as started by the estimating product, which the assertion on
  // AvviatoDaCalcoraForm confirms.
  test::Argomento arg(uscita + "dalprogramma.tmp");
  TWinSole24 f(nullptr, "Analisi e Prezzi in Edilizia - Il Sole 24 ORE - ");
  ASSERT_TRUE(f.AvviatoDaCalcoraForm);
  f.show();
  for (const char* t : {"sole24_compon.dbf", "sole24_opfinite.dbf", "sole24_compopf.dbf"}) Sfoglia(f, test::Dato(t));
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The output takes the folder and the name of the argument's path, with ".qxe" in place of
  // ".tmp", even though no save dialog was used.
  EXPECT_TRUE(dialoghi.risultati[0].contains(QTesto(uscita + "dalprogramma.qxe"))) << dialoghi.risultati[0].toStdString();
  EXPECT_EQ(test::LeggiTutto(uscita + "dalprogramma.qxe"),
            test::LeggiTutto(std::string(TARIVOX_IT_DATA) + "/../golden/sole24.qxe"));
  // No file is left at the argument's own path, and the form is hidden once the run ends.
  EXPECT_FALSE(fs::exists(uscita + "dalprogramma.tmp"));
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
}  // namespace tarivox
