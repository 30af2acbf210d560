// The Batiprix wizard offscreen: the folder, the edition found in the
// user's manifest folder, the work packages offered, the edition dialog and
// the comment, and one press of the forward button from the settings to
// the written document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "FR/forms/DlgCommentarie.h"
#include "FR/forms/DlgSelectionEdition.h"
#include "FR/forms/WFR_Batiprix.h"
#include "Platform/settingsstore.h"
#include "Shared/core/forms/formtest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const std::string kEdizione = std::string(TARIVOX_FR_DATA) + "/batiprix/";

// Runs `azione` on the modal dialog the next statement opens.
template <typename Dialogo, typename F>
void SulDialogoModale(F azione) {
  QTimer::singleShot(0, [azione] {
    auto* d = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    azione(*d);
  });
}

class FR_BatiprixFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The user's own manifest folder, in a folder of the test.
    config_ = test::CartellaNuova("config");
    setenv("TARIVOX_CONFIG_DIR", config_.c_str(), 1);
    fs::create_directories(config_ + "Batiprix");
    uscita = test::CartellaNuova("batiprix-uscita");
  }
  void Installa(const std::string& manifesto) {
    fs::copy(kEdizione + manifesto, config_ + "Batiprix/" + manifesto);
  }
  void ScegliCartella(TWinFR_Batiprix& f, const std::string& cartella) {
    dialoghi.esitoSalva = {cartella.empty() ? 2 : 1, QString::fromStdString(cartella), QString()};
    f.BtnSfoglia->click();
  }
  test::DialoghiFinti dialoghi;
  std::string config_, uscita;
};

TEST_F(FR_BatiprixFormTest, DallaCartellaAlDocumentoConUnSoloClic) {
  Installa("manifest-batiprix2012.xml");
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  EXPECT_FALSE(f.CmbLOT->isEnabled());
  EXPECT_FALSE(f.BtnInfoEdition->isEnabled());
  ScegliCartella(f, kEdizione);
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Indicare la cartella contenete i files '.seq' da convertire");
  EXPECT_EQ(dialoghi.salvataggi[0].DialogMode, OpzioniDlgOpenSave::Modo::OnlyDir);
  // One manifest: taken without asking; its packages offered.
  ASSERT_EQ(f.CmbLOT->count(), 3);
  EXPECT_EQ(f.CmbLOT->itemText(2), "Base chiffrage rapide offerte");
  EXPECT_TRUE(f.CmbLOT->isEnabled());
  EXPECT_TRUE(f.BtnInfoEdition->isEnabled());
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  f.CmbLOT->setCurrentIndex(2);
  EXPECT_EQ(f.LblDescrizioneLOT->text(), "Base chiffrage rapide offerte");
  f.CmbLOT->setCurrentIndex(0);
  EXPECT_EQ(f.LblDescrizioneLOT->text(), QString::fromUtf8("LOT 1: gros \u0153uvre, charpente & bois"));

  dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("bp")};
  f.BtnSfogliaNew->click();
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  test::Sink sink;
  f.BtnAvanti->click();  // a single press runs the conversion
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((uscita + "bp.XQXE").c_str()));
  EXPECT_EQ(doc.select_nodes("//QxeElencoPrezzi/EPItem").size(), 17u);
  EXPECT_STREQ(doc.select_node("//DesTarif").node().child_value(), "BATIPRIX - LOT 1");
}

// The folder gone by the time of the run: the message, no document, and
// the form closes as after any run.
TEST_F(FR_BatiprixFormTest, CartellaSparitaChiudeLaForm) {
  Installa("manifest-batiprix2012.xml");
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  ScegliCartella(f, kEdizione);
  f.CmbLOT->setCurrentIndex(0);
  dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("bp")};
  f.BtnSfogliaNew->click();
  const std::string sparita = uscita + "sparita/";
  f.EdtFileToConv->setText(QString::fromStdString(sparita));
  test::Sink sink;
  f.BtnAvantiClick();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "La cartella \"" + sparita + "\" non esiste.");
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
  EXPECT_FALSE(fs::exists(uscita + "bp.XQXE"));
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(FR_BatiprixFormTest, CartellaAnnullataENessunaEdizione) {
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  ScegliCartella(f, "");
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  EXPECT_TRUE(f.CmbLOT->isEnabled());
  EXPECT_TRUE(f.BtnInfoEdition->isEnabled());

  // No manifest installed: the edition dialog opens empty; closing it
  // leaves nothing to convert.
  SulDialogoModale<TDlgSelezionaEdizione>([](TDlgSelezionaEdizione& d) {
    EXPECT_EQ(d.LsbSelezioneEdizione->count(), 0);
    d.close();
  });
  ScegliCartella(f, kEdizione);
  EXPECT_EQ(f.CmbLOT->count(), 0);
  EXPECT_FALSE(f.CmbLOT->isEnabled());
  EXPECT_FALSE(f.BtnInfoEdition->isEnabled());
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
}

TEST_F(FR_BatiprixFormTest, IlDialogoDelleEdizioniSceglieSoloConOk) {
  const std::vector<std::string> elenco = {kEdizione + "manifest-batiprix2012.xml",
                                           kEdizione + "manifest-batiprix2013.xml"};
  // A row selected, then the close box: no edition (the close box cancels).
  SulDialogoModale<TDlgSelezionaEdizione>([](TDlgSelezionaEdizione& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("S\u00e9lection de l'\u00e9dition"));
    ASSERT_EQ(d.LsbSelezioneEdizione->count(), 2);
    EXPECT_EQ(d.LsbSelezioneEdizione->item(1)->text(), "Batiprix 2013 ( 01/01/2013 - 31/12/2013 )");
    EXPECT_FALSE(d.BtnOk->isEnabled());
    d.LsbSelezioneEdizione->setCurrentRow(1);
    d.close();
  });
  EXPECT_EQ(SelezionaEdizione(nullptr, elenco), "");
  // A row clicked enables "Ok", which chooses it.
  SulDialogoModale<TDlgSelezionaEdizione>([](TDlgSelezionaEdizione& d) {
    d.LsbSelezioneEdizione->setCurrentRow(1);
    emit d.LsbSelezioneEdizione->itemClicked(d.LsbSelezioneEdizione->item(1));
    ASSERT_TRUE(d.BtnOk->isEnabled());
    d.BtnOk->click();
  });
  EXPECT_EQ(SelezionaEdizione(nullptr, elenco), elenco[1]);
  // A single manifest is taken without showing the dialog.
  EXPECT_EQ(SelezionaEdizione(nullptr, {elenco[0]}), elenco[0]);
}

TEST_F(FR_BatiprixFormTest, CommentoDellEdizione) {
  Installa("manifest-batiprix2012.xml");
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  ScegliCartella(f, kEdizione);
  QString mostrato;
  SulDialogoModale<TWinDlgCommentarie>([&mostrato](TWinDlgCommentarie& d) {
    EXPECT_EQ(d.windowTitle(), "Informations");
    mostrato = d.RichEdtInformazioni->toPlainText();
    d.close();
  });
  f.BtnInfoEdition->click();
  // The rich text is shown formatted: no control word in the text.
  EXPECT_TRUE(mostrato.startsWith("Edition 2012.")) << mostrato.toStdString();

  QTextEdit piano;
  CaricaTestoRichEdit("riga uno", &piano);
  EXPECT_EQ(piano.toPlainText(), "riga uno");
}

}  // namespace
}  // namespace tarivox
