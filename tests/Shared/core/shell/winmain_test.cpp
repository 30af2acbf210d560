/*
 * Tests the main window TWinMain: its tree of procedures, the help pane, the bottom bar and the
 * buttons, checked for each edition code against that edition's procedure table. Each test builds
 * a program folder with CartellaProgramma and sets the edition before it constructs the window.
 * Ganci swaps the window's form factory, URL opener and process launcher for recorders that last
 * as long as the test, so a run leaves entries in its vectors instead of real dialogs, pages or
 * processes. SinkRegistrato collects the messages the window would show. The single-instance tests
 * call ControllaIstanza on another thread while the test thread pumps events, so the window can
 * answer.
 */
#include <gtest/gtest.h>
#include <QStyleOptionViewItem>
#include <set>
#include <map>
#include <QScrollBar>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <future>
#include <thread>

#include "Platform/qt/desktop.h"
#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/shell/DlgCerca.h"
#include "Shared/core/shell/WMain.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"
#include "Shared/core/shell/webpages.h"
#include "qtapp.h"

namespace tarivox {
namespace {

using test::CartellaProgramma;
using test::SinkRegistrato;

// Every node of the tree in tree order.
std::vector<QTreeWidgetItem*> Nodi(const TWinMain& w) {
  std::vector<QTreeWidgetItem*> r;
  // Walks from the first top-level item through NodoSuccessivo until it returns null, so index i
  // is row i of TabellaProcedure, as EachEditionBuildsItsTree asserts; every index passed to
  // Seleziona relies on this order.
  for (QTreeWidgetItem* n = w.TreeViewProcedure->topLevelItem(0); n; n = NodoSuccessivo(n)) r.push_back(n);
  return r;
}

std::string Pannello(const TWinMain& w) { return CP(w.RchEdtHelpShow->toPlainText()); }

// Hooks of a test: the forms asked for, the pages opened, the processes
// started; they are removed again at the end.
struct Ganci {
  std::vector<std::pair<std::string, std::string>> form;
  std::vector<QPointer<QDialog>> dialoghi;
  // When false, the factory still records the request but returns nullptr, which the window
  // reports as a form that is not available yet.
  bool creaForm = true;
  std::vector<QString> pagine;
  std::vector<QStringList> processi;
  // The value the launcher returns; false simulates a new instance that fails to start.
  bool avvioRiesce = true;

  Ganci() {
    // Records the form name and the caption in the order they are requested, before creaForm is
    // checked, so a refused form is recorded too.
    TWinMain::ImpostaCreaForm([this](const std::string& f, const std::string& c, QWidget* owner) -> QDialog* {
      form.emplace_back(f, c);
      if (!creaForm) return nullptr;
      auto* d = new QDialog(owner);
      d->setWindowTitle(QS(c));
      QTimer::singleShot(0, d, &QDialog::accept);  // the wizard ends at once
      // Held as QPointer so the test can see it turn null once the window frees the dialog.
      dialoghi.emplace_back(d);
      return d;
    });
    ImpostaApritoreUrl([this](const QUrl& u) {
      pagine.push_back(u.toString());
      // Returning true tells the window that the page opened, so no error message is expected.
      return true;
    });
    TWinMain::ImpostaAvviaProcesso([this](const QString& programma, const QStringList& argomenti) {
      processi.push_back(QStringList{programma} + argomenti);
      return avvioRiesce;
    });
  }
  // Also clears the BC3 browser hook, which the constructor never sets, so a test that sets it
  // after creating Ganci has it removed when Ganci goes out of scope. Tests declare Ganci before
  // TWinMain, so the window is destroyed before the hooks are cleared.
  ~Ganci() {
    TWinMain::ImpostaCreaForm({});
    TWinMain::ImpostaBrowserBC3({});
    TWinMain::ImpostaAvviaProcesso({});
    ImpostaApritoreUrl({});
  }
};

// With clic false only the current item changes and the click handler does not run.
void Seleziona(TWinMain& w, int indice, bool clic = true) {
  w.TreeViewProcedure->setCurrentItem(Nodi(w).at(indice));
  if (clic) w.TreeViewProcedure_Click();
}

TEST(FinestraPrincipale, EachEditionBuildsItsTree) {
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB}) {
    SCOPED_TRACE(CodiceEdizione(e));
    CartellaProgramma p;
    p.Edizione(CodiceEdizione(e));
    TWinMain w;
    w.show();
    const auto& t = TabellaProcedure(e);
    const auto nodi = Nodi(w);
    ASSERT_EQ(nodi.size(), t.size());
    int gruppi = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(CP(nodi[i]->text(0)), t[i].caption);
      // Level 0 rows are exactly the top-level items; every deeper row has a parent.
      EXPECT_EQ(nodi[i]->parent() == nullptr, t[i].livello == 0);
      EXPECT_EQ(w.NodoGenerale(nodi[i]), t[i].azione == AzioneProcedura::Generale);
      // Counts the level 0 rows, the groups, which must equal the top-level count checked below.
      gruppi += t[i].livello == 0;
    }
    EXPECT_EQ(w.TreeViewProcedure->topLevelItemCount(), gruppi);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarivox  v. ") + QS(VersioneStr()));
    // The general block is shown at once, without its title.
    EXPECT_EQ(w.ChiaveHelpCorrente().rfind(TitoloGenerale(CodiceEdizione(e)), 0), 0u);
    // The pane must hold real text, more than 100 characters, and not just be non-empty.
    EXPECT_GT(Pannello(w).size(), 100u);
    EXPECT_EQ(Pannello(w).find(TitoloGenerale(CodiceEdizione(e))), std::string::npos);
  }
}

// At the window's default size every caption the tree shows tells its node
// apart from its siblings (the editions of Pavia and Brescia differ only
// at the end), and the whole caption is the node's tip.
TEST(FinestraPrincipale, CaptionsAreToldApartAtTheDefaultSize) {
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB}) {
    CartellaProgramma p;
    p.Edizione(CodiceEdizione(e));
    TWinMain w;
    w.show();
    QApplication::processEvents();
    QTreeWidget* t = w.TreeViewProcedure;
    t->expandAll();
    QApplication::processEvents();
    // With every node expanded, a maximum of 0 means no caption widens the tree past its viewport,
    // so long captions are elided rather than scrolled.
    EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
    std::map<QTreeWidgetItem*, std::set<QString>> mostrati;
    for (QTreeWidgetItem* n = t->topLevelItem(0); n; n = NodoSuccessivo(n)) {
      EXPECT_EQ(n->toolTip(0), n->text(0));
      // What the row shows: the caption elided to the room its cell leaves.
      QStyleOptionViewItem o;
      o.initFrom(t);
      const QRect cella = t->visualItemRect(n);
      // Approximates the room for the text: the cell width minus the icon width and a fixed
      // 12-pixel allowance.
      const int testo = cella.width() - t->iconSize().width() - 12;
      const QString visto = t->fontMetrics().elidedText(n->text(0), t->textElideMode(), testo);
      // Sets are keyed by parent, with nullptr for the groups, so only siblings are compared;
      // insert reports false when a sibling already showed the same elided text.
      EXPECT_TRUE(mostrati[n->parent()].insert(visto).second) << visto.toStdString();
    }
  }
}

TEST(FinestraPrincipale, NodePictures) {
  CartellaProgramma p;
  p.Edizione("IT");
  TWinMain w;
  const auto nodi = Nodi(w);
  // Pairs of a node index in the IT tree and the picture index IndiceImmagine must return for it.
  const std::pair<int, int> casi[] = {{0, 0}, {1, 0}, {2, 1}, {9, 2}, {25, 2}, {14, 3}, {62, 1}};
  for (const auto& [indice, immagine] : casi) EXPECT_EQ(w.IndiceImmagine(nodi[indice]), immagine) << indice;
}

TEST(FinestraPrincipale, AnUnknownLanguageGivesAnEmptyWindow) {
  CartellaProgramma p;
  // "ITA" is not an edition code, so the window gets no tree, a title without the version and an
  // empty pane.
  p.Edizione("ITA");
  TWinMain w;
  w.show();
  EXPECT_EQ(w.TreeViewProcedure->topLevelItemCount(), 0);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarivox"));
  EXPECT_TRUE(w.RchEdtHelpShow->toPlainText().isEmpty());
}

TEST(FinestraPrincipale, SelectingANodeShowsItsBlockAndTheBar) {
  CartellaProgramma p;
  p.Edizione("IT");
  TWinMain w;
  w.show();
  const std::string cuneo = "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO";
  // In the IT tree, row 10 is the Cuneo procedure, whose block begins with its caption.
  Seleziona(w, 10);
  EXPECT_EQ(Pannello(w).rfind(cuneo, 0), 0u);
  EXPECT_NE(Pannello(w).find("separato da tabulazioni"), std::string::npos);
  EXPECT_TRUE(w.PnlBottom->isVisible());
  EXPECT_TRUE(w.VsBtnAvvConv->isEnabled());
  EXPECT_EQ(CP(w.LblBtnEsegui->text()), "Seleziona \"Esegui\" per aprire la procedura di conversione...");
  EXPECT_EQ(CP(w.BtnEsegui->text()), "Esegui");
  // An empty UrlEsegui means the bar runs a form rather than opening a page.
  EXPECT_TRUE(w.UrlEsegui.empty());
  // Two captions of which one begins the other show their own blocks.
  Seleziona(w, 11);
  EXPECT_NE(Pannello(w).find("primo o secondo semestre 2006"), std::string::npos);
  Seleziona(w, 12);
  EXPECT_EQ(Pannello(w).rfind("Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012", 0), 0u);
  EXPECT_NE(Pannello(w).find("2012 in formato testo"), std::string::npos);
  // A group shows the general block and hides the bar.
  Seleziona(w, 7);
  EXPECT_FALSE(w.PnlBottom->isVisible());
  EXPECT_FALSE(w.VsBtnAvvConv->isEnabled());
  EXPECT_NE(Pannello(w).find("Tarivox converte"), std::string::npos);
  // The request node opens a page from the bar.
  Seleziona(w, 62);
  EXPECT_TRUE(w.PnlBottom->isVisible());
  EXPECT_EQ(w.UrlEsegui, UrlRichiestaConversione("IT"));
  EXPECT_EQ(CP(w.LblBtnEsegui->text()), "Seleziona \"Esegui\" per richiedere la conversione del formato...");
}

TEST(FinestraPrincipale, BarOfTheOtherEditions) {
  struct Caso {
    const char* codice;
    int nodo;
    bool barra;
    std::string url;
  };
  CartellaProgramma p;
  // Each case gives an edition, a node index, whether the bar shows and the page the bar opens.
  // One folder serves every case and only its edition changes between windows.
  const Caso casi[] = {{"EN", 2, false, ""},
                       {"FR", 2, true, ""},
                       {"FR", 3, true, UrlRichiestaConversione("FR")},
                       {"ES", 3, true, UrlRichiestaConversione("ES")},
                       {"PTB", 3, true, UrlBancheDati()},
                       {"PTB", 7, true, ""},
                       {"PTB", 8, true, UrlRichiestaConversione("PTB")}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + " " + std::to_string(c.nodo));
    p.Edizione(c.codice);
    TWinMain w;
    w.show();
    Seleziona(w, c.nodo);
    EXPECT_EQ(w.PnlBottom->isVisible(), c.barra);
    EXPECT_EQ(w.UrlEsegui, c.url);
    // A node's help key is "PROCEDURA:" followed by its caption.
    EXPECT_EQ(w.ChiaveHelpCorrente(), "PROCEDURA:" + CP(Nodi(w)[c.nodo]->text(0)));
    EXPECT_GT(Pannello(w).size(), 40u);
  }
}

TEST(FinestraPrincipale, RunningANodeOpensItsFormModallyAndFreesIt) {
  CartellaProgramma p;
  p.Edizione("IT");
  Ganci g;
  SinkRegistrato sink;
  TWinMain w;
  w.show();
  // Four IT rows that all map to TWinCCIAABergamo95; the factory's second argument is the caption
  // of each node.
  for (int i : {17, 18, 19, 33}) {
    Seleziona(w, i);
    w.EseguiProcedura();
  }
  ASSERT_EQ(g.form.size(), 4u);
  for (const auto& [form, caption] : g.form) EXPECT_EQ(form, "TWinCCIAABergamo95");
  EXPECT_EQ(g.form[0].second, "Prezzi informativi opere edili C.C.I.A.A. MANTOVA");
  EXPECT_EQ(g.form[3].second, "Prezzi delle opere edili ed affini TREVISO");
  for (const auto& d : g.dialoghi) EXPECT_TRUE(d.isNull());  // freed when closed
  // Double click, Enter and the run button reach the same launcher; groups run nothing.
  Seleziona(w, 10);
  // The signal is emitted directly because the test cannot double-click a real item.
  emit w.TreeViewProcedure->itemDoubleClicked(Nodi(w)[10], 0);
  QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(w.TreeViewProcedure, &invio);
  w.VsBtnAvvConv->click();
  w.BtnEsegui->click();
  // A group runs nothing, so the count stays at eight: four from the loop and four from the four
  // ways of launching row 10.
  Seleziona(w, 7);
  w.EseguiProcedura();
  ASSERT_EQ(g.form.size(), 8u);
  for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(g.form[i].first, "TWinCCIAACuneo");
  EXPECT_TRUE(sink.messaggi.empty());
  // A form this build does not have yet.
  g.creaForm = false;
  Seleziona(w, 54);
  w.EseguiProcedura();
  EXPECT_EQ(g.form.back().first, "TWinDei2000");
  // A refused form gives exactly one message and no dialog.
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Questa procedura di conversione non \xE8 ancora disponibile.");
  EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
}

TEST(FinestraPrincipale, WebNodesAndButtonsOpenTheirPages) {
  CartellaProgramma p;
  p.Edizione("PTB");
  Ganci g;
  SinkRegistrato sink;
  TWinMain w;
  w.show();
  Seleziona(w, 5);
  w.EseguiProcedura();
  Seleziona(w, 8);
  w.BtnEsegui->click();
  // The updates button opens an address built from SitoInternazionale, the edition code and a
  // query with the program name and version; startsWith leaves room for more parameters.
  w.VsBtnAggiornamenti->click();
  ASSERT_EQ(g.pagine.size(), 3u);
  EXPECT_EQ(g.pagine[0], QString::fromStdString(UrlBancheDati()));
  EXPECT_EQ(g.pagine[1], QString::fromStdString(UrlRichiestaConversione("PTB")));
  EXPECT_TRUE(g.pagine[2].startsWith(QString::fromStdString(SitoInternazionale()) +
                                     QStringLiteral("/PTB/updatetarivox?KV_PROGRAM_NAME=Tarivox&KV_VERSIONE=5.01")));
  EXPECT_TRUE(g.form.empty());
  // The manual is the help file of the edition.
  w.VsBtnManuale->click();
  ASSERT_EQ(g.pagine.size(), 4u);
  EXPECT_TRUE(g.pagine[3].endsWith(QStringLiteral("/Resources/PTB/Tarivox.PTB.rtf")));
  EXPECT_TRUE(sink.messaggi.empty());
  // A desktop that opens nothing.
  ImpostaApritoreUrl([](const QUrl&) { return false; });
  w.BtnEsegui->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  // The caption in the edition's language.
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRO");
  EXPECT_FALSE(sink.messaggi[0].testo.empty());
}

TEST(FinestraPrincipale, StartByTheEstimatingProductUsesTheManualsHelp) {
  struct Caso {
    const char* argomento;
    bool avviso;       // the help says the estimating product started Tarivox
    const char* manuale;  // the file the manual button opens
  };
  // Three start arguments: none, the estimating product's name, and a path to a work file. Both
  // non-empty arguments switch the manual file, but only the path adds the notice to the help.
  const Caso casi[] = {{"", false, "Tarivox.IT.rtf"},
                       {"CALCORA", false, "TarivoxProgramma.IT.rtf"},
                       {"/tmp/lavoro.xqxe", true, "TarivoxProgramma.IT.rtf"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.argomento);
    CartellaProgramma p;
    p.Edizione("IT");
    ImpostaArgomentoAvvio(c.argomento);
    Ganci g;
    TWinMain w;
    w.show();
    EXPECT_EQ(Pannello(w).find("avviato da Calcora") != std::string::npos, c.avviso);
    w.VsBtnManuale->click();
    ASSERT_EQ(g.pagine.size(), 1u);
    EXPECT_TRUE(g.pagine[0].endsWith(QLatin1String(c.manuale)));
  }
  // The start argument is global, so it is reset for the tests that follow.
  ImpostaArgomentoAvvio("");
}

// A desktop with no program for rich text: the manual is shown in the
// program's own viewer, and no message says it is missing.
TEST(FinestraPrincipale, TheManualOpensWithoutADesktopHandler) {
  for (const char* codice : {"IT", "ES"}) {
    SCOPED_TRACE(codice);
    CartellaProgramma p;
    p.Edizione(codice);
    Ganci g;
    // Installed after Ganci so it replaces Ganci's opener: every page fails to open, which forces
    // the internal viewer.
    ImpostaApritoreUrl([](const QUrl&) { return false; });
    SinkRegistrato sink;
    TWinMain w;
    w.show();
    w.VsBtnManuale->click();
    EXPECT_TRUE(sink.messaggi.empty()) << (sink.messaggi.empty() ? "" : sink.messaggi[0].testo);
    ASSERT_TRUE(w.FinestraManuale);
    EXPECT_TRUE(w.FinestraManuale->isVisible());
    EXPECT_TRUE(w.FinestraManuale->windowTitle().endsWith(QStringLiteral("Tarivox.") + codice + ".rtf"));
    auto* testo = w.FinestraManuale->findChild<QTextEdit*>();
    ASSERT_NE(testo, nullptr);
    // The whole manual, its general block and the procedures' blocks.
    const QString pagina = testo->toPlainText();
    EXPECT_GT(pagina.size(), w.RchEdtHelpShow->toPlainText().size());
    EXPECT_TRUE(pagina.contains(QStringLiteral("PROCEDURA:")) || pagina.size() > 1000) << pagina.left(200).toStdString();
    // A second click shows one viewer, not two.
    w.VsBtnManuale->click();
    QApplication::processEvents();
    // Looks the viewer up by object name; a second click must reuse the first viewer and not add
    // another.
    EXPECT_EQ(w.findChildren<QDialog*>(QStringLiteral("FinestraManuale")).size(), 1);
    EXPECT_TRUE(sink.messaggi.empty());
  }
}

TEST(FinestraPrincipale, MissingHelpFileLeavesThePaneEmpty) {
  // The folder is built with false. As the test checks, the window then reports the missing manual
  // while it is being constructed, before any selection.
  CartellaProgramma p(false);
  p.Edizione("IT");
  Ganci g;
  SinkRegistrato sink;
  TWinMain w;
  w.show();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Manca il manuale di Tarivox");
  EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
  Seleziona(w, 10);
  EXPECT_TRUE(w.RchEdtHelpShow->toPlainText().isEmpty());
  // Nor can the manual be opened.
  w.VsBtnManuale->click();
  EXPECT_TRUE(g.pagine.empty());
  ASSERT_EQ(sink.messaggi.size(), 2u);
  EXPECT_EQ(sink.messaggi[1].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[1].testo.rfind("ATTENZIONE! Non riesco ad aprire il MANUALE.\r\n", 0), 0u);
}

TEST(FinestraPrincipale, F3OpensTheSearchDialog) {
  CartellaProgramma p;
  p.Edizione("IT");
  TWinMain w;
  w.show();
  QString aperto;
  // sendEvent does not return while the modal dialog runs its own event loop; this zero-delay
  // timer fires inside that loop, reads the title and closes the dialog so the key press can
  // return.
  QTimer::singleShot(0, [&] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      aperto = d->windowTitle();
      d->close();
    }
  });
  QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(w.TreeViewProcedure, &f3);
  EXPECT_EQ(aperto, QStringLiteral("Cerca"));
}

TEST(FinestraPrincipale, BrowserBC3OpensInThisInstanceOrInANewOne) {
  // Arguments are screen width, screen height and browser width. For 800x600 the browser width of
  // 810 is kept at x 0 with height 560. For 1280x1024 it is placed at x 1280-810=470 with height
  // 984; both heights are the screen height less 40.
  EXPECT_EQ(PosizioneBrowserBC3(800, 600, 810), QRect(0, 0, 810, 560));
  EXPECT_EQ(PosizioneBrowserBC3(1280, 1024, 810), QRect(470, 0, 810, 984));
  CartellaProgramma p;
  p.Edizione("ES");
  {
    // No browser in this build yet.
    Ganci g;
    // No browser hook is set, so running the BC3 node gives an information message in the ES
    // edition's language and starts no process.
    SinkRegistrato sink;
    TWinMain w;
    w.show();
    Seleziona(w, 2);
    w.EseguiProcedura();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "INFORMACI\xD3N");
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(g.processi.empty());
  }
  {
    Ganci g;
    QString titolo;
    bool liberato = false;
    // The hook pairs a creator, whose dialog records its title and closes at once, with a release
    // function the window must call afterwards.
    TWinMain::ImpostaBrowserBC3({[&](QWidget* owner) {
                                   auto* d = new QDialog(owner);
                                   QTimer::singleShot(0, d, [d, &titolo] {
                                     titolo = d->windowTitle();
                                     d->accept();
                                   });
                                   return d;
                                 },
                                 [&](QDialog*) { liberato = true; }});
    TWinMain w;
    w.show();
    Seleziona(w, 2);
    w.EseguiProcedura();
    EXPECT_EQ(titolo, QS("Bases de precios Formato Est\xE1ndar BC3"));
    EXPECT_TRUE(liberato);
    EXPECT_FALSE(w.isMinimized());
  }
  {
    // Started by the estimating product: a new instance opens the browser, this one ends.
    ImpostaArgomentoAvvio("calcora");
    Ganci g;
    TWinMain w;
    w.show();
    Seleziona(w, 2);
    w.EseguiProcedura();
    ASSERT_EQ(g.processi.size(), 1u);
    EXPECT_EQ(g.processi[0], (QStringList{QString::fromStdString(p.Cartella() + "tarivox"), "/noCtrlEsec"}));
    EXPECT_FALSE(w.isVisible());
  }
  {
    // The new instance cannot start: this one stays and says so.
    ImpostaArgomentoAvvio("C:\\lavori\\computo.xqxe");
    Ganci g;
    // The launch fails, so the window stays visible and not minimized and shows one message that
    // names BC3.
    g.avvioRiesce = false;
    SinkRegistrato sink;
    TWinMain w;
    w.show();
    Seleziona(w, 2);
    w.EseguiProcedura();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_NE(sink.messaggi[0].testo.find("BC3"), std::string::npos);
    // It answers a second start again.
    auto risposta = std::async(std::launch::async, [] { return ControllaIstanza(); });
    while (risposta.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
      QApplication::processEvents();
    EXPECT_TRUE(risposta.get());
    ImpostaArgomentoAvvio("");
  }
}

TEST(FinestraPrincipale, InstanceStartedForTheBrowserOpensItAtOnceAndNeverAnswers) {
  CartellaProgramma p;
  p.Edizione("IT");
  // An instance started with "/noCtrlEsec" opens the browser while it is being constructed,
  // without show, and does not answer ControllaIstanza.
  ImpostaArgomentoAvvio("/noCtrlEsec");
  Ganci g;
  int aperti = 0;
  TWinMain::ImpostaBrowserBC3({[&](QWidget* owner) {
                                 ++aperti;
                                 auto* d = new QDialog(owner);
                                 QTimer::singleShot(0, d, &QDialog::accept);
                                 return d;
                               },
                               {}});
  TWinMain w;
  EXPECT_EQ(aperti, 1);
  auto risposta = std::async(std::launch::async, [] { return ControllaIstanza(); });
  while (risposta.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QApplication::processEvents();
  EXPECT_FALSE(risposta.get());
  ImpostaArgomentoAvvio("");
}

TEST(FinestraPrincipale, SecondStartBringsTheRunningWindowForward) {
  CartellaProgramma p;
  p.Edizione("IT");
  TWinMain w;
  w.show();
  // Minimized first, so the test can check that the second start restores the window.
  w.showMinimized();
  ASSERT_TRUE(w.isMinimized());
  // The second start asks from its own process; here from another thread,
  // while this one answers in its event loop.
  auto risposta = std::async(std::launch::async, [] { return ControllaIstanza(); });
  while (risposta.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QApplication::processEvents();
  EXPECT_TRUE(risposta.get());
  EXPECT_TRUE(AltraIstanzaAttiva());
  EXPECT_FALSE(w.isMinimized());
}

}  // namespace
}  // namespace tarivox
