// The Batiprix wizard offscreen: the folder, the editions found beside its
// tables and in the user's manifest folder, the work packages offered, the edition dialog and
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
#include "Shared/core/routines.h"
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
  // A copy of the edition's tables, with the named manifests beside them.
  std::string Tabelle(const std::string& nome, const std::vector<std::string>& manifesti) {
    const std::string c = test::CartellaNuova(nome);
    for (const fs::directory_entry& e : fs::directory_iterator(kEdizione))
      if (e.path().extension() == ".seq") fs::copy(e.path(), c + e.path().filename().string());
    for (const std::string& m : manifesti) fs::copy(kEdizione + m, c + m);
    return c;
  }
  void ScegliCartella(TWinFR_Batiprix& f, const std::string& cartella) {
    dialoghi.esitoSalva = {cartella.empty() ? 2 : 1, QString::fromStdString(cartella), QString()};
    f.BtnSfoglia->click();
  }
  test::DialoghiFinti dialoghi;
  std::string config_, uscita;
};

// The fixture folder as delivered, nothing installed: the editions beside
// its tables are listed, one is chosen, and a single press converts.
TEST_F(FR_BatiprixFormTest, DallaCartellaAlDocumentoConUnSoloClic) {
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  EXPECT_FALSE(f.CmbLOT->isEnabled());
  EXPECT_FALSE(f.BtnInfoEdition->isEnabled());
  QStringList righe;
  SulDialogoModale<TDlgSelezionaEdizione>([&righe](TDlgSelezionaEdizione& d) {
    for (int i = 0; i < d.LsbSelezioneEdizione->count(); ++i) righe << d.LsbSelezioneEdizione->item(i)->text();
    if (righe.isEmpty()) {  // nothing to choose: the checks below fail
      d.close();
      return;
    }
    d.LsbSelezioneEdizione->setCurrentRow(0);
    emit d.LsbSelezioneEdizione->itemClicked(d.LsbSelezioneEdizione->item(0));
    d.BtnOk->click();
  });
  ScegliCartella(f, kEdizione);
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Indicare la cartella contenete i files '.seq' da convertire");
  EXPECT_EQ(dialoghi.salvataggi[0].DialogMode, OpzioniDlgOpenSave::Modo::OnlyDir);
  EXPECT_EQ(righe, (QStringList{"Batiprix 2012 ( 01/01/2012 - 31/12/2012 )", "Batiprix 2013 ( 01/01/2013 - 31/12/2013 )"}));
  // The edition chosen: its packages offered.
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
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  ScegliCartella(f, Tabelle("una-edizione", {"manifest-batiprix2012.xml"}));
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

  // No manifest installed nor beside the tables: the edition dialog opens
  // with no edition and says why, naming where it looked; closing it leaves
  // nothing to convert.
  const std::string tabelle = Tabelle("senza-manifesti", {});
  QString perche;
  SulDialogoModale<TDlgSelezionaEdizione>([&perche](TDlgSelezionaEdizione& d) {
    EXPECT_EQ(d.LsbSelezioneEdizione->count(), 0);
    EXPECT_TRUE(d.LblNessunaEdizione->isVisible());
    perche = d.LblNessunaEdizione->text();
    d.close();
  });
  ScegliCartella(f, tabelle);
  EXPECT_TRUE(perche.startsWith(QString::fromUtf8("Aucune \u00e9dition Batiprix n'est install\u00e9e : aucun fichier "
                                                  "\"manifest-*.xml\" n'a \u00e9t\u00e9 trouv\u00e9 dans les dossiers :")))
      << perche.toStdString();
  EXPECT_TRUE(perche.contains(QString::fromStdString(CartellaConBarra(tabelle)))) << perche.toStdString();
  EXPECT_TRUE(perche.contains(QString::fromStdString(config_ + "Batiprix/"))) << perche.toStdString();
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

// An edition installed in the user's folder is found for tables that have
// no manifest; the same edition also beside the tables is listed once (one
// manifest: taken without asking).
TEST_F(FR_BatiprixFormTest, EdizioneInstallataEUnaSolaVoltaSeAncheNellaCartella) {
  Installa("manifest-batiprix2012.xml");
  for (const char* nome : {"solo-tabelle", "tabelle-e-manifesto"}) {
    SCOPED_TRACE(nome);
    TWinFR_Batiprix f(nullptr, "Batiprix");
    f.show();
    ScegliCartella(f, Tabelle(nome, std::string(nome) == "solo-tabelle"
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{"manifest-batiprix2012.xml"}));
    ASSERT_EQ(f.CmbLOT->count(), 3);
    EXPECT_EQ(f.CmbLOT->itemText(0), "LOT 1");
  }
}

TEST_F(FR_BatiprixFormTest, CommentoDellEdizione) {
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  ScegliCartella(f, Tabelle("commento", {"manifest-batiprix2012.xml"}));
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

// A name typed for the output enables the forward button as one chosen in
// the save dialog does, without choosing the package again.
TEST_F(FR_BatiprixFormTest, IlNomeDigitatoAbilitaAvanti) {
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  // The editions beside the tables: the first one is taken.
  SulDialogoModale<TDlgSelezionaEdizione>([](TDlgSelezionaEdizione& d) {
    if (d.LsbSelezioneEdizione->count() == 0) {
      d.close();
      return;
    }
    d.LsbSelezioneEdizione->setCurrentRow(0);
    emit d.LsbSelezioneEdizione->itemClicked(d.LsbSelezioneEdizione->item(0));
    d.BtnOk->click();
  });
  ScegliCartella(f, kEdizione);
  ASSERT_GT(f.CmbLOT->count(), 0);
  f.CmbLOT->setCurrentIndex(0);
  f.EdtFileResult->clear();
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
  f.EdtFileResult->setText(QStringLiteral("bp"));
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  f.EdtFileResult->clear();
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
}

// A folder typed into the source edit loads its editions and packages as
// browsing to it does.
TEST_F(FR_BatiprixFormTest, LaCartellaDigitataCaricaLeEdizioni) {
  TWinFR_Batiprix f(nullptr, "Batiprix");
  f.show();
  int scelte = 0;
  SulDialogoModale<TDlgSelezionaEdizione>([&scelte](TDlgSelezionaEdizione& d) {
    ++scelte;
    if (d.LsbSelezioneEdizione->count() == 0) {
      d.close();
      return;
    }
    d.LsbSelezioneEdizione->setCurrentRow(0);
    emit d.LsbSelezioneEdizione->itemClicked(d.LsbSelezioneEdizione->item(0));
    d.BtnOk->click();
  });
  f.EdtFileToConv->setText(QString::fromStdString(kEdizione));
  emit f.EdtFileToConv->editingFinished();
  EXPECT_EQ(scelte, 1);
  EXPECT_TRUE(dialoghi.salvataggi.empty()) << "no folder dialog";
  ASSERT_EQ(f.CmbLOT->count(), 3);
  EXPECT_TRUE(f.CmbLOT->isEnabled());
  // The same folder again is not loaded twice.
  emit f.EdtFileToConv->editingFinished();
  EXPECT_EQ(scelte, 1);
}

}  // namespace
}  // namespace tarivox
