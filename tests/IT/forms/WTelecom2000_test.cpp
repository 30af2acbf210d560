// The telephone company's wizard end to end, offscreen: the two-step choice
// of the data and unit tables on one button, a run with "Somma descrizione"
// and the document read back, and tables that cannot be opened.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>
#include <pugixml.hpp>

#include "App/formfactory.h"
#include "IT/forms/WTelecom2000.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kTelecom = "Prezzario TELECOM  R15";

using test::Dato;

class Telecom2000Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "telecom"; }
  void Sfoglia(TWinTelecom2000& f, const std::string& file) {
    dialoghi.fileDaAprire = QString::fromStdString(file);
    f.BtnSfoglia->click();
  }
  void Prepara(TWinTelecom2000& f, const std::string& dati, const std::string& unita) {
    f.show();
    Sfoglia(f, dati);
    Sfoglia(f, unita);
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("telecom")};
    f.BtnSfogliaNew->click();
  }
};

TEST_F(Telecom2000Test, DueTabelleScelteConLoStessoPulsante) {
  TWinTelecom2000 f(nullptr, kTelecom);
  f.show();
  EXPECT_EQ(f.BtnSfoglia->text(), "Dati");
  EXPECT_FALSE(f.ChBoxSommaDes->isChecked());
  const QString dati = QString::fromStdString(Dato("telecom.db"));
  const QString unita = QString::fromStdString(Dato("unita.db"));

  Sfoglia(f, dati.toStdString());
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File di paradox(*.db)|*.db|Tutti i Files (*.*)|*.*");
  EXPECT_EQ(f.BtnSfoglia->text(), "Un. Misura");
  EXPECT_EQ(f.EdtFileToConv->text(), dati);
  EXPECT_FALSE(f.BtnAvanti->isEnabled());

  // Cancel leaves the step as it was.
  Sfoglia(f, "");
  EXPECT_EQ(f.BtnSfoglia->text(), "Un. Misura");
  EXPECT_EQ(f.EdtFileToConv->text(), dati);
  EXPECT_FALSE(f.BtnAvanti->isEnabled());

  Sfoglia(f, unita.toStdString());
  EXPECT_EQ(f.BtnSfoglia->text(), "Dati");
  EXPECT_EQ(f.EdtFileToConv->text(), dati + ";" + unita);
  EXPECT_TRUE(f.BtnAvanti->isEnabled());

  // Choosing the data table again starts the two steps over.
  Sfoglia(f, dati.toStdString());
  EXPECT_EQ(f.BtnSfoglia->text(), "Un. Misura");
  EXPECT_EQ(f.EdtFileToConv->text(), dati);
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
}

TEST_F(Telecom2000Test, DalleTabelleAlDocumentoConSommaDescrizione) {
  TWinTelecom2000 f(nullptr, kTelecom);
  Prepara(f, Dato("telecom.db"), Dato("unita.db"));
  f.ChBoxSommaDes->setChecked(true);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file\r\n"));
  EXPECT_EQ(f.result(), QDialog::Accepted);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((uscita + "telecom.XQXE").c_str()));
  std::vector<std::string> voci;
  for (const pugi::xpath_node& n : doc.select_nodes("//QxeElencoPrezzi/EPItem")) {
    pugi::xml_node v = n.node();
    voci.push_back(std::string(v.attribute("ID").value()) + "|" + v.child_value("Tariffa") + "|" +
                   v.child_value("DesRidotta") + "|" + v.child_value("DesEstesa") + "|" + v.child_value("UnMisura") +
                   "|" + v.child_value("Prezzo1") + "|" + v.child_value("IDSpCap"));
  }
  // The writer trims and collapses the blanks the joined texts leave.
  EXPECT_EQ(voci, (std::vector<std::string>{
                      "2|01|Impianti|Impianti telefonici||0|0",
                      "3|0101|Impianti idrici|Impianti idrici e sanitari||0|0",
                      "4|010101|Impianti idrici Tubazioni in acciaio|Tubazioni in acciaio zincato||0|0",
                      "5|01010101|Impianti idrici Tubazione in rame|Tubazioni in acciaio zincato Tubazione in rame da "
                      "saldare|metro lineare|12.5|0",
                      "6|01010102|Impianti idrici Tubazioni in acciaio Tubo breve|Tubazioni in acciaio "
                      "zincato|ognuno|7|0",
                      "7|0102|Opere varie|Opere varie di completamento||0|0",
                      "8|010201|Opere varie Lattoniere|Opere da lattoniere||0|0",
                      // A unit key the unit table does not hold is written as the record has it.
                      "9|01020101|Grondaia in rame|Opere da lattoniere Grondaia in rame|XX|21|0",
                      "10|0103|Impianti elettrici|Impianti elettrici||0|0",
                      "11|010301|Impianti elettrici Tubazioni|Tubazioni||0|0",
                      "12|01030101|Impianti elettrici Tubazioni Tubazione in pvc|Tubazioni Tubazione in pvc "
                      "rigido|metri quadri|3.75|0",
                  }));
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(),
               "Prezzario TELECOM  R15 edizione 2000");
  EXPECT_STREQ(doc.select_node("//QxeDGAnalisi/SpeseUtili").node().child_value(), "-1");
}

// A table that cannot be opened is reported, nothing is written and the
// form stays open for other tables.
TEST_F(Telecom2000Test, TabellaNonApribileMostraUnMessaggio) {
  const std::string spazzatura = uscita + "spazzatura.db";
  test::ScriviFile(spazzatura, std::string(5000, '\x7F'));
  TWinTelecom2000 f(nullptr, kTelecom);
  Prepara(f, spazzatura, Dato("unita.db"));
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Impossibile aprire la tabella \"" + spazzatura + "\".\r\n", 0), 0u)
      << sink.messaggi[0].testo;
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  EXPECT_FALSE(fs::exists(uscita + "telecom.XQXE"));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
}

// The main window's factory builds this form for its tree entry.
TEST(FabbricaForm, TWinTelecom2000) {
  test::App();
  std::unique_ptr<QDialog> dlg(CreaFormConvertitore("TWinTelecom2000", kTelecom, nullptr));
  ASSERT_NE(dynamic_cast<TWinTelecom2000*>(dlg.get()), nullptr);
  EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(kTelecom));
}

}  // namespace
}  // namespace tarivox
