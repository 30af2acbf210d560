// The browser window offscreen: real public databases load and show, the
// scope dialog, failures and a close during a load.
#include "ES/forms/WES_BC3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include "ES/forms/DlgBC3VoceEP.h"
#include "Platform/codepage.h"
#include "ES/forms/DlgSceltaPrezzi.h"
#include "Platform/messagesink.h"
#include "Shared/core/shell/qtesto.h"

using namespace tarivox;

namespace {

struct Messaggio {
  std::string testo, titolo;
};

class BrowserBC3 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cache_.isValid());
    TWinES_BC3::ImpostaCartellaCache(cache_.path().toStdString() + "/");
    SetMessageSink([this](const std::string& t, const std::string& c, unsigned) {
      messaggi.push_back({t, c});
      return 1;
    });
  }
  void TearDown() override {
    SetMessageSink({});
    TWinES_BC3::ImpostaCartellaCache("");
  }

  // Loads a file; the scope dialog, when it shows, gets `scelta` (the
  // 0-based rows of the available scopes to add, in order; none: cancel).
  void Carica(TWinES_BC3& w, const std::string& file, std::vector<int> scelta = {0}) {
    QTimer sorveglia;
    sorveglia.setInterval(5);
    QObject::connect(&sorveglia, &QTimer::timeout, [&] {
      TWDlgSceltaPrezzi* d = w.DlgSceltaPrezzi;
      if (!d->isVisible()) return;
      ++dialoghi;
      if (scelta.empty()) {
        d->BtnAnnullaClick();
        return;
      }
      for (int r : scelta) {
        d->LsbAmbiti->setCurrentRow(r);
        d->BtnAggiungiClick();
      }
      d->BtnAvantiClick();
    });
    sorveglia.start();
    w.ApriFile(file);
    while (w.StaCaricando()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
  }

  std::string Scrivi(const std::string& nome, const std::string& testo) {
    std::string p = cache_.path().toStdString() + "/" + nome;
    std::ofstream(p, std::ios::binary) << testo;
    return p;
  }

  QTemporaryDir cache_;
  std::vector<Messaggio> messaggi;
  int dialoghi = 0;
};

// The shared fixtures beside the checkout; TARIVOX_SHARED_FIXTURES in the
// environment points elsewhere (a work tree whose parent has none).
std::string Fixture(const char* nome) {
  const char* altrove = std::getenv("TARIVOX_SHARED_FIXTURES");
  return std::string(altrove && *altrove ? altrove : TARIVOX_SHARED_FIXTURES) + "/bc3/" + nome;
}

}  // namespace

TEST_F(BrowserBC3, RealPublicDatabasesLoadAndShowTheirItems) {
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, Fixture(nome));
    EXPECT_TRUE(messaggi.empty()) << nome << ": " << (messaggi.empty() ? "" : messaggi[0].testo);
    messaggi.clear();
    ASSERT_TRUE(w.DatiCaricati) << nome;
    EXPECT_EQ(w.Pgc->currentWidget(), w.TbSheetDati) << nome;
    EXPECT_TRUE(w.BtnApriBC3->isVisible());
    EXPECT_TRUE(w.BtnBC3VoceEp->isVisible());
    const DatabaseBC3* db = w.Database();
    ASSERT_EQ(w.GrdEP->model()->rowCount(), static_cast<int>(db->Cds_EP.size())) << nome;
    ASSERT_GT(db->Cds_EP.size(), 0u) << nome;
    if (!db->CDS_Capitoli.empty()) EXPECT_GT(w.DBTL_CAPITOLI->topLevelItemCount(), 0) << nome;
    // The first row is shown.
    EXPECT_EQ(w.EdtCodTariffa->text(), QS(std::string(db->Cds_EP[0].Tariffa()))) << nome;
    // A decomposed item shows its analysis rows and its computed price.
    for (size_t i = 0; i < db->Cds_EP.size(); ++i) {
      const Concetto& c = *db->Cds_EP[i].Origine;
      if (c.IndiceD < 0 || c.IsCapitolo()) continue;
      w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(static_cast<int>(i), 0));
      EXPECT_EQ(w.EdtCodTariffa->text(), QS(std::string(c.Codice)));
      EXPECT_GT(w.GrdRighi->rowCount(), 0) << nome << " " << c.Codice;
      EXPECT_FALSE(w.EdtPrezzo->text().isEmpty() && !w.LblErroreAnalisi->isVisibleTo(&w)) << nome;
      break;
    }
  }
}

TEST_F(BrowserBC3, ARealDatabaseOfMeasurementsOnlySaysSo) {
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, Fixture("pycost_pp.bc3"));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].testo, "Il file non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare.");
  EXPECT_EQ(w.Pgc->currentWidget(), w.TbSheetInizio);
  EXPECT_TRUE(w.BtnApriBC3->isVisible());
}

TEST_F(BrowserBC3, ScopeChoiceFillsTheColumnsInOrder) {
  std::string f = Scrivi("ambiti.bc3",
                         "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\Tres\\|ANSI|\r\n"
                         "~C|A|u|Partida|1\\2\\3|\r\n");
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, f, {2, 0});
  EXPECT_EQ(dialoghi, 1);
  ASSERT_TRUE(w.DatiCaricati);
  auto* m = w.GrdEP->model();
  EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Precio1\r\nTRES"));
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("3.00"));
  EXPECT_EQ(m->data(m->index(0, 4)).toString(), QStringLiteral("1.00"));
  EXPECT_FALSE(w.GrdEP->isColumnHidden(4));
  EXPECT_TRUE(w.GrdEP->isColumnHidden(5));
  // The dialog's lists are emptied after the load.
  EXPECT_EQ(w.DlgSceltaPrezzi->LsbAmbiti->count(), 0);

  // Cancelling the choice on a first load returns to the start page.
  TWinES_BC3 w2(nullptr);
  w2.show();
  Carica(w2, Scrivi("ambiti2.bc3", "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\|ANSI|\r\n~C|A|u|P|1\\2|\r\n"), {});
  EXPECT_FALSE(w2.DatiCaricati);
  EXPECT_EQ(w2.Pgc->currentWidget(), w2.TbSheetInizio);
  EXPECT_TRUE(w2.BtnApriBC3->isVisible());
  EXPECT_TRUE(messaggi.empty());
}

TEST_F(BrowserBC3, FilesThatCannotBeShownSaySo) {
  struct Caso {
    std::string file;
    std::string messaggio;
  } casi[] = {
      {cache_.path().toStdString() + "/manca.bc3", ""},
      {Scrivi("misure.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~M|A\\B|1|2|\r\n"),
       "Il file non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare."},
      {Scrivi("vuoto.bc3", ""), "Il file non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare."},
  };
  for (const auto& c : casi) {
    messaggi.clear();
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, c.file);
    ASSERT_EQ(messaggi.size(), 1u) << c.file;
    EXPECT_EQ(messaggi[0].titolo, "ERRORE");
    if (!c.messaggio.empty()) EXPECT_EQ(messaggi[0].testo, c.messaggio);
    EXPECT_FALSE(w.DatiCaricati);
    EXPECT_EQ(w.Pgc->currentWidget(), w.TbSheetInizio);
    EXPECT_TRUE(w.BtnApriBC3->isVisible()) << c.file;  // the user can open another file
  }
}

TEST_F(BrowserBC3, ParametricFamilyAndAnalysisErrors) {
  std::string f = Scrivi("param.bc3",
                         "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                         "~C|ABCDEF$|m2|Muro|\r\n"
                         "~P|ABCDEF$|\\Espesor\\fino\\grueso\\\r\n"
                         "%Z=1\r\n"
                         "\\RESUMEN\\\"Muro \"+$A+\" de ladrillo\"\\\r\n"
                         "MAT01:%A*2\r\n"
                         "|\r\n"
                         "~C|MAT01|kg|Cemento|10|\r\n"
                         "~C|BUCLE|u|Bucle|0|\r\n~D|BUCLE|BUCLE\\1\\1\\|\r\n");
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  const DatabaseBC3* db = w.Database();
  auto riga = [&](const char* codice) {
    for (size_t i = 0; i < db->Cds_EP.size(); ++i)
      if (db->Cds_EP[i].Tariffa() == codice) return static_cast<int>(i);
    return -1;
  };
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(riga("ABCDEF$"), 0));
  ASSERT_EQ(w.TV_Parametri->topLevelItemCount(), 2);
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFa"));
  EXPECT_EQ(w.MmResumen->toPlainText(), QStringLiteral("Muro fino de ladrillo"));
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("20.00"));
  w.TV_ParametriClick(w.TV_Parametri->topLevelItem(1));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFb"));
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("40.00"));
  EXPECT_EQ(w.GrdRighi->rowCount(), 1);
  // A decomposition that contains itself is reported, not priced.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(riga("BUCLE"), 0));
  EXPECT_TRUE(w.LblErroreAnalisi->isVisibleTo(&w));
  EXPECT_EQ(w.LblErroreAnalisi->text(), QS(MessaggioScomposizioneCiclica("BUCLE")));
  EXPECT_TRUE(w.EdtPrezzo->text().isEmpty());
  // The item text dialog shows the concept without the row marks.
  EXPECT_EQ(w.DlgBC3VoceEP->MmBC3VoceEP->toPlainText().indexOf(QStringLiteral("[RIGO_ANALISI]")), -1);
}

TEST_F(BrowserBC3, ClosingDuringALoadStopsIt) {
  std::string testo = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";
  for (int i = 0; i < 200000; ++i) testo += "~C|C" + std::to_string(i) + "|u|Concepto|1.5|\r\n";
  std::string f = Scrivi("grande.bc3", testo);
  TWinES_BC3 w(nullptr);
  w.show();
  bool finito = false;
  QObject::connect(&w, &TWinES_BC3::CaricamentoFinito, [&] { finito = true; });
  w.ApriFile(f);
  EXPECT_TRUE(w.StaCaricando());
  EXPECT_FALSE(w.BtnApriBC3->isVisible());
  w.close();
  while (!finito) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.StaCaricando());
  EXPECT_TRUE(messaggi.empty());
}

namespace {

std::string Golden(const char* nome) {
  std::ifstream f(std::string(TARIVOX_TEST_DATA) + "/../data/frammenti/" + nome + ".xml", std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  return Utf8ToCp1252(t.str());
}

// A press and a move past the drag distance with the left button held.
void TrascinaDa(QWidget* viewport, QPoint da) {
  QPoint a = da + QPoint(QApplication::startDragDistance() + 5, 0);
  QMouseEvent premi(QEvent::MouseButtonPress, da, viewport->mapToGlobal(da), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &premi);
  QMouseEvent muovi(QEvent::MouseMove, a, viewport->mapToGlobal(a), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &muovi);
  QMouseEvent lascia(QEvent::MouseButtonRelease, a, viewport->mapToGlobal(a), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &lascia);
}

}  // namespace

TEST_F(BrowserBC3, DragsHandOverTheFragmentUnderItsFormat) {
  std::vector<std::pair<QStringList, QByteArray>> drag;
  TWinES_BC3::ImpostaAvvioDrag([&](QDrag& d) { drag.push_back({d.mimeData()->formats(), d.mimeData()->data(d.mimeData()->formats().value(0))}); });
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, std::string(TARIVOX_TEST_DATA) + "/../data/frammenti.bc3", {0, 1});
  ASSERT_TRUE(w.DatiCaricati);
  const DatabaseBC3* db = w.Database();
  auto riga = [&](const char* codice) {
    for (size_t i = 0; i < db->Cds_EP.size(); ++i)
      if (db->Cds_EP[i].Tariffa() == codice) return static_cast<int>(i);
    return -1;
  };
  auto dragVoce = [&](const char* codice) {
    QModelIndex i = w.GrdEP->model()->index(riga(codice), 0);
    w.GrdEP->setCurrentIndex(i);
    w.GrdEP->scrollTo(i);
    TrascinaDa(w.GrdEP->viewport(), w.GrdEP->visualRect(i).center());
  };
  // A plain item from the price grid, both scopes.
  dragVoce("S");
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].first, QStringList{QStringLiteral("XMLQxe_EP")});
  EXPECT_EQ(drag[0].second.toStdString(), Golden("griglia_due_ambiti"));
  // A level-2 chapter from the chapter tree: the whole level.
  QTreeWidgetItem* sub = w.DBTL_CAPITOLI->topLevelItem(0)->child(0)->child(0);
  ASSERT_NE(sub, nullptr);
  w.DBTL_CAPITOLI->setCurrentItem(sub);
  TrascinaDa(w.DBTL_CAPITOLI->viewport(), w.DBTL_CAPITOLI->visualItemRect(sub).center());
  ASSERT_EQ(drag.size(), 2u);
  EXPECT_EQ(drag[1].first, QStringList{QStringLiteral("XMLSubCapitoli")});
  EXPECT_EQ(drag[1].second.toStdString(), Golden("subcapitoli"));
  w.VsBtnChiudiFiltroClick();  // the focused chapter filtered the grid: every item again
  // A parametric combination from the parameter tree.
  dragVoce("ABCDEF$");
  ASSERT_EQ(drag.size(), 3u);
  EXPECT_EQ(drag[2].second.toStdString(), Golden("combinazione_propria"));
  // A fragment that cannot be built starts no drag and says why.
  messaggi.clear();
  dragVoce("BUCLE");
  EXPECT_EQ(drag.size(), 3u);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].testo, MessaggioScomposizioneCiclica("BUCLE"));
  TWinES_BC3::ImpostaAvvioDrag({});
}

TEST_F(BrowserBC3, ChapterFilterAndSearch) {
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, std::string(TARIVOX_TEST_DATA) + "/../data/frammenti.bc3");
  ASSERT_TRUE(w.DatiCaricati);
  auto codici = [&] {
    std::vector<std::string> v;
    auto* m = w.GrdEP->model();
    for (int r = 0; r < m->rowCount(); ++r) v.push_back(CP(m->data(m->index(r, 0)).toString()));
    return v;
  };
  const size_t tutte = codici().size();
  EXPECT_TRUE(w.MenuFiltro->isChecked());
  // The second level-1 chapter: its family and the loop, nothing else.
  QTreeWidgetItem* c2 = w.DBTL_CAPITOLI->topLevelItem(0)->child(1);
  w.DBTL_CAPITOLI->setCurrentItem(c2);
  EXPECT_EQ(codici(), (std::vector<std::string>{"ABCDEF$", "BUCLE"}));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFaa"));
  // The first chapter: its own item and those of its sub-chapter.
  w.DBTL_CAPITOLI->setCurrentItem(w.DBTL_CAPITOLI->topLevelItem(0)->child(0));
  EXPECT_EQ(codici(), (std::vector<std::string>{"A", "S"}));
  // A top chapter shows every item.
  w.DBTL_CAPITOLI->setCurrentItem(w.DBTL_CAPITOLI->topLevelItem(0));
  EXPECT_EQ(codici().size(), tutte);
  EXPECT_TRUE(w.VsBtnChiudiFiltro->isVisible());
  w.DBTL_CAPITOLI->setCurrentItem(c2);
  w.VsBtnChiudiFiltro->click();
  EXPECT_EQ(codici().size(), tutte);
  EXPECT_FALSE(w.VsBtnChiudiFiltro->isVisible());
  EXPECT_FALSE(w.MenuFiltro->isChecked());

  // Search: codes beginning with "a" that say "muro".
  w.BtnMostraCerca->click();
  w.EdtTariffaCerca->setText(QStringLiteral("a"));
  w.CmbRicercaTar->setCurrentIndex(1);
  w.BtnCerca->click();
  ASSERT_EQ(w.GrdRicerca->rowCount(), 3);
  EXPECT_EQ(w.GrdRicerca->item(0, 0)->text(), QStringLiteral("A"));
  EXPECT_TRUE(w.BtnElimina->isEnabled());
  w.EdtDescrCerca->setText(QStringLiteral("muro"));
  w.BtnCerca->click();
  ASSERT_EQ(w.GrdRicerca->rowCount(), 1);
  EXPECT_EQ(w.GrdRicerca->item(0, 0)->text(), QStringLiteral("ABCDEF$"));
  w.VaiARisultato(0);
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFaa"));
  w.BtnResetta->click();
  EXPECT_EQ(w.GrdRicerca->rowCount(), 0);
  EXPECT_TRUE(w.EdtTariffaCerca->text().isEmpty());
  EXPECT_EQ(w.CmbRicercaTar->currentIndex(), 2);
  EXPECT_FALSE(w.BtnResetta->isEnabled());
}
