// The browser window offscreen: real public databases load and show, the
// scope dialog, failures and a close during a load.
#include "ES/forms/WES_BC3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include "ES/bc3frammenti.h"
#include "ES/bc3messaggi.h"
#include "ES/forms/DlgBC3VoceEP.h"
#include "ES/genera_bc3_reale.h"
#include "ES/forms/caricamentobc3.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "ES/forms/DlgSceltaPrezzi.h"
#include "ES/forms/ricercabc3.h"
#include "Platform/messagesink.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

struct Messaggio {
  std::string testo, titolo;
};

// The grid row that shows the item `codice`, or -1.
int RigaDi(TWinES_BC3& w, const char* codice) {
  auto* m = w.GrdEP->model();
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->data(m->index(r, 0)).toString() == QLatin1String(codice)) return r;
  return -1;
}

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

  // The window shown at its usual test size, with the fragments database loaded.
  void ApriFrammenti(TWinES_BC3& w, std::vector<int> scelta = {0}) {
    w.resize(1000, 800);
    w.show();
    Carica(w, std::string(TARIVOX_TEST_DATA) + "/../data/frammenti.bc3", std::move(scelta));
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
  return tarivox::test::FixtureCondivisa(std::string("bc3/") + nome);
}

}  // namespace

TEST_F(BrowserBC3, RealPublicDatabasesLoadAndShowTheirItems) {
  for (const char* nome : {"disid_testfull.bc3", "pycost_puebla-oc.bc3", "pycost_test_file_05.bc3",
                           "pycost_test_file_06.bc3", "pycost_test_file_11.bc3"}) {
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, Fixture(nome));
    // The last one's root has a price and no decomposition: the load says
    // so, and nothing else is said of any of them.
    if (std::string(nome) == "pycost_test_file_11.bc3") {
      ASSERT_EQ(messaggi.size(), 1u) << nome;
      EXPECT_NE(messaggi[0].testo.find("PRESUPUESTO_PASARELA_ALCORCON##"), std::string::npos) << messaggi[0].testo;
    } else {
      EXPECT_TRUE(messaggi.empty()) << nome << ": " << (messaggi.empty() ? "" : messaggi[0].testo);
    }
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

// The chapter tree shows the tree the chapter fragments walk: the same rows,
// in the same order, at the same depth; the link by which a chapter would
// contain itself is left out and a chain of chapters keeps its depth.
TEST_F(BrowserBC3, TheChapterTreeIsTheTreeOfTheChapterFragments) {
  std::string catena = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##|u|Raiz|0|\r\n";
  for (int i = 0; i < 300; ++i) catena += "~C|K" + std::to_string(i) + "#|u|Cap " + std::to_string(i) + "|0|\r\n";
  catena += "~D|R##|K0#\\1\\1\\|\r\n";
  for (int i = 0; i + 1 < 300; ++i)
    catena += "~D|K" + std::to_string(i) + "#|K" + std::to_string(i + 1) + "#\\1\\1\\|\r\n";
  const std::string bucle = Scrivi("bucle.bc3",
                                   "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                                   "~C|R##|u|Raiz|0|\r\n~C|A#|u|Uno|0|\r\n~C|B#|u|Dos|0|\r\n"
                                   "~C|X|u|Equis|1|\r\n~C|Y|u|Ye|2|\r\n"
                                   "~D|R##|A#\\1\\1\\B#\\1\\1\\|\r\n"
                                   "~D|A#|B#\\1\\1\\X\\1\\1\\|\r\n"
                                   "~D|B#|A#\\1\\1\\Y\\1\\1\\|\r\n");
  for (const std::string& file : {bucle, Scrivi("catena.bc3", catena), Fixture("disid_testfull.bc3"),
                                  Fixture("pycost_puebla-oc.bc3"), Fixture("pycost_test_file_05.bc3")}) {
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, file);
    ASSERT_TRUE(w.DatiCaricati) << file;
    const DatabaseBC3& db = *w.Database();
    std::vector<std::pair<QString, int>> albero, mostrato;
    for (const NodoCapitolo& n : AlberoCapitoli(db)) albero.emplace_back(QS(db.CDS_Capitoli[n.riga].ID), n.livello);
    std::vector<std::pair<QTreeWidgetItem*, int>> pila;
    for (int i = w.DBTL_CAPITOLI->topLevelItemCount() - 1; i >= 0; --i)
      pila.emplace_back(w.DBTL_CAPITOLI->topLevelItem(i), 0);
    while (!pila.empty()) {
      auto [it, livello] = pila.back();
      pila.pop_back();
      mostrato.emplace_back(it->data(0, Qt::UserRole).toString(), livello);
      for (int i = it->childCount() - 1; i >= 0; --i) pila.emplace_back(it->child(i), livello + 1);
    }
    EXPECT_EQ(mostrato, albero) << file;
    if (file == bucle) {
      // The link from B# back to A# is cut: B# stands below A# and, as
      // R## lists it too, below R##.
      const std::vector<std::pair<QString, int>> atteso = {{"R##", 0}, {"A#", 1}, {"B#", 2}, {"B#", 1}};
      EXPECT_EQ(mostrato, atteso);
    }
    if (file.find("catena") != std::string::npos) EXPECT_EQ(mostrato.back().second, 300);
  }
}

// The status bar's progress follows the whole load, from the file and then
// from the cache: it only rises, moves through its range in small steps, and
// is full only as the load ends.
// A price that is no number: the database loads, and the browser says
// once, after the load, which concept it priced 0 (again when it comes from
// the cache).
TEST_F(BrowserBC3, TheLoadsWarningsShowOnceAfterTheLoad) {
  const std::string file = Scrivi("precio.bc3",
                                  "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|M1|u|Precio malo|abc|\r\n"
                                  "~C|M2|u|Otro|2|\r\n");
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, file);
    ASSERT_TRUE(w.DatiCaricati);
    EXPECT_EQ(w.GrdEP->model()->rowCount(), 2);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].testo,
              "Il prezzo \"abc\" del concetto \"M1\" non \xE8 un numero: il concetto vale 0.\r\nLa banca dati \xE8 caricata.");
    messaggi.clear();
  }
}

TEST_F(BrowserBC3, TheProgressBarFollowsTheWholeLoad) {
  std::string testo = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Obra|\r\n", d = "~D|R##|";
  for (int i = 0; i < 4000; ++i) {
    const std::string c = "P" + std::to_string(i);
    testo += "~C|" + c + "|m2|Partida " + c + "|" + std::to_string(i % 97 + 1) + "|\r\n~T|" + c +
             "|Texto largo de la partida " + c + "|\r\n";
    d += c + "\\1\\1\\";
  }
  const std::string generato = Scrivi("grande.bc3", testo + d + "|\r\n");
  // A real-shaped database of 15 MB: renamed copies of a public one, with its
  // chapters, texts and multi-line records.
  const std::string reale = cache_.path().toStdString() + "/reale.bc3";
  bench::GeneraBC3Reale(Fixture("pycost_test_file_05.bc3"), reale, 15u << 20);
  for (const auto& [f, volta] : std::vector<std::pair<std::string, std::string>>{
           {generato, "from the file"}, {generato, "from the cache"}, {reale, "15 MB from the file"}, {reale, "15 MB from the cache"}}) {
    TWinES_BC3 w(nullptr);
    std::vector<int> valori;
    size_t allaFine = 0;
    // What the window shows when the bar moves: below 100 while the browser
    // does not yet show the database, 100 only once it does.
    int primaDeiDati = 0, conIDati = 0, riempimento = 0;
    QObject::connect(w.PrgB, &QProgressBar::valueChanged, [&](int v) {
      valori.push_back(v);
      const bool mostra = w.DatiCaricati && w.Pgc->currentWidget() == w.TbSheetDati && w.GrdEP->model()->rowCount() > 0;
      if (!mostra) primaDeiDati = std::max(primaDeiDati, v);
      else conIDati = v;
      if (v > CaricamentoBC3::kQuotaCaricamento) ++riempimento;
    });
    QObject::connect(&w, &TWinES_BC3::CaricamentoFinito, [&] { allaFine = valori.size(); });
    Carica(w, f);
    ASSERT_TRUE(w.DatiCaricati) << volta;
    ASSERT_FALSE(valori.empty()) << volta;
    EXPECT_EQ(valori.size(), allaFine) << volta;  // nothing after the end
    EXPECT_EQ(valori.back(), 100) << volta;
    EXPECT_EQ(std::count(valori.begin(), valori.end(), 100), 1) << volta;
    EXPECT_TRUE(std::is_sorted(valori.begin(), valori.end())) << volta;
    int prima = 0, salto = 0;
    for (int v : valori) {
      salto = std::max(salto, v - prima);
      prima = v;
    }
    // A small file is hashed in one read: the cache hit's first step is then
    // the hash's whole share.
    EXPECT_LE(salto, f == reale ? 20 : 30) << volta << ": " << ::testing::PrintToString(valori);
    EXPECT_GE(std::set<int>(valori.begin(), valori.end()).size(), 6u) << volta;
    EXPECT_LT(primaDeiDati, 100) << volta;
    EXPECT_EQ(conIDati, 100) << volta;
    // The window's own filling moves the bar in steps of its own.
    EXPECT_GE(riempimento, 4) << volta << ": " << ::testing::PrintToString(valori);
    // The item dialog shows the first item's record, not the whole file.
    const QString dialogo = w.DlgBC3VoceEP->MmBC3VoceEP->toPlainText();
    EXPECT_TRUE(dialogo.startsWith(w.EdtCodTariffa->text() + "\n")) << volta;
    EXPECT_LT(dialogo.size(), 100000) << volta;
  }
  EXPECT_TRUE(std::filesystem::exists(cache_.path().toStdString() + "/grande.bc3QX"));
  EXPECT_TRUE(std::filesystem::exists(reale + "QX"));
}

// A load that ends in no database never shows a full bar, and leaves it
// hidden and empty.
TEST_F(BrowserBC3, AFailedLoadsBarIsNeverFull) {
  const std::string vuoto = Fixture("pycost_pp.bc3");
  const std::string rotto = Scrivi("rotto.bc3", std::string("\x00\x01garbage", 9));
  for (const std::string& f : {vuoto, rotto}) {
    TWinES_BC3 w(nullptr);
    w.show();
    std::vector<int> valori;
    QObject::connect(w.PrgB, &QProgressBar::valueChanged, [&](int v) { valori.push_back(v); });
    Carica(w, f);
    EXPECT_FALSE(w.DatiCaricati) << f;
    for (int v : valori) EXPECT_LT(v, 100) << f << ": " << ::testing::PrintToString(valori);
    EXPECT_FALSE(w.PrgB->isVisible()) << f;
    EXPECT_EQ(w.PrgB->value(), 0) << f;
  }
}

TEST_F(BrowserBC3, ARealDatabaseOfMeasurementsOnlySaysSo) {
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, Fixture("pycost_pp.bc3"));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].testo,
            "Il file \"" + Fixture("pycost_pp.bc3") + "\" non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare.");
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
  // The scope's label as the database writes it.
  EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Precio1\r\nTres"));
  EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Precio2\r\nUno"));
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
    bool senzaConcetti;  // the message says so, naming the file
  } casi[] = {
      {cache_.path().toStdString() + "/manca.bc3", false},
      {Scrivi("misure.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~M|A\\B|1|2|\r\n"), true},
      {Scrivi("vuoto.bc3", ""), true},
      {Scrivi("nobc3.bc3", "a;b;c\r\n1;2;3\r\n"), true},
  };
  for (const auto& c : casi) {
    messaggi.clear();
    TWinES_BC3 w(nullptr);
    w.show();
    Carica(w, c.file);
    ASSERT_EQ(messaggi.size(), 1u) << c.file;
    EXPECT_EQ(messaggi[0].titolo, "ERRORE");
    if (c.senzaConcetti)
      EXPECT_EQ(messaggi[0].testo,
                "Il file \"" + c.file + "\" non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare.");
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
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "ABCDEF$"), 0));
  ASSERT_EQ(w.TV_Parametri->topLevelItemCount(), 2);
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFa"));
  EXPECT_EQ(w.MmResumen->toPlainText(), QStringLiteral("Muro fino de ladrillo"));
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("20.00"));
  w.TV_ParametriClick(w.TV_Parametri->topLevelItem(1));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFb"));
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("40.00"));
  EXPECT_EQ(w.GrdRighi->rowCount(), 1);
  // A decomposition that contains itself is reported, not priced.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "BUCLE"), 0));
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
  ApriFrammenti(w, {0, 1});
  ASSERT_TRUE(w.DatiCaricati);
  auto dragVoce = [&](const char* codice) {
    QModelIndex i = w.GrdEP->model()->index(RigaDi(w, codice), 0);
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
  ApriFrammenti(w);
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
  w.PnlCerca->EdtTariffaCerca->setText(QStringLiteral("a"));
  w.PnlCerca->CmbRicercaTar->setCurrentIndex(1);
  w.PnlCerca->BtnCerca->click();
  ASSERT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 3);
  EXPECT_EQ(w.PnlCerca->GrdRicerca->item(0, 0)->text(), QStringLiteral("A"));
  EXPECT_TRUE(w.PnlCerca->BtnElimina->isEnabled());
  w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("muro"));
  w.PnlCerca->BtnCerca->click();
  ASSERT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 1);
  EXPECT_EQ(w.PnlCerca->GrdRicerca->item(0, 0)->text(), QStringLiteral("ABCDEF$"));
  w.VaiARisultato(0);
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFaa"));
  w.PnlCerca->BtnResetta->click();
  EXPECT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 0);
  EXPECT_TRUE(w.PnlCerca->EdtTariffaCerca->text().isEmpty());
  EXPECT_EQ(w.PnlCerca->CmbRicercaTar->currentIndex(), 2);
  EXPECT_FALSE(w.PnlCerca->BtnResetta->isEnabled());

  // A search that finds nothing says so, until a search finds something or
  // the results are cleared.
  EXPECT_TRUE(w.PnlCerca->LblNessunRisultato->isHidden());
  w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("nohay"));
  w.PnlCerca->BtnCerca->click();
  EXPECT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 0);
  EXPECT_FALSE(w.PnlCerca->LblNessunRisultato->isHidden());
  EXPECT_EQ(w.PnlCerca->LblNessunRisultato->text(), QStringLiteral("Nessuna voce trovata."));
  w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("muro"));
  w.PnlCerca->BtnCerca->click();
  EXPECT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 1);
  EXPECT_TRUE(w.PnlCerca->LblNessunRisultato->isHidden());
  w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("nohay"));
  w.PnlCerca->BtnCerca->click();
  w.PnlCerca->BtnElimina->click();
  EXPECT_TRUE(w.PnlCerca->LblNessunRisultato->isHidden());

  // Another database opened: the last one's results and words are gone (a
  // result would name a row of the new database).
  w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("muro"));
  w.PnlCerca->BtnCerca->click();
  ASSERT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 1);
  Carica(w, Scrivi("otra.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|X1|u|Otra partida|3|\r\n"));
  ASSERT_TRUE(w.DatiCaricati);
  EXPECT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 0);
  EXPECT_TRUE(w.PnlCerca->EdtDescrCerca->text().isEmpty());
  EXPECT_EQ(w.PnlCerca->RigaVoce(0), -1);
}

namespace {

QColor Sfondo(QAbstractItemModel* m, int r, int c) { return m->data(m->index(r, c), Qt::BackgroundRole).value<QBrush>().color(); }
QColor Testo(QAbstractItemModel* m, int r, int c) { return m->data(m->index(r, c), Qt::ForegroundRole).value<QBrush>().color(); }

QTreeWidgetItem* Nodo(QTreeWidget* t, const QString& inizio, QTreeWidgetItem* padre = nullptr) {
  const int n = padre ? padre->childCount() : t->topLevelItemCount();
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* it = padre ? padre->child(i) : t->topLevelItem(i);
    if (it->text(0).startsWith(inizio)) return it;
  }
  return nullptr;
}

}  // namespace

TEST_F(BrowserBC3, ViewsColourTheirRowsAndShowTheFocusedItem) {
  TWinES_BC3 w(nullptr);
  ApriFrammenti(w);
  ASSERT_TRUE(w.DatiCaricati);
  w.VsBtnChiudiFiltroClick();
  auto* m = w.GrdEP->model();
  const int s = RigaDi(w, "S"), a = RigaDi(w, "A"), par = RigaDi(w, "ABCDEF$");
  ASSERT_GE(s, 0);
  ASSERT_GE(a, 0);
  ASSERT_GE(par, 0);
  const QColor finestra = QApplication::palette().color(QPalette::Base);

  // The code cell tells the kind of item, darker on the focused row.
  w.GrdEP->setCurrentIndex(m->index(s, 0));
  EXPECT_EQ(Sfondo(m, s, 0), QColor(0xC4C4C4));
  EXPECT_EQ(Testo(m, s, 0), QColor(Qt::black));
  EXPECT_EQ(Sfondo(m, a, 0), QColor(0x999999));
  EXPECT_EQ(Testo(m, a, 0), QColor(Qt::white));
  EXPECT_EQ(Sfondo(m, par, 0), QColor(0xCC0000));
  EXPECT_EQ(Testo(m, par, 0), finestra);
  EXPECT_FALSE(m->data(m->index(s, 1), Qt::BackgroundRole).isValid());  // the rest of the row shows the selection
  EXPECT_EQ(w.GrdEP->palette().color(QPalette::Highlight), QColor(0x628ED2));
  EXPECT_EQ(w.GrdEP->palette().color(QPalette::HighlightedText), finestra);
  // A plain item: its own text in the panel, no analysis rows.
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("S"));
  EXPECT_EQ(w.MmTexto->toPlainText(), QS("Texto largo de S, m\xE1s de una l\xEDnea"));
  EXPECT_EQ(w.EdtUM->text(), QStringLiteral("u"));
  EXPECT_EQ(w.GrdRighi->rowCount(), 0);
  EXPECT_EQ(w.LblRighiAnalisi->text(), QStringLiteral("NON SONO PRESENTI RIGHI DI ANALISI"));

  // A decomposed item: focus moves, the colours follow, its analysis shows.
  w.GrdEP->setCurrentIndex(m->index(a, 0));
  EXPECT_EQ(Sfondo(m, s, 0), QColor(0xE0E0E0));
  EXPECT_EQ(Sfondo(m, a, 0), QColor(0x5D5D5D));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("A"));
  EXPECT_EQ(w.LblRighiAnalisi->text(), QStringLiteral("RIGHI DI ANALISI"));
  ASSERT_EQ(w.GrdRighi->rowCount(), 3);
  struct {
    const char* codice;
    QRgb sfondo, testo;
  } const casi[] = {{"B", 0xE0E0E0, 0x000000}, {"AUX", 0x808080, 0xFFFFFF}, {"%", 0xE0E0E0, 0x000000}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(casi[r].codice);
    QTableWidgetItem* c = w.GrdRighi->item(r, 0);
    EXPECT_TRUE(c->text().startsWith(QLatin1String(casi[r].codice))) << c->text().toStdString();
    EXPECT_EQ(c->background().color(), QColor(casi[r].sfondo));
    EXPECT_EQ(c->foreground().color(), QColor(casi[r].testo));
  }

  // A family: options of A to choose first, then the complete combinations in red.
  w.GrdEP->setCurrentIndex(m->index(par, 0));
  EXPECT_EQ(Sfondo(m, par, 0), QColor(0x910000));
  QTreeWidgetItem* fino = Nodo(w.TV_Parametri, QStringLiteral("a"));
  ASSERT_NE(fino, nullptr);
  EXPECT_NE(fino->foreground(0).color(), QColor(0xCC0000));
  w.TV_ParametriClick(fino);
  EXPECT_TRUE(w.EdtCodTariffa->text().isEmpty());
  EXPECT_TRUE(w.MmResumen->toPlainText().isEmpty());
  EXPECT_EQ(w.GrdRighi->rowCount(), 0);
  EXPECT_EQ(w.LblRighiAnalisi->text(), QStringLiteral("NON SONO PRESENTI RIGHI DI ANALISI"));
  QTreeWidgetItem* hueco = Nodo(w.TV_Parametri, QStringLiteral("b"), fino);
  ASSERT_NE(hueco, nullptr);
  EXPECT_EQ(hueco->foreground(0).color(), QColor(0xCC0000));
  w.TV_ParametriClick(hueco);
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFab"));
  EXPECT_EQ(w.MmResumen->toPlainText(), QStringLiteral("Muro fino de ladrillo"));
  EXPECT_EQ(w.LblRighiAnalisi->text(), QStringLiteral("RIGHI DI ANALISI"));
  EXPECT_EQ(w.GrdRighi->currentRow(), 0);
  const QPalette p = w.TV_Parametri->palette();
  EXPECT_EQ(p.color(QPalette::Base), QColor(0xF3F3F3));
  EXPECT_EQ(p.color(QPalette::Text), QColor(0x2C589A));
  EXPECT_EQ(p.color(QPalette::Highlight), QColor(0x2C589A));
  EXPECT_EQ(p.color(QPalette::HighlightedText), QColor(0xF3F3F3));

  // The selected chapter stands out only while it filters the grid.
  EXPECT_EQ(w.DBTL_CAPITOLI->palette().color(QPalette::Base), QColor(0xF3F3F3));
  EXPECT_EQ(w.DBTL_CAPITOLI->palette().color(QPalette::Highlight), QColor(0xF3F3F3));
  w.MenuFiltro->trigger();
  EXPECT_TRUE(w.MenuFiltro->isChecked());
  EXPECT_EQ(w.DBTL_CAPITOLI->palette().color(QPalette::Highlight), QColor(0x628ED2));
  EXPECT_EQ(w.DBTL_CAPITOLI->palette().color(QPalette::HighlightedText), finestra);
}

// An item whose "~D" has no row is priced by its own "~C" price: the grid
// and the panel show it as a simple element, colour and decimals (DES 3
// here, DUO 1), as they show one without a "~D".
TEST_F(BrowserBC3, AnEmptyDecompositionShowsAsASimpleElement) {
  const std::string f = Scrivi("scomposizione_vuota.bc3",
                               "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                               "~K|\\2\\2\\2\\2\\2\\2\\2\\2\\EUR\\||3\\2\\\\1\\2\\\\1\\3\\3\\2\\2\\2\\2\\2\\EUR\\|\r\n"
                               "~C|A|u|Partida|2.47|\r\n~D|A|B\\1\\2\\|\r\n"
                               "~C|B|kg|Simple|1.2346|\r\n"
                               "~C|V|kg|Sin filas|1.2346|\r\n~D|V||\r\n");
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  auto* m = w.GrdEP->model();
  const struct {
    const char* codice;
    QRgb sfondo, focalizzata;
    const char* prezzo;
  } casi[] = {
      {"B", 0xE0E0E0, 0xC4C4C4, "1.235"},
      {"V", 0xE0E0E0, 0xC4C4C4, "1.235"},
      {"A", 0x999999, 0x5D5D5D, "2.5"},  // 2 x 1.235 at one decimal
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    const int r = RigaDi(w, c.codice);
    ASSERT_GE(r, 0);
    w.GrdEP->setCurrentIndex(m->index(r == 0 ? 1 : 0, 0));
    EXPECT_EQ(Sfondo(m, r, 0), QColor(c.sfondo));
    w.GrdEP->setCurrentIndex(m->index(r, 0));
    EXPECT_EQ(Sfondo(m, r, 0), QColor(c.focalizzata));
    EXPECT_EQ(m->data(m->index(r, 3)).toString().toStdString(), c.prezzo);
    EXPECT_EQ(w.EdtPrezzo->text().toStdString(), c.prezzo);
  }
}

TEST_F(BrowserBC3, SplittersLeaveRoomToTheViewsBeside) {
  TWinES_BC3 w(nullptr);
  ApriFrammenti(w);
  ASSERT_TRUE(w.DatiCaricati);
  // The user drags each splitter's handle far towards the view beside.
  auto trascina = [](QSplitter* s, QPoint verso) {
    QWidget* h = s->handle(1);
    const QPoint da = h->rect().center();
    QMouseEvent premi(QEvent::MouseButtonPress, da, h->mapToGlobal(da), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &premi);
    QMouseEvent muovi(QEvent::MouseMove, da + verso, h->mapToGlobal(da + verso), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(h, &muovi);
    QMouseEvent lascia(QEvent::MouseButtonRelease, da + verso, h->mapToGlobal(da + verso), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(h, &lascia);
  };
  auto quota = [](QSplitter* s, int pannello) {
    const QList<int> m = s->sizes();
    int totale = 0;
    for (int x : m) totale += x;
    return double(m[pannello]) / totale;
  };
  trascina(w.Spl_Capitoli, QPoint(w.Spl_Capitoli->width(), 0));
  EXPECT_LE(quota(w.Spl_Capitoli, 0), 0.501);
  EXPECT_GE(quota(w.Spl_Capitoli, 0), 0.49);
  trascina(w.Spl_Parametri, QPoint(w.Spl_Parametri->width(), 0));
  EXPECT_LE(quota(w.Spl_Parametri, 0), 0.501);
  trascina(w.Spl_Risultati, QPoint(0, -w.Spl_Risultati->height()));
  EXPECT_LE(quota(w.Spl_Risultati, 1), 0.701);
  EXPECT_GE(quota(w.Spl_Risultati, 1), 0.65);
  // A move within the limit stays where the user put it.
  trascina(w.Spl_Capitoli, QPoint(-w.Spl_Capitoli->width() / 5, 0));
  EXPECT_LT(quota(w.Spl_Capitoli, 0), 0.45);
}

TEST_F(BrowserBC3, ADragLeavesTheItemAndCombinationItBegan) {
  TWinES_BC3 w(nullptr);
  ApriFrammenti(w);
  ASSERT_TRUE(w.DatiCaricati);
  w.VsBtnChiudiFiltroClick();
  const int par = RigaDi(w, "ABCDEF$"), s = RigaDi(w, "S");
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(par, 0));
  QTreeWidgetItem* fino = Nodo(w.TV_Parametri, QStringLiteral("a"));
  ASSERT_NE(fino, nullptr);
  w.TV_ParametriClick(fino);
  QTreeWidgetItem* hueco = Nodo(w.TV_Parametri, QStringLiteral("b"), fino);
  ASSERT_NE(hueco, nullptr);
  w.TV_Parametri->setCurrentItem(hueco);
  ASSERT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFab"));
  // While the drag lasts the focus wanders to another item.
  QByteArray dato;
  TWinES_BC3::ImpostaAvvioDrag([&](QDrag& d) {
    dato = d.mimeData()->data(QStringLiteral("XMLQxe_EP"));
    w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(s, 0));
  });
  const QRect r = w.TV_Parametri->visualItemRect(hueco);
  const QString testoNodo = hueco->text(0);  // the tree is rebuilt when the focus wanders
  TrascinaDa(w.TV_Parametri->viewport(), r.center());
  TWinES_BC3::ImpostaAvvioDrag({});
  EXPECT_TRUE(dato.contains("ABCDEFab"));
  EXPECT_EQ(w.GrdEP->currentIndex().row(), par);
  ASSERT_NE(w.TV_Parametri->currentItem(), nullptr);
  EXPECT_EQ(w.TV_Parametri->currentItem()->text(0), testoNodo);
  EXPECT_EQ(w.TV_Parametri->currentItem()->parent()->text(0).left(1), QStringLiteral("a"));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("ABCDEFab"));
  EXPECT_FALSE(w.DopoTrascinamento);
  // The next item the user picks shows as usual.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(s, 0));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("S"));
  EXPECT_EQ(w.TV_Parametri->topLevelItemCount(), 0);
}

TEST_F(BrowserBC3, ChapterMenuAndSearchResultColours) {
  TWinES_BC3 w(nullptr);
  ApriFrammenti(w);
  ASSERT_TRUE(w.DatiCaricati);
  QTreeWidgetItem* radice = w.DBTL_CAPITOLI->topLevelItem(0);
  QTreeWidgetItem* profondo = radice->child(0)->child(0)->child(0);
  ASSERT_NE(profondo, nullptr);
  w.DBTL_CAPITOLI->setCurrentItem(radice->child(1));
  w.RestringeTutto1->trigger();
  EXPECT_FALSE(radice->isExpanded());
  EXPECT_FALSE(radice->child(0)->child(0)->isExpanded());
  EXPECT_EQ(w.RestringeTutto1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
  w.EspandeTutto->trigger();
  for (QTreeWidgetItem* n = profondo->parent(); n; n = n->parent()) EXPECT_TRUE(n->isExpanded());
  EXPECT_EQ(w.DBTL_CAPITOLI->currentItem(), radice->child(1));
  EXPECT_EQ(w.EspandeTutto->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));

  // Search results colour their codes as the price grid does.
  w.VsBtnChiudiFiltroClick();
  w.PnlCerca->EdtTariffaCerca->setText(QStringLiteral("a"));
  w.PnlCerca->CmbRicercaTar->setCurrentIndex(1);
  w.PnlCerca->BtnCerca->click();
  ASSERT_EQ(w.PnlCerca->GrdRicerca->rowCount(), 3);
  auto sfondo = [&](int r) { return w.PnlCerca->GrdRicerca->item(r, 0)->background().color(); };
  int a = -1, par = -1;
  for (int r = 0; r < 3; ++r) {
    if (w.PnlCerca->GrdRicerca->item(r, 0)->text() == QStringLiteral("A")) a = r;
    if (w.PnlCerca->GrdRicerca->item(r, 0)->text() == QStringLiteral("ABCDEF$")) par = r;
  }
  ASSERT_EQ(a, 0);
  ASSERT_GE(par, 0);
  EXPECT_EQ(sfondo(a), QColor(0x5D5D5D));  // focused
  EXPECT_EQ(sfondo(par), QColor(0xCC0000));
  w.PnlCerca->GrdRicerca->setCurrentCell(par, 0);
  EXPECT_EQ(sfondo(a), QColor(0x999999));
  EXPECT_EQ(sfondo(par), QColor(0x910000));
  EXPECT_EQ(w.PnlCerca->GrdRicerca->palette().color(QPalette::Highlight), QColor(0x628ED2));
}

namespace {

// Every text a user reads on a window: captions, titles, headers, menu
// entries, list and combo entries, placeholders and the guidance text.
QStringList TestiVisibili(QWidget* w) {
  QStringList t{w->windowTitle()};
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(c)) t << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) t << b->text() << b->toolTip();
    if (auto* g = qobject_cast<QGroupBox*>(c)) t << g->title();
    if (auto* e = qobject_cast<QLineEdit*>(c)) t << e->placeholderText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(c)) t << p->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(c))
      for (int i = 0; i < cb->count(); ++i) t << cb->itemText(i);
    if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model())
      for (int i = 0; i < v->model()->columnCount(); ++i) t << v->model()->headerData(i, Qt::Horizontal).toString();
  }
  for (QAction* a : w->findChildren<QAction*>()) t << a->text();
  return t;
}

}  // namespace

// The Spanish edition's language file gives the browser and its dialogs
// their texts: no Italian word is left to read.
TEST_F(BrowserBC3, TheSpanishEditionSpeaksSpanish) {
  KVL10n().CaricaTraduzioni(std::string(TARIVOX_RESOURCES) + "/ES/Tarivox.ES.LSYS");
  {
    TWinES_BC3 w(nullptr);
    ApriFrammenti(w);
    ASSERT_TRUE(w.DatiCaricati);
    w.PnlCerca->show();
    // A search that finds nothing says so in Spanish.
    w.PnlCerca->EdtDescrCerca->setText(QStringLiteral("nohay"));
    w.PnlCerca->BtnCerca->click();
    EXPECT_FALSE(w.PnlCerca->LblNessunRisultato->isHidden());
    EXPECT_EQ(w.PnlCerca->LblNessunRisultato->text(), QStringLiteral("No se ha encontrado ninguna partida."));
    const QString guida = w.MmInformazione->toPlainText();
    EXPECT_TRUE(guida.startsWith(QS("   Qu\xE9 hacer:"))) << guida.toStdString();
    EXPECT_TRUE(guida.contains(QStringLiteral("\n3. En las partidas param"))) << guida.toStdString();
    EXPECT_EQ(w.MenuFiltro->text(), QStringLiteral("Activar filtro"));
    EXPECT_EQ(w.GrdRighi->horizontalHeaderItem(3)->text(), QStringLiteral("Cantidad"));
    EXPECT_EQ(w.DlgSceltaPrezzi->windowTitle(), QS("\xC1mbitos de precio"));
    EXPECT_EQ(w.DlgSceltaPrezzi->BtnAggiungi->text(), QS("A\xF1\x61\x64ir >>"));
    // An item with and without analysis rows.
    w.VsBtnChiudiFiltroClick();
    w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "A"), 0));
    EXPECT_EQ(w.LblRighiAnalisi->text(), QS("L\xCDNEAS DE DESCOMPOSICI\xD3N"));
    static const char* const kItaliano[] = {
        "Che fare", "Aggiungi", "Rimuovi", "Annulla", "Avanti", "Ambiti", "Cerca", "Nascondi", "Elimina", "Resetta",
        "Prezzo", "Chiudi", "Parametri", "Capitoli", "Tariffa", "Sintetica", "Estesa", "Descrizione", "Quantit",
        "Importo", "RIGHI", "Filtro", "Espande", "Restringe", "Uguale", "Inizia", "Risultato", "Rappresentazione",
        "Lettura", "Programma", "Disattiva", "Impostazione", "Voce", "U.M.", "parole", "Nessuna"};
    for (QWidget* finestra : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.DlgSceltaPrezzi),
                              static_cast<QWidget*>(w.DlgBC3VoceEP)})
      for (const QString& t : TestiVisibili(finestra))
        for (const char* parola : kItaliano)
          EXPECT_FALSE(t.contains(QLatin1String(parola))) << finestra->objectName().toStdString() << ": "
                                                          << t.toStdString();
    // The dialog's message in Spanish too.
    messaggi.clear();
    w.DlgSceltaPrezzi->LsbAmbitiSelected->clear();
    w.DlgSceltaPrezzi->BtnAvantiClick();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].testo, "A\xF1\x61\x64\x61 al menos un \xE1mbito.");
    EXPECT_EQ(messaggi[0].titolo, "INFORMACI\xD3N");
  }
  LiberaKVL10n();
}

// At the window's smallest size, with the search panel open, the item panel
// can still be read; the analysis rows follow the width of their column.
TEST_F(BrowserBC3, TheItemPanelStaysReadableAtTheSmallestSize) {
  std::string lunga;
  for (int i = 0; i < 4; ++i) lunga += "Ladrillo cer\xE1mico hueco doble, recibido con mortero de cemento M-5. ";
  const std::string f = Scrivi("larga.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|A|m2|Partida|0|\r\n"
                                            "~D|A|B\\1\\2\\C\\1\\1\\D\\1\\1\\|\r\n~C|B|u|" + lunga + "|10|\r\n"
                                            "~C|C|u|Corto|1|\r\n~C|D|u|Otro|1|\r\n");
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "A"), 0));
  w.BtnMostraCerca->click();
  w.resize(w.minimumSize());
  QApplication::processEvents();
  ASSERT_EQ(w.size(), QSize(800, 600));
  ASSERT_TRUE(w.PnlCerca->isVisible());
  ASSERT_EQ(w.GrdRighi->rowCount(), 3);
  for (QWidget* c : {static_cast<QWidget*>(w.EdtCodTariffa), static_cast<QWidget*>(w.MmResumen),
                     static_cast<QWidget*>(w.MmTexto)})
    EXPECT_GE(c->width(), 200) << c->metaObject()->className();
  EXPECT_GE(w.GrdRighi->columnWidth(1), 100);
  EXPECT_GE(w.GrdRighi->viewport()->height(), 3 * w.GrdRighi->rowHeight(2));
  EXPECT_GE(w.TV_Parametri->width(), 100);
  // The long description wraps within its narrow column; a wider window
  // gives it fewer lines.
  const int stretta = w.GrdRighi->rowHeight(0);
  EXPECT_GT(stretta, w.GrdRighi->rowHeight(1));
  w.resize(1600, 1000);
  QApplication::processEvents();
  EXPECT_LT(w.GrdRighi->rowHeight(0), stretta);
  EXPECT_GE(w.GrdRighi->rowHeight(0), w.GrdRighi->rowHeight(1));
}


TEST_F(BrowserBC3, EachScopeOfADecomposedItemShowsThePriceOfItsRows) {
  // The item states one price; each scope's is its rows' in that scope:
  // 5 + 2 x 11 = 27, 10 + 2 x 18.5 = 47, 15 + 2 x 26 = 67.
  const std::string f = Scrivi("ambiti_scomposta.bc3",
                               "~V|Prueba|FIEBDC-3/2020|test|Ambitos\\Uno\\Dos\\Tres\\|ANSI|\r\n"
                               "~C|A|u|Partida|27|\r\n~D|A|B\\1\\1\\AUX\\1\\2\\|\r\n~C|B|u|B|5\\10\\15|\r\n"
                               "~C|AUX|u|Auxiliar|0\\0\\0|\r\n~D|AUX|C\\1\\1\\|\r\n~C|C|u|C|11\\18.5\\26|\r\n"
                               "~C|MAL|u|Rota|0|\r\n~D|MAL|NADA\\1\\1\\|\r\n");
  std::vector<std::pair<QStringList, QByteArray>> drag;
  TWinES_BC3::ImpostaAvvioDrag([&](QDrag& d) { drag.push_back({d.mimeData()->formats(), d.mimeData()->data(d.mimeData()->formats().value(0))}); });
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, f, {0, 1, 2});
  ASSERT_TRUE(w.DatiCaricati);
  auto* m = w.GrdEP->model();
  auto prezzi = [&](int r) {
    QStringList p;
    for (int k = 3; k < 6; ++k) p << m->data(m->index(r, k)).toString();
    return p.join('/').toStdString();
  };
  const int a = RigaDi(w, "A");
  ASSERT_GE(a, 0);
  EXPECT_EQ(prezzi(a), "27.00/47.00/67.00");
  EXPECT_EQ(prezzi(RigaDi(w, "AUX")), "11.00/18.50/26.00");
  EXPECT_EQ(prezzi(RigaDi(w, "B")), "5.00/10.00/15.00");
  // An item whose rows cannot be priced shows no price, and says why.
  const int mal = RigaDi(w, "MAL");
  EXPECT_EQ(prezzi(mal), "//");
  EXPECT_EQ(m->data(m->index(mal, 4), Qt::ToolTipRole).toString().toStdString(),
            TestoMessaggio(msg::es::ComponenteMancanteIn, {"NADA", "MAL"}));
  // The item panel and the fragment of a drag give the same numbers.
  w.GrdEP->setCurrentIndex(m->index(a, 0));
  w.MostraVoce(a);
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("27.00"));
  w.GrdEP->scrollTo(m->index(a, 0));
  TrascinaDa(w.GrdEP->viewport(), w.GrdEP->visualRect(m->index(a, 0)).center());
  ASSERT_EQ(drag.size(), 1u);
  const std::string fr = drag[0].second.toStdString();
  const size_t e = fr.find("<IsEvidenziato>-1</IsEvidenziato>");
  ASSERT_NE(e, std::string::npos);
  for (const char* atteso : {"<Prezzo1>27.00</Prezzo1>", "<Prezzo2>47.00</Prezzo2>", "<Prezzo3>67.00</Prezzo3>"})
    EXPECT_NE(fr.find(atteso, e), std::string::npos) << atteso << "\n" << fr;
  TWinES_BC3::ImpostaAvvioDrag({});
}

TEST_F(BrowserBC3, TextsAndSummariesOverSeveralLinesKeepTheirLineBreaks) {
  const std::string f = Scrivi("righe.bc3",
                               "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                               "~C|A|u|Mortero de cemento\r\nM-5 amasado a mano|12.5|\r\n"
                               "~T|A|Fraguado inicial < 3 horas\r\nCondiciones de suministro|\r\n");
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  w.MostraVoce(0);
  EXPECT_EQ(w.MmResumen->toPlainText(), QStringLiteral("Mortero de cemento\nM-5 amasado a mano"));
  EXPECT_EQ(w.MmTexto->toPlainText(), QStringLiteral("Fraguado inicial < 3 horas\nCondiciones de suministro"));
}

// A database of chapters alone shows no item: the item dialog shows the
// whole file, read again once loaded. A file gone by then is named there
// with the reason, not left as an empty dialog.
TEST_F(BrowserBC3, TheItemDialogSaysWhyTheFileCannotBeShown) {
  const std::string testo = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n~C|R##||Obra|\r\n~C|C1#||Cap\xEDtulo|\r\n"
                            "~D|R##|C1#\\1\\1\\|\r\n";
  for (const bool sparisce : {false, true}) {
    SCOPED_TRACE(sparisce);
    const std::string f = Scrivi(sparisce ? "sparito.bc3" : "capitoli.bc3", testo);
    TWinES_BC3 w(nullptr);
    w.show();
    // The load is over when the bar reaches its share: the window reads the
    // file again only after that.
    QObject::connect(w.PrgB, &QProgressBar::valueChanged, [&](int v) {
      if (sparisce && v >= CaricamentoBC3::kQuotaCaricamento) std::filesystem::remove(f);
    });
    Carica(w, f);
    ASSERT_TRUE(w.DatiCaricati);
    EXPECT_EQ(w.GrdEP->model()->rowCount(), 0);
    const std::string dialogo = CP(w.DlgBC3VoceEP->MmBC3VoceEP->toPlainText());
    if (!sparisce) {
      EXPECT_EQ(QS(dialogo), QS(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      continue;
    }
    ASSERT_FALSE(std::filesystem::exists(f));
    std::string atteso;
    try {
      LeggiFile(f);
    } catch (const TarivoxError& e) {
      atteso = e.Messaggio();
    }
    ASSERT_FALSE(atteso.empty());
    EXPECT_EQ(dialogo, atteso);
    EXPECT_NE(dialogo.find("sparito.bc3"), std::string::npos) << dialogo;
  }
}


// A family whose exclusion hides its parameters behind a variable is
// searched one combination at a time: Esc during that search stops it (the
// window stays), and the next search runs to its end.
TEST_F(BrowserBC3, EscStopsASearchForAnAdmittedCombination) {
  std::string parametri;
  for (char X : std::string("ABCDFG")) {
    parametri += std::string("\\Param") + X + "\\";
    for (char o = 'a'; o <= 'z'; ++o) parametri += std::string("op") + o + "\\";
    parametri += "\r\n";
  }
  std::string f = Scrivi("seis.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                                     "~C|0001|u|Primero|1|\r\n"
                                     "~C|ABCDEF$|u|Familia|\r\n~P|ABCDEF$|" +
                                         parametri +
                                         "%S=%A+%B+%C+%D+%F+%G\r\n%E=((%S)<>156)\r\nMAT01:1\r\n|\r\n"
                                         "~C|MAT01|u|Material|2|\r\n");
  TWinES_BC3 w(nullptr);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "0001"), 0));
  QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "ABCDEF$"), 0));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.TV_Parametri->topLevelItemCount(), 0);
  EXPECT_FALSE(w.LblErroreAnalisi->isVisibleTo(&w));
  EXPECT_TRUE(w.GrdEP->isEnabled());
  // Shown again, the family's search runs to its limit and says so.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "0001"), 0));
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "ABCDEF$"), 0));
  EXPECT_EQ(w.TV_Parametri->topLevelItemCount(), 0);
  EXPECT_TRUE(w.LblErroreAnalisi->isVisibleTo(&w));
  EXPECT_TRUE(w.LblErroreAnalisi->text().contains(QStringLiteral("ABCDEF$"))) << w.LblErroreAnalisi->text().toStdString();
}

// A condition of exclusion that cannot be computed, met when the family is
// shown (its first level is tested) or when a node's options are added, is
// shown where the analysis shows its errors: no price, no message box, and
// the window goes on (the tree stays, another item shows). A drag of the
// family says it as a message of the browser's own.
TEST_F(BrowserBC3, AConditionThatCannotBeComputedIsShownAndTheWindowGoesOn) {
  std::string f = Scrivi("incalcolabile.bc3",
                         "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                         "~C|0001|u|Primero|1|\r\n"
                         "~C|EXCL01$|u|Al mostrarla|\r\n~P|EXCL01$|\\CLASE\\uno\\dos\\tres\\\r\n"
                         "%E=1/(%A-1)>0.7\r\nMO001:%A\r\n|\r\n"
                         "~C|EXCL02$|u|Al elegir|\r\n~P|EXCL02$|\\CLASE\\uno\\dos\\\r\n\\TIPO\\x\\y\\z\\\r\n"
                         "%T(4)=0,0,0,0\r\n%E=%T(%A+%B)=1\r\nMO001:%A\r\n|\r\n"
                         "~C|MO001|h|Oficial|20|\r\n");
  TWinES_BC3 w(nullptr);
  w.resize(1000, 800);
  w.show();
  Carica(w, f);
  ASSERT_TRUE(w.DatiCaricati);
  messaggi.clear();
  // Shown: the first level's test of "uno" divides by zero.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "EXCL01$"), 0));
  EXPECT_EQ(w.TV_Parametri->topLevelItemCount(), 0);
  EXPECT_TRUE(w.LblErroreAnalisi->isVisibleTo(&w));
  EXPECT_TRUE(w.LblErroreAnalisi->text().contains(QStringLiteral("%E=1/(%A-1)>0.7"))) << w.LblErroreAnalisi->text().toStdString();
  EXPECT_TRUE(w.EdtPrezzo->text().isEmpty());
  // Chosen: under "dos", B = z names the fifth element of a vector of four.
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "EXCL02$"), 0));
  ASSERT_EQ(w.TV_Parametri->topLevelItemCount(), 2);
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("20.00"));
  EXPECT_FALSE(w.LblErroreAnalisi->isVisibleTo(&w));
  w.TV_ParametriClick(w.TV_Parametri->topLevelItem(1));
  EXPECT_TRUE(w.LblErroreAnalisi->isVisibleTo(&w));
  EXPECT_TRUE(w.LblErroreAnalisi->text().contains(QStringLiteral("%E=%T(%A+%B)=1"))) << w.LblErroreAnalisi->text().toStdString();
  EXPECT_TRUE(w.EdtPrezzo->text().isEmpty());
  EXPECT_EQ(w.TV_Parametri->topLevelItemCount(), 2);
  EXPECT_EQ(w.TV_Parametri->topLevelItem(1)->childCount(), 0);
  EXPECT_TRUE(messaggi.empty()) << messaggi[0].testo;
  // A drag of the family says why.
  w.Trascina(w.GrdEP->viewport());
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].testo.find("%E=%T(%A+%B)=1"), std::string::npos) << messaggi[0].testo;
  EXPECT_EQ(messaggi[0].testo.find("imprevisto"), std::string::npos) << messaggi[0].testo;
  // The window goes on: another item, then the family shown afresh.
  EXPECT_TRUE(w.GrdEP->isEnabled());
  EXPECT_TRUE(w.TV_Parametri->isEnabled());
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "0001"), 0));
  EXPECT_EQ(w.EdtCodTariffa->text(), QStringLiteral("0001"));
  EXPECT_FALSE(w.LblErroreAnalisi->isVisibleTo(&w));
  w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, "EXCL02$"), 0));
  EXPECT_EQ(w.EdtPrezzo->text(), QStringLiteral("20.00"));
  EXPECT_FALSE(w.LblErroreAnalisi->isVisibleTo(&w));
}

// A drag that cannot hand a fragment over says why in the edition's words,
// as a message of the browser's own: no "unexpected error" line before it.
TEST_F(BrowserBC3, ADragThatFailsSaysWhyInSpanish) {
  KVL10n().CaricaTraduzioni(std::string(TARIVOX_RESOURCES) + "/ES/Tarivox.ES.LSYS");
  {
    std::string opzioni = "\\Diametro\\";
    for (int i = 1; i <= 27; ++i) opzioni += "D" + std::to_string(i) + "\\";
    const std::string f = Scrivi("fallisce.bc3", "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n"
                                                 "~C|0001|u|Primero|1|\r\n"
                                                 "~C|ABCDEF$|m|Tubo|\r\n~P|ABCDEF$|" + opzioni +
                                                     "\r\nMAT01:1\r\n|\r\n~C|MAT01|m|Tubo|3|\r\n"
                                                     "~C|FAMVEC$|u|Vector|\r\n~P|FAMVEC$|\\Tipo\\uno\\dos\\\r\n"
                                                     "%T(2)=1,2\r\nMAT01:%T(3)\r\n|\r\n");
    TWinES_BC3 w(nullptr);
    w.resize(1000, 800);
    w.show();
    Carica(w, f);
    ASSERT_TRUE(w.DatiCaricati);
    const struct {
      const char* codice;
      const char* messaggio;
    } casi[] = {
        {"ABCDEF$",
         "El par\xE1metro A (\"Diametro\") tiene 27 opciones: una familia puede tener como m\xE1ximo 26, una por letra "
         "de \"a\" a \"z\"."},
        {"FAMVEC$",
         "L\xEDnea \"MAT01:%T(3)\": El \xEDndice (3) del vector \"%T\" va m\xE1s all\xE1 de sus 2 elementos: la "
         "partida param\xE9trica no se puede resolver."},
    };
    for (const auto& c : casi) {
      SCOPED_TRACE(c.codice);
      w.GrdEP->setCurrentIndex(w.GrdEP->model()->index(RigaDi(w, c.codice), 0));
      messaggi.clear();
      w.Trascina(w.GrdEP->viewport());
      ASSERT_EQ(messaggi.size(), 1u);
      EXPECT_EQ(messaggi[0].testo, c.messaggio);
    }
  }
  LiberaKVL10n();
}
