/*
 * Checks the search dialog over the main window's procedure tree, the margins dialog, and the
 * result and about boxes for each edition. Each search test builds a TWinMain and a TDlgTrova
 * bound to its tree. The dialog's callback runs the tree's click handler, so a found node updates
 * the main window just as a user's click would. SinkRegistrato collects the messages the code
 * would show, so a test can assert on them, and CartellaProgramma supplies the program folder and
 * edition read by the dialogs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/shell/DlgAbout.h"
#include "Shared/core/shell/DlgCerca.h"
#include "Shared/core/shell/DlgModificaMargini.h"
#include "Shared/core/shell/DlgResultConv.h"
#include "Shared/core/shell/WMain.h"
#include "Shared/core/shell/pictures.h"
#include "qtapp.h"

namespace tarivox {
namespace {

using test::CartellaProgramma;
using test::SinkRegistrato;

// Turns the tree's current item into its row in the Italian procedure table by pointer difference,
// or -1 when nothing is selected or the item maps to no row. It always measures against the IT
// table, so callers must run with the Italian edition.
int Indice(const TWinMain& w) {
  const Procedura* p = w.RigaDi(w.TreeViewProcedure->currentItem());
  return p ? static_cast<int>(p - TabellaProcedure(Edizione::IT).data()) : -1;
}

class Ricerca : public ::testing::Test {
 protected:
  // Picks the Italian edition so the tree's rows are the same table that Indice measures against.
  void SetUp() override { p_.Edizione("IT"); }
  CartellaProgramma p_;
};

TEST_F(Ricerca, FindNextWalksTheTreeAndWrapsOnce) {
  SinkRegistrato sink;
  TWinMain w;
  // The callback captures w by reference; d is declared after w, so it is destroyed first and
  // never calls into a dead window.
  TDlgTrova d(w.TreeViewProcedure, &w, [&w] { w.TreeViewProcedure_Click(); });
  d.EdtTextToFind->setText(QStringLiteral("pavia"));
  std::vector<int> trovati;
  // Six presses over four matches show the wrap: rows 11 to 14, then the search restarts from the
  // top at 11 and 12.
  for (int i = 0; i < 6; ++i) {
    d.BtnSuccessivo_Click();
    trovati.push_back(Indice(w));
  }
  EXPECT_EQ(trovati, (std::vector<int>{11, 12, 13, 14, 11, 12}));
  // Wrapping past the end shows no "Ricerca terminata." message as long as some node still
  // matches.
  EXPECT_TRUE(sink.messaggi.empty());
  // Selecting the node found shows its help block.
  EXPECT_EQ(w.ChiaveHelpCorrente(), "PROCEDURA:Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012");
}

TEST_F(Ricerca, WholeWordAndMatchCase) {
  struct Caso {
    const char* testo;
    bool parolaIntera, maiuscole;
    int trovato;  // -1: "Ricerca terminata."
  };
  const Caso casi[] = {
      // The last word is found as a whole word thanks to the blank added to the caption...
      {"COMO", true, false, 16},
      // ...which is not added when the case must match.
      {"COMO", true, true, -1},
      {"COMO", false, true, 16},
      {"como", false, true, -1},
      // A caption's first word is never a whole word.
      {"Prezzario", true, false, -1},
      {"prezzario", false, false, 2},
  };
  // A fresh window and dialog for each case, so the previous case's selection never moves the
  // starting point of the search.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    SinkRegistrato sink;
    TWinMain w;
    TDlgTrova d(w.TreeViewProcedure, &w, [&w] { w.TreeViewProcedure_Click(); });
    d.EdtTextToFind->setText(QString::fromLatin1(c.testo));
    d.ChBParolaIntera->setChecked(c.parolaIntera);
    d.ChBMaiuMinu->setChecked(c.maiuscole);
    d.BtnSuccessivo_Click();
    if (c.trovato < 0) {
      ASSERT_EQ(sink.messaggi.size(), 1u);
      EXPECT_EQ(sink.messaggi[0].testo, "Ricerca terminata.");
      EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
      // A failed search also clears the tree's selection.
      EXPECT_EQ(w.TreeViewProcedure->currentItem(), nullptr);
    } else {
      EXPECT_EQ(Indice(w), c.trovato);
      EXPECT_TRUE(sink.messaggi.empty());
    }
  }
}

// The text occurs only in row 61. The second press finds nothing new, leaves 61 selected and
// reports the end of the search once.
TEST_F(Ricerca, TextOnlyInTheSelectedNodeKeepsTheSelection) {
  SinkRegistrato sink;
  TWinMain w;
  TDlgTrova d(w.TreeViewProcedure, &w, [&w] { w.TreeViewProcedure_Click(); });
  d.EdtTextToFind->setText(QStringLiteral("EDILWIN"));
  d.BtnSuccessivo_Click();
  ASSERT_EQ(Indice(w), 61);
  d.BtnSuccessivo_Click();
  EXPECT_EQ(Indice(w), 61);
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Ricerca terminata.");
}

// Escape rejects the dialog and leaves the convert button disabled. The cancel button instead
// accepts the dialog, and only then is the main window enabled again.
TEST_F(Ricerca, EscapeClosesWithoutTouchingTheMainWindowCancelUpdatesIt) {
  for (bool annulla : {false, true}) {
    TWinMain w;
    TDlgTrova d(w.TreeViewProcedure, &w, [&w] { w.TreeViewProcedure_Click(); });
    d.EdtTextToFind->setText(QStringLiteral("TELECOM"));
    // Return sent to the edit box runs the search, selecting row 57.
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.EdtTextToFind, &invio);
    ASSERT_EQ(Indice(w), 57);
    EXPECT_FALSE(w.VsBtnAvvConv->isEnabled());
    if (annulla) {
      d.BtnAnnulla_Click();
    } else {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(d.EdtTextToFind, &esc);
    }
    EXPECT_EQ(d.result(), annulla ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(w.VsBtnAvvConv->isEnabled(), annulla);
  }
}

TEST(Dialoghi, MarginsComeBackInTheirOrder) {
  CartellaProgramma p;
  // Constructor order is left, top, right, bottom, as the four spin boxes read back.
  TDialogEDMargini d(nullptr, Margini{1, 2, 3, 4});
  EXPECT_EQ(d.EDSinistro->value(), 1);
  EXPECT_EQ(d.EDSuperiore->value(), 2);
  EXPECT_EQ(d.EDDestro->value(), 3);
  EXPECT_EQ(d.EDInferiore->value(), 4);
  d.EDDestro->setValue(600);  // beyond the range
  const Margini m = d.LeggiMargini();
  EXPECT_EQ(m.sinistro, 1);
  EXPECT_EQ(m.superiore, 2);
  // The spin box clamps 600 to its maximum, so LeggiMargini returns 500; the other three values
  // are unchanged.
  EXPECT_EQ(m.destro, 500);
  EXPECT_EQ(m.inferiore, 4);
}

// Each edition gets its own program folder, so the titles, version and logo come from that
// edition: IT uses LOGOQX_IT, any other uses LOGOQX_I18N.
TEST(Dialoghi, ResultAndAboutBoxesShowTheEditionsLogoAndVersion) {
  for (const char* codice : {"IT", "FR"}) {
    CartellaProgramma p;
    p.Edizione(codice);
    const QImage logo = Immagine(std::string(codice) == "IT" ? "LOGOQX_IT" : "LOGOQX_I18N").toImage();
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), std::string(codice) == "IT" ? QStringLiteral("FINE CONVERSIONE")
                                                             : QStringLiteral("FIN DE LA CONVERSION"));
    EXPECT_EQ(box.LblProgramName->text(), QStringLiteral("Tarivox"));
    EXPECT_EQ(box.LblVers->text(), std::string(codice) == "IT" ? QStringLiteral("6.26") : QStringLiteral("5.00 - FR"));
    EXPECT_EQ(box.ImgPgm->pixmap().toImage(), logo);
    // ImpostaEsito turns the CRLF pair into the memo's single newline.
    box.ImpostaEsito("Ho creato il file\r\nPROVA.XQXE");
    EXPECT_EQ(box.MmResult->toPlainText(), QStringLiteral("Ho creato il file\nPROVA.XQXE"));
    TDlgAboutTarivox about(nullptr);
    about.show();
    EXPECT_EQ(about.LblVers->text(), box.LblVers->text());
    EXPECT_EQ(about.ImgLogo->pixmap().toImage(), logo);
    EXPECT_FALSE(about.LblInfo->text().isEmpty());
    about.close();
  }
  // The two logos differ, so the per-edition logo checks above could not pass with the wrong
  // image.
  EXPECT_NE(Immagine("LOGOQX_IT").toImage(), Immagine("LOGOQX_I18N").toImage());
}

}  // namespace
}  // namespace tarivox
