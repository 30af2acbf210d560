// The Tuscan engineers' wizard offscreen: the workbook's provinces offered,
// at most five chosen, their order giving prices 1 to 5.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QStackedWidget>

#include "IT/forms/WIngToscanaXLS.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

class IngToscanaTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "toscana"; }
};

QStringList Testi(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

TEST_F(IngToscanaTest, PannelloDelleProvince) {
  TWinIngToscanaXLS f(nullptr, "Prezzario Bollettino Ingegneri della TOSCANA - XLS");
  Prepara(f, test::Dato("toscana.xls"), "toscana");
  EXPECT_TRUE(f.PnlSetPrezzi->isHidden());
  f.BtnAvanti->click();
  ASSERT_FALSE(f.PnlSetPrezzi->isHidden());
  // The header's provinces, sorted, each after a blank.
  EXPECT_EQ(Testi(f.LsbProvince),
            (QStringList{" AREZZO", " FIRENZE", " LIVORNO", " LUCCA", " Pisa", " SIENA"}));
  {
    test::Sink sink;
    f.BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Aggiungere almeno un provincia nella lista \"Province da importare\"");
    EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
  }
  // FIRENZE, then Pisa; every other one, and a sixth is ignored.
  f.LsbProvince->setCurrentRow(1);
  f.BtnAggiungi->click();
  f.LsbProvince->setCurrentRow(3);
  f.BtnAggiungi->click();
  EXPECT_EQ(Testi(f.LsbProvSelect), (QStringList{" FIRENZE", " Pisa"}));
  for (int i = 0; i < 4; ++i) {
    f.LsbProvince->setCurrentRow(0);
    f.BtnAggiungi->click();
  }
  EXPECT_EQ(f.LsbProvSelect->count(), 5);
  EXPECT_EQ(f.LsbProvince->count(), 1);
  // Removed entries go back in order; Pisa moved up becomes price 1.
  for (int i = 0; i < 3; ++i) {
    f.LsbProvSelect->setCurrentRow(2);
    f.BtnRimuovi->click();
  }
  EXPECT_EQ(Testi(f.LsbProvince), (QStringList{" AREZZO", " LIVORNO", " LUCCA", " SIENA"}));
  f.LsbProvSelect->setCurrentRow(1);
  f.BtnSpostaSu->click();
  EXPECT_EQ(Testi(f.LsbProvSelect), (QStringList{" Pisa", " FIRENZE"}));

  test::Sink sink;
  f.BtnAvanti->click();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_EQ(test::VociDocumento(uscita + "toscana.XQXE", {"Tariffa", "Prezzo1", "Prezzo2"})[0],
            "2|1.01.001.001|11|10");
}

// The province page grows the window for its lists, which show whole, the
// window's frame staying on the screen; the page after it starts at its top.
TEST_F(IngToscanaTest, LaPaginaDelleProvinceIngrandisceLaFinestra) {
  TWinIngToscanaXLS f(nullptr, "Prezzario Bollettino Ingegneri della TOSCANA - XLS");
  Prepara(f, test::Dato("toscana.xls"), "toscana");
  auto assesta = [] {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  };
  assesta();
  auto* pagine = f.findChild<QScrollArea*>();
  ASSERT_NE(pagine, nullptr);
  const QSize prima = f.size();
  f.BtnAvanti->click();
  assesta();
  ASSERT_TRUE(f.PnlSetPrezzi->isVisible());
  EXPECT_GT(f.height(), prima.height());
  // Nothing to scroll: the lists stand whole in the window.
  EXPECT_EQ(pagine->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(pagine->horizontalScrollBar()->maximum(), 0);
  for (QListWidget* l : {f.LsbProvince, f.LsbProvSelect}) {
    EXPECT_GE(l->height(), l->sizeHint().height()) << l->objectName().toStdString();
    const QRect r(l->mapTo(pagine->viewport(), QPoint(0, 0)), l->size());
    EXPECT_TRUE(pagine->viewport()->rect().contains(r)) << l->objectName().toStdString();
  }
  EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
  // The page that follows starts at its top.
  f.LsbProvince->setCurrentRow(1);
  f.BtnAggiungi->click();
  pagine->verticalScrollBar()->setValue(pagine->verticalScrollBar()->maximum());
  f.BtnAvanti->click();
  assesta();
  EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsConversione);
  EXPECT_EQ(pagine->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
}

}  // namespace
}  // namespace tarivox
