// The Milan wizard offscreen: the folder of four tables, then the second
// step of the first page with its chapters and at most five prices, and a
// run with the document read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "IT/forms/WCCIAAMilano2004.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

const char* const kMilano = "Prezzi informativi opere edili C.C.I.A.A. MILANO";

using test::Dato;

class Milano2004Test : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "milano"; }
  void Prepara(TWinCCIAAMilano2004& f, const std::string& cartella) {
    f.show();
    dialoghi.esitoSalva = {1, QString::fromStdString(cartella + "/"), QString()};
    f.BtnSfoglia->click();
    dialoghi.esitoSalva = {1, QString::fromStdString(uscita), QStringLiteral("milano")};
    f.BtnSfogliaNew->click();
  }
  static std::vector<std::string> Capitoli(const TWinCCIAAMilano2004& f) {
    std::vector<std::string> out;
    for (int i = 0; i < f.ChListBoxCapToImport->count(); ++i) {
      const QListWidgetItem* it = f.ChListBoxCapToImport->item(i);
      out.push_back(it->text().toStdString() + (it->checkState() == Qt::Checked ? " [x]" : " [ ]"));
    }
    return out;
  }
};

TEST_F(Milano2004Test, CapitoliPrezziEConversione) {
  TWinCCIAAMilano2004 f(nullptr, kMilano);
  Prepara(f, Dato("milano"));
  ASSERT_FALSE(dialoghi.salvataggi.empty());
  EXPECT_EQ(dialoghi.salvataggi[0].Caption, "Scelta directory");
  EXPECT_EQ(dialoghi.salvataggi[0].Filter, "File DBF(*.DBF)|*.DBF");
  EXPECT_TRUE(f.BtnAvanti->isEnabled());
  EXPECT_TRUE(f.PnlImpostazioni->isHidden());

  test::Sink sink;
  // The first forward click shows the chapters, unticked.
  f.BtnAvanti->click();
  EXPECT_FALSE(f.PnlImpostazioni->isHidden());
  EXPECT_EQ(Capitoli(f), (std::vector<std::string>{"A01 - OPERE EDILI [ ]", "B01 - IMPIANTI [ ]",
                                                   "C01 - NON SCELTO [ ]"}));
  // No price, then no chapter: the page stays.
  f.BtnAvanti->click();
  for (QCheckBox* b : f.ChBoxPrezzi) b->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 3u);
  EXPECT_EQ(sink.messaggi[0].testo, "Selezionare almeno un PREZZO da convertire");
  // The sixth price box is unticked again.
  EXPECT_EQ(sink.messaggi[1].testo, "Sono stati gi\xE0 indicati 5 prezzi");
  EXPECT_EQ(sink.messaggi[1].titolo, "ATTENZIONE!!!");
  EXPECT_FALSE(f.ChBoxPrezzi[5]->isChecked());
  EXPECT_EQ(sink.messaggi[2].testo, "Selezionare almeno un CAPITOLO da convertire");
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);

  // Escape in the list ticks every chapter; back and forward again shows
  // each chapter once, unticked.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(f.ChListBoxCapToImport, &esc);
  EXPECT_EQ(Capitoli(f), (std::vector<std::string>{"A01 - OPERE EDILI [x]", "B01 - IMPIANTI [x]",
                                                   "C01 - NON SCELTO [x]"}));
  f.BtnIndietro->click();
  EXPECT_TRUE(f.PnlImpostazioni->isHidden());
  f.BtnAvanti->click();
  EXPECT_EQ(Capitoli(f).size(), 3u);
  EXPECT_EQ(Capitoli(f)[0], "A01 - OPERE EDILI [ ]");

  // Chapter B01, prices Min 1 and Max 1: converted.
  f.ChListBoxCapToImport->item(1)->setCheckState(Qt::Checked);
  for (int i = 2; i < 5; ++i) f.ChBoxPrezzi[i]->click();
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  EXPECT_EQ(sink.messaggi.size(), 3u);
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file\r\n")) << dialoghi.risultati[0].toStdString();
  EXPECT_EQ(test::VociDocumento(uscita + "milano.XQXE", {"Tariffa", "Prezzo1", "Prezzo2"}),
            (std::vector<std::string>{"2|B010101A|0|0", "3|B010101B|3.2|4", "4|B010101C|0|0"}));
}

TEST_F(Milano2004Test, CartellaSenzaLeQuattroTabelle) {
  TWinCCIAAMilano2004 f(nullptr, kMilano);
  test::Sink sink;
  Prepara(f, Dato("piemonte"));
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Non sono presenti tutti i files necesari alla conversione");
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  EXPECT_FALSE(f.BtnAvanti->isEnabled());
}

}  // namespace
}  // namespace tarivox
