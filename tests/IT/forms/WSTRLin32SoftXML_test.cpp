// The STR wizard offscreen: the documents listed in the tree, the three
// panels one after the other, the price classes and their limit, the DEI
// preset, and a run that writes the chosen bill.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>

#include "IT/forms/WSTRLin32SoftXML.h"
#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kCaption = "Listini, EP, Computi e Contabilita' - STR linea 32 Soft v.1.0";

class STRLin32SoftXMLTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "str"; }
};

QStringList Figli(QTreeWidgetItem* radice) {
  QStringList testi;
  for (int i = 0; i < radice->childCount(); ++i) testi << radice->child(i)->text(0);
  return testi;
}

TEST_F(STRLin32SoftXMLTest, DocumentiPannelliEConversione) {
  const std::string mdb = tarivox::test::FixtureCondivisa("access/str-computi/computo.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  TWinSTRLin32SoftXML f(nullptr, kCaption);
  Prepara(f, mdb, "palestra");
  test::Sink sink;
  // The first forward click lists the documents of the database.
  f.BtnAvanti->click();
  ASSERT_TRUE(f.PnlImpConv->isVisible());
  EXPECT_EQ(Figli(f.RadiceLavori), QStringList{QStringLiteral("Palestra comunale 3")});
  EXPECT_EQ(Figli(f.RadiceEPU), QStringList{QStringLiteral("Elenco prezzi palestra")});
  EXPECT_TRUE(Figli(f.RadiceListini).isEmpty());
  // No document chosen: the form says so and stays.
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Indicare almeno un documento da convertire");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  EXPECT_FALSE(f.PnlDatiImportazione->isVisible());
  // A bill of a works with an accounting book: "Contabilità" can be chosen.
  EXPECT_FALSE(f.CmbCompCont->isEnabled());
  f.TreeViewDocumenti->setCurrentItem(f.RadiceLavori->child(0));
  EXPECT_EQ(f.EdtDocToConv->text(), QStringLiteral("Palestra comunale 3"));
  EXPECT_TRUE(f.CmbCompCont->isEnabled());
  f.TreeViewDocumenti->setCurrentItem(f.RadiceLavori);
  EXPECT_FALSE(f.CmbCompCont->isEnabled());
  f.TreeViewDocumenti->setCurrentItem(f.RadiceLavori->child(0));
  f.CmbCompCont->setCurrentIndex(1);
  // The import panel: the EPU's price classes after "Prezzo di tariffa".
  f.BtnAvanti->click();
  ASSERT_TRUE(f.PnlDatiImportazione->isVisible());
  ASSERT_EQ(f.ChListBoxPrz->count(), 2);
  EXPECT_EQ(f.ChListBoxPrz->item(1)->text(), QStringLiteral("R-Prezzo ribassato"));
  EXPECT_EQ(f.CmboxClassiPrz->count(), 2);
  // The class of price 1 is checked and fixed in the list.
  EXPECT_EQ(f.ChListBoxPrz->item(0)->checkState(), Qt::Checked);
  EXPECT_FALSE(f.ChListBoxPrz->item(0)->flags() & Qt::ItemIsEnabled);
  f.CmboxClassiPrz->setCurrentIndex(1);
  EXPECT_EQ(f.ChListBoxPrz->item(0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(f.ChListBoxPrz->item(0)->flags() & Qt::ItemIsEnabled);
  f.ChListBoxPrz->item(0)->setCheckState(Qt::Checked);
  // The settings panel: a spin edit is enabled with its box.
  f.BtnAvanti->click();
  ASSERT_TRUE(f.PnlDatiGenerali->isVisible());
  EXPECT_FALSE(f.SpinIntEdtSupCap->isEnabled());
  f.ChBoxSupCap->click();
  EXPECT_TRUE(f.SpinIntEdtSupCap->isEnabled());
  f.ChBoxLIV[0]->click();
  // Then the conversion page and the run.
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  EXPECT_EQ(sink.messaggi.size(), 1u) << sink.messaggi.back().testo;
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((uscita + "palestra.XQXE").c_str()));
  // The accounting document, class R as price 1 and the list price as price 2.
  EXPECT_STREQ(doc.child("QxeDocumento").child_value("TipoDocumento"), "2");
  EXPECT_EQ(test::VociDocumento(uscita + "palestra.XQXE", {"Tariffa", "DesEstesa", "Prezzo1", "Prezzo2", "IDSpCap"}),
            (std::vector<std::string>{"2|M.1|Murature Muro in blocchi di calcestruzzo|36|40|1",
                                      "3|M.2|Murature Intonaco civile|13.5|15|1"}));
}

// A file that is no Access database: the message, and the first page stays.
TEST_F(STRLin32SoftXMLTest, SorgenteNonAccess) {
  const std::string falso = uscita + "falso.mdb";
  { std::FILE* f = std::fopen(falso.c_str(), "wb"); std::fputs("non un database\n", f); std::fclose(f); }
  TWinSTRLin32SoftXML f(nullptr, kCaption);
  Prepara(f, falso, "falso");
  test::Sink sink;
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Formato di database non riconosciuto: il file \"" + falso + "\"", 0), 0u)
      << sink.messaggi[0].testo;
  EXPECT_FALSE(f.PnlImpConv->isVisible());
}

// A database that another program holds: the family's "in use" message,
// and the first page stays.
TEST_F(STRLin32SoftXMLTest, SorgenteInUso) {
  const std::string mdb = test::FixtureCondivisa("access/str-computi/computo.mdb");
  if (!fs::exists(mdb)) GTEST_SKIP() << "no shared sample";
  const std::string copia = uscita + "inuso.mdb";
  fs::copy_file(mdb, copia);
  { std::FILE* f = std::fopen((uscita + "inuso.ldb").c_str(), "wb"); std::fclose(f); }
  TWinSTRLin32SoftXML f(nullptr, kCaption);
  Prepara(f, copia, "inuso");
  test::Sink sink;
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo,
            "Operazione impossibile.\r\nDocumento gi\xE0 in uso.\r\n" + copia + " [CtrlTblOpened].");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  EXPECT_EQ(sink.messaggi[0].flags & 0xF0u, 0x10u);
  EXPECT_FALSE(f.PnlImpConv->isVisible());
}

// The sixth checked price is refused and unchecked again.
TEST_F(STRLin32SoftXMLTest, MassimoCinquePrezzi) {
  TWinSTRLin32SoftXML f(nullptr, kCaption);
  f.show();
  test::Sink sink;
  for (int i = 0; i < 6; ++i) {
    auto* v = new QListWidgetItem(QStringLiteral("C%1-Classe").arg(i), f.ChListBoxPrz);
    v->setData(Qt::UserRole, QStringLiteral("C%1").arg(i));
    v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
    v->setCheckState(Qt::Unchecked);
  }
  // "Prezzo di tariffa" is checked as price 1: four more are accepted.
  for (int i = 1; i <= 4; ++i) f.ChListBoxPrz->item(i)->setCheckState(Qt::Checked);
  EXPECT_TRUE(sink.messaggi.empty());
  f.ChListBoxPrz->item(5)->setCheckState(Qt::Checked);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Max prezzi consentiti 5");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  EXPECT_EQ(f.ChListBoxPrz->item(5)->checkState(), Qt::Unchecked);
}

// The DEI 2003 node: its captions and its preset.
TEST_F(STRLin32SoftXMLTest, PreimpostazioneDEI2003) {
  TWinSTRLin32SoftXML f(nullptr, "Prezzari per l'edilizia - DEI - 2003");
  EXPECT_EQ(f.RdBtnCod->text(), QStringLiteral("Codice (Es.: F00.1.01.001)"));
  EXPECT_EQ(f.RdBtnCodPad->text(), QStringLiteral("Codice Rif (Es.: M01001)"));
  EXPECT_TRUE(f.RdBtnBreve->isChecked() && f.RdBtnUsaDesUM->isChecked() && f.ChBoxAncheRidotta->isChecked());
  EXPECT_TRUE(f.ChBoxLIV[3]->isChecked() && f.ChBoxLIV[4]->isChecked());
  EXPECT_FALSE(f.ChBoxLIV[0]->isChecked());
  TWinSTRLin32SoftXML g(nullptr, kCaption);
  EXPECT_TRUE(g.RdBtnSuccinta->isChecked() && g.RdBtnUsaCodUM->isChecked() && g.RdBtnCod->isChecked());
}

// The form's choices as its run sends them to the reader.
class STRConScelte : public TWinSTRLin32SoftXML {
 public:
  using TWinSTRLin32SoftXML::TWinSTRLin32SoftXML;
  OpzioniSTR Scelte() const {
    const std::string caption = TestoCp1252(windowTitle());
    return OpzioniSTRDa(
        RichiestaLettura{caption, "", CompletaOpzioni(*TrovaConvertitore("TWinSTRLin32SoftXML"), OpzioniForm())},
        DocumentiSTR{});
  }
};

// On the DEI 2003 node, unticking every level box leaves no level: the
// preset does not come back in the run.
TEST_F(STRLin32SoftXMLTest, DEI2003LivelliTuttiTolti) {
  STRConScelte f(nullptr, "Prezzari per l'edilizia - DEI - 2003");
  OpzioniSTR o = f.Scelte();
  EXPECT_TRUE(o.livelli[3] && o.livelli[4]);
  f.ChBoxLIV[3]->setChecked(false);
  f.ChBoxLIV[4]->setChecked(false);
  o = f.Scelte();
  EXPECT_EQ((std::vector<bool>(o.livelli, o.livelli + 5)), (std::vector<bool>(5, false)));
  EXPECT_TRUE(o.breve && o.usaDescrizioneUM);
}

// The Verona database: the reader's preset shown on the controls, over what
// the user had chosen; the super-chapter box keeps the level of its spin.
TEST_F(STRLin32SoftXMLTest, PreimpostazioneVerona) {
  TWinSTRLin32SoftXML f(nullptr, kCaption);
  f.ChBoxLIV[0]->setChecked(true);
  f.ChBoxLIV[4]->setChecked(true);
  f.ChBoxCap->setChecked(true);
  f.ChBoxSupCap->setChecked(true);
  f.SpinIntEdtSupCap->SetValue(2);
  f.ChBoxSupCap->setChecked(false);
  f.Documenti.listini.push_back({"05", "CCIAA di Verona 2\xB0 semestre 2004"});
  f.Dis_Ctrl_Verona2_2004();
  EXPECT_TRUE(f.RdBtnCodPad->isChecked() && f.RdBtnUsaDesUM->isChecked() && f.RdBtnBreve->isChecked());
  const bool livelli[5] = {false, true, true, false, false};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(f.ChBoxLIV[k]->isChecked(), livelli[k]) << k;
  EXPECT_TRUE(f.ChBoxAncheRidotta->isChecked());
  EXPECT_TRUE(f.ChBoxSupCap->isChecked());
  EXPECT_EQ(f.SpinIntEdtSupCap->Value(), 2);
  EXPECT_FALSE(f.ChBoxCap->isChecked() || f.ChBoxSubCap->isChecked());
  // the three labels are enabled, the spins only with their box
  EXPECT_TRUE(f.LblSupCap->isEnabled() && f.LblCap->isEnabled() && f.LblSubCap->isEnabled());
  EXPECT_FALSE(f.SpinIntEdtCap->isEnabled());
  // another first price list leaves the choices alone
  TWinSTRLin32SoftXML g(nullptr, kCaption);
  g.Documenti.listini.push_back({"05", "Listino di esempio 2005"});
  g.Dis_Ctrl_Verona2_2004();
  EXPECT_TRUE(g.RdBtnCod->isChecked() && g.RdBtnSuccinta->isChecked());
  EXPECT_FALSE(g.ChBoxSupCap->isChecked());
}

}  // namespace
}  // namespace tarivox
