// The forms of the first group of publishers' and chambers' price lists,
// offscreen: the folder sources chosen and checked through their own browse
// button, the Tuscan engineers' price boxes and page flow, the currency
// radios, and runs read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <filesystem>

#include "IT/forms/WArchCuneo2000.h"
#include "IT/forms/WCCIAABergamo95.h"
#include "IT/forms/WCCIAAComo.h"
#include "IT/forms/WIngToscana.h"
#include "IT/forms/WUdine2000.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using test::Dato;

// These forms take a folder as their source, so the fixture drives the save dialog both for the
// source folder and for the output.
class ListiniGruppo1Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "gruppo1"; }
  // A folder chosen with the form's browse button, then the output.
  void SfogliaCartella(TWinConvertitore& f, const std::string& cartella) {
    f.show();
    // The folder comes back from the fake save dialog with a trailing slash and no file name; the
    // form checks the folder's files on this click.
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella + "/"), QString()};
    f.BtnSfoglia->click();
  }
  void Uscita(TWinConvertitore& f) {
    // The output is always named "listino" in the test's folder, so each run's document is uscita
    // + "listino.XQXE".
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("listino")};
    f.BtnSfogliaNew->click();
  }
};

TEST_F(ListiniGruppo1Test, IngToscanaCinquePrezziAlPiuEPaginaDeiPrezzi) {
  TWinIngToscana f(nullptr, "Prezzario Bollettino Ingegneri della TOSCANA");
  SfogliaCartella(f, Dato("ingtoscana"));
  // Only one save dialog so far, the folder choice, carrying the form's own caption and filter.
  ASSERT_EQ(dialoghi.salvataggi.size(), 1u);
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Scelta directory");
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "File di testo(Bi_*.txt)|Bi_*.txt|Tutti i Files (*.*)|*.*");
  // Forward is enabled because the folder held the files the conversion needs; the empty-folder
  // test below shows the opposite case.
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  Uscita(f);

  // The first forward click shows the price boxes on the same page.
  EXPECT_TRUE(f.GrpBoxImpPrezzi->isHidden());
  // The first forward click stays on the settings page and reveals the price boxes.
  f.BtnAvanti->click();
  EXPECT_FALSE(f.GrpBoxImpPrezzi->isHidden());
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
  EXPECT_TRUE(f.BtnIndietro->isEnabled());

  // A sixth box is unchecked at once, with the form's message.
  test::Sink sink;
  // CheckBox index i is box i+1, so indices 8, 1, 2, 3 and 4 tick boxes 9, 2, 3, 4 and 5, exactly
  // the limit of five.
  for (int i : {8, 1, 2, 3, 4}) f.CheckBox[static_cast<size_t>(i)]->click();
  EXPECT_TRUE(sink.messaggi.empty());
  f.CheckBox[10]->click();
  // The sixth tick is undone by the form itself and warned about once.
  EXPECT_FALSE(f.CheckBox[10]->isChecked());
  // The count stays at 5, so the rejected box was never counted.
  EXPECT_EQ(f.ContaPrezziScelti(), 5);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Sono stati gi\xE0 indicati 5 prezzi");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  // Back hides the boxes again, forward shows them.
  f.BtnIndietro->click();
  EXPECT_TRUE(f.GrpBoxImpPrezzi->isHidden());
  f.BtnAvanti->click();
  EXPECT_FALSE(f.GrpBoxImpPrezzi->isHidden());

  // Boxes 9, 2, 3, 4, 5: prices from columns 2, 3, 4, 5 and 9.
  f.BtnAvanti->click();
  // The forward click after the boxes moves to the conversion page, and the next one runs it.
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  // The sink still holds only the earlier five-price warning, so the run added none.
  ASSERT_EQ(sink.messaggi.size(), 1u) << sink.messaggi.back().testo;
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file\r\n"));
  std::vector<std::string> voci =
      test::VociDocumento(uscita + "listino.XQXE", {"Tariffa", "Prezzo1", "Prezzo2", "Prezzo3", "Prezzo4", "Prezzo5"});
  ASSERT_EQ(voci.size(), 6u);
  // Column order wins over click order: box 9 was ticked first, yet its value 9 lands in Prezzo5.
  EXPECT_EQ(voci[2], "4|01.05.003.001|2|3|4|5|9");
}

TEST_F(ListiniGruppo1Test, CartelleSenzaIFileDellaConversione) {
  const std::string vuota = test::CartellaNuova("vuota");
  struct Caso {
    std::unique_ptr<TWinConvertitore> form;
    const char* messaggio;
  };
  // Each case owns its form. The two forms that read a folder of files share one message, and Como
  // gives another.
  Caso casi[] = {
      {std::make_unique<TWinIngToscana>(nullptr, "Prezzario Bollettino Ingegneri della TOSCANA"),
       "Non sono presenti tutti i files necesari alla conversione"},
      {std::make_unique<TWinCCIAABergamo95>(nullptr, "Prezzi informativi opere edili C.C.I.A.A. VERONA"),
       "Non sono presenti tutti i files necesari alla conversione"},
      {std::make_unique<TWinCCIAAComo>(nullptr, "Prezzi informativi opere edili C.C.I.A.A. COMO"),
       "Il file indicato non esiste"},
  };
  for (Caso& c : casi) {
    SCOPED_TRACE(c.messaggio);
    test::Sink sink;
    // Browsing an empty folder raises the warning at once and leaves forward disabled.
    SfogliaCartella(*c.form, vuota);
    EXPECT_FALSE(c.form->BtnAvanti->isEnabled());
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, c.messaggio);
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    // The form lives on in casi until the test ends, so it is closed here.
    c.form->close();
  }
}

TEST_F(ListiniGruppo1Test, ComoControllaLUscitaEConverteLaCartella) {
  TWinCCIAAComo f(nullptr, "Prezzi informativi opere edili C.C.I.A.A. COMO");
  SfogliaCartella(f, Dato("como"));
  // The same save dialog serves as the folder picker, with Como's own caption.
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Indicare la cartella contenete i files 'txt' da convertire");
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  // Without an output name the form stays on its settings page.
  {
    test::Sink sink;
    // No output has been chosen yet, so the click is refused with a message and the page does not
    // change.
    f.BtnAvanti->click();
    EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
    EXPECT_FALSE(sink.messaggi.empty());
  }
  Uscita(f);
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  test::Sink sink;
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  // Seven items come from the folder's txt files.
  EXPECT_EQ(test::VociDocumento(uscita + "listino.XQXE", {"Tariffa"}).size(), 7u);
}

TEST_F(ListiniGruppo1Test, BergamoLaCittaDallaDidascalia) {
  TWinCCIAABergamo95 f(nullptr, "Prezzi informativi opere edili C.C.I.A.A. MANTOVA");
  // Citta is taken from the caption here: "MANTOVA" becomes "mantova", even though the class bears
  // another city's name.
  EXPECT_EQ(f.Citta, "mantova");
  SfogliaCartella(f, Dato("bergamo95"));
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "File dat(*.dat)|*.dat|Tutti i Files (*.*)|*.*");
  Uscita(f);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  // Two prices per item, written as whole numbers, 12000 and 15000 for the first item.
  EXPECT_EQ(test::VociDocumento(uscita + "listino.XQXE", {"Tariffa", "Prezzo1", "Prezzo2"})[0],
            "2|01.02.003.003|12000|15000");
}

TEST_F(ListiniGruppo1Test, ValutaEFiltriDeiDatabaseEDiUdine) {
  {
    TWinUdine2000 f(nullptr, "Prezzario opere edili della Provincia di UDINE");
    f.show();
    // Udine starts on euro, while the architects' Cuneo form below starts on lire.
    EXPECT_TRUE(f.RdBtnEuro->isChecked());
    EXPECT_FALSE(f.RdBtnLire->isChecked());
    // The filter is already set once the form is shown, with no browse click needed.
    EXPECT_EQ(f.OpDlg.Filter, "File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
    f.close();
  }
  {
    TWinArchCuneo2000 f(nullptr, "Elenco Prezzi Ord. degli Arch. Provincia di Cuneo");
    f.show();
    EXPECT_TRUE(f.RdbtnLire->isChecked());
    EXPECT_EQ(f.OpDlg.Filter, "File Cuneo(*.ele)|*.ele|Tutti i Files (*.*)|*.*");
    f.close();
  }
  // The same class under the Piacenza caption asks for an mdb database instead of an .ele file, so
  // the filter follows the caption.
  TWinArchCuneo2000 f(nullptr, "Prezzi informativi delle opere edili C.C.I.A.A. PIACENZA");
  Prepara(f, tarivox::test::FixtureCondivisa("access/archcuneo/prezzario.mdb"), "listino");
  EXPECT_EQ(f.OpDlg.Filter, "File Piacenza(*.mdb)|*.mdb|Tutti i Files (*.*)|*.*");
  // Euro is chosen before the run, and the first item's Prezzo1 then reads 7.75.
  f.RdbtnEuro->setChecked(true);
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_EQ(test::VociDocumento(uscita + "listino.XQXE", {"Tariffa", "Prezzo1"})[0], "2|01.001.a|7.75");
  // The run loaded the list's pairs: its texts come out on one line.
  EXPECT_EQ(f.PulisciTesto("Scavo a \r\nmano\tin roccia"), "Scavo a mano in roccia");
}

}  // namespace
}  // namespace tarivox
