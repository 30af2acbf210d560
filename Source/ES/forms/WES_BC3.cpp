/*
 * Runs the BC3 browser window: it loads a file on a background loader, then shows the chapter
 * tree, the item grid with up to five price columns, a parametric item's parameter tree, and the
 * selected item's details and analysis rows. A load runs ApriFile, AzzeraBrowser and
 * CaricaFileBC3, and the loader's Concluso signal runs FineCaricamento, which takes the database,
 * builds the interpreter and fills the views. A grid row change runs MostraVoce, a parameter node
 * runs TV_ParametriClick, and a drag from the tree or grid packs a fragment through
 * DatiTrascinamento. The flags ricerca_, interrompiCalcolo_ and chiusuraRichiesta_ tie Esc,
 * closing and long computations together.
 */
#include "ES/forms/WES_BC3.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QAction>
#include <algorithm>
#include <map>

#include "ES/bc3frammenti.h"
#include "ES/bc3messaggi.h"
#include "ES/bc3testo.h"
#include "ES/bc3ricerca.h"
#include "ES/forms/caricamentobc3.h"
#include "ES/forms/modellovocibc3.h"
#include "ES/forms/ricercabc3.h"
#include "ES/forms/DlgBC3VoceEP.h"
#include "ES/forms/DlgSceltaPrezzi.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"

namespace tarivox {

namespace {

// The cache folder handed to every load, set through ImpostaCartellaCache; as a function-local
// static it is one value for all windows.
std::string& CartellaCache() {
  static std::string c;
  return c;
}

// The guidance put in MmInformazione when a load starts, unless the language file gives its own
// text.
const char* const kGuida =
    "   Che fare: \r\n\r\n"
    "1. Selezionare singolarmente i tre Capitoli di livello pi\xF9 alto e trascinarli nella sezione \"Capitoli e "
    "Categorie\" dei \"Dati Generali\" del Documento di Calcora.\r\n"
    "2. Selezionare la voce di Elenco Prezzi che si vuole importare e trasconarla sul Documento di Calcora.\r\n"
    "3. Nel caso di voci parametrizzate, selezionare il parametro della voce che si vuole importare e trasconarlo sul "
    "Documento di Calcora.";

const char* const kNessunRigo = "NON SONO PRESENTI RIGHI DI ANALISI";
const char* const kRighi = "RIGHI DI ANALISI";

// A text of the window in the edition's language; the Italian one when the
// language file has none.
QString Testo(const char* chiave, const char* italiano) {
  return QS(KVL10n().TestoForm("TWinES_BC3", chiave, italiano));
}
QString TitoloRighi(bool presenti) {
  return presenti ? Testo("LblRighiAnalisi.Presenti", kRighi) : Testo("LblRighiAnalisi.Assenti", kNessunRigo);
}

// kSelezione marks the grid's current row and, while the filter is on, the current chapter.
const QColor kSelezione(0x628ED2);
const QColor kSfondoAlberi(0xF3F3F3);
const QColor kTestoParametri(0x2C589A);
const QColor kRosso(0xCC0000);

}  // namespace

void TWinES_BC3::ImpostaCartellaCache(const std::string& cartella) { CartellaCache() = cartella; }

namespace {
// An optional replacement for QDrag::exec, set through ImpostaAvvioDrag; while it is empty
// Trascina runs the drag itself.
std::function<void(QDrag&)>& AvvioDrag() {
  static std::function<void(QDrag&)> f;
  return f;
}
}  // namespace

void TWinES_BC3::ImpostaAvvioDrag(std::function<void(QDrag&)> avvio) { AvvioDrag() = std::move(avvio); }

// Builds the drag payload for sorgente: from the chapter tree a chapter fragment for the current
// node's depth, otherwise an item fragment for the grid's current row. Each failure throws a
// TarivoxError with a message for the user; null is never returned.
QMimeData* TWinES_BC3::DatiTrascinamento(QWidget* sorgente) {
  if (!db_) throw TarivoxError(TestoMessaggio(msg::es::NessunaBancaDati)).Proprio(mb::ICONERROR);
  FrammentiBC3 f(*db_, *interprete_);
  std::string testo, formato;
  // The tree or its viewport both count as the chapter tree.
  if (sorgente == DBTL_CAPITOLI || sorgente == DBTL_CAPITOLI->viewport()) {
    QTreeWidgetItem* n = DBTL_CAPITOLI->currentItem();
    if (!n) throw TarivoxError(TestoMessaggio(msg::es::NessunCapitolo)).Proprio(mb::ICONERROR);
    int livello = 0;
    // Depth from the top level: a top chapter is 0, its grandchild 2; the same number picks the
    // fragment and its format name in kFormatiCapitoli.
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) ++livello;
    testo = f.FrammentoCapitoli(livello);
    formato = kFormatiCapitoli[livello];
  } else {
    // The grid row is mapped to a Cds_EP row through the model, as the grid may show a filtered
    // subset.
    const int riga = RigaVoce(GrdEP->currentIndex().row());
    if (riga < 0 || static_cast<size_t>(riga) >= db_->Cds_EP.size()) throw TarivoxError(TestoMessaggio(msg::es::NessunaVoceScelta)).Proprio(mb::ICONERROR);
    const VoceEP& v = db_->Cds_EP[static_cast<size_t>(riga)];
    formato = kFormatoVoce;
    // Three cases: a parametric item hands over the panel of the selected combination, a
    // decomposed one its own panel, any other a single grid row.
    if (v.IsPar) {
      if (!interprete_->Parametri().Errore.empty()) throw TarivoxError(interprete_->Parametri().Errore).Proprio(mb::ICONERROR);
      // An item with parameters needs a selected node before it can be dragged.
      if (!interprete_->Selezionato() && interprete_->Parametri().Numero() > 0)
        throw TarivoxError(TestoMessaggio(msg::es::NessunaCombinazione, {v.Tariffa()})).Proprio(mb::ICONERROR);
      testo = f.FrammentoVoce(f.PannelloParametrico());
    } else if (Scomposto(*db_, *v.Origine)) {
      testo = f.FrammentoVoce(f.Pannello(v));
    } else {
      testo = f.FrammentoGriglia({&v});
    }
  }
  auto* dati = new QMimeData;
  // The fragment as ANSI text under its registered format name.
  dati->setData(QString::fromLatin1(formato.c_str()), QByteArray(testo.data(), static_cast<qsizetype>(testo.size())));
  return dati;
}

void TWinES_BC3::Trascina(QWidget* sorgente) {
  QMimeData* dati = nullptr;
  try {
    dati = DatiTrascinamento(sorgente);
  } catch (const TarivoxError& e) {
    // Every error of a drag is a message of the browser's own, shown as it
    // stands (no "unexpected error" line before it).
    MostraErrore(e.Resa() == Forma::Proprio ? e : e.Proprio(mb::ICONERROR));
    return;
  }
  // What the window shows when the drag begins: the drag loop may move the
  // focus, and the user expects the item and combination dragged to stay.
  const int riga = GrdEP->currentIndex().row();
  // The parameter node is kept by its index in depth-first order over the whole tree, e.g. the
  // third node visited is 2; -1 when none is current.
  int nodo = -1, indice = 0;
  for (QTreeWidgetItemIterator it(TV_Parametri); *it; ++it, ++indice)
    if (*it == TV_Parametri->currentItem()) nodo = indice;
  {
    // The QDrag lives only in this block, so it is gone once the drag has ended and before the
    // restore below.
    QDrag drag(this);
    // QDrag takes ownership of the mime data here.
    drag.setMimeData(dati);
    if (AvvioDrag())
      AvvioDrag()(drag);
    else
      drag.exec(Qt::CopyAction);
  }
  // The focus changes made during the drag are not the user's.
  RigaFocalizzata = riga;
  NodoParametroDrag = nodo;
  DopoTrascinamento = true;
  RipristinaDopoTrascinamento();
}

// Puts back the grid row and parameter node saved by Trascina; DopoTrascinamento limits it to one
// run per drag, so later moves of the user are not undone.
void TWinES_BC3::RipristinaDopoTrascinamento() {
  if (!DopoTrascinamento) return;
  // The saved row is used only while it still exists in the model and differs from the current
  // one.
  if (db_ && RigaFocalizzata >= 0 && RigaFocalizzata < modello_->rowCount({}) &&
      GrdEP->currentIndex().row() != RigaFocalizzata) {
    GrdEP->setCurrentIndex(modello_->index(RigaFocalizzata, 0));
    GrdEP->scrollTo(modello_->index(RigaFocalizzata, 0));
  }
  // Finds the node by walking the tree in the same depth-first order Trascina counted, then
  // expands its ancestors so it can be current and visible.
  if (NodoParametroDrag >= 0 && TV_Parametri->topLevelItemCount() > 0) {
    int indice = 0;
    QTreeWidgetItem* nodo = nullptr;
    for (QTreeWidgetItemIterator it(TV_Parametri); *it; ++it, ++indice)
      if (indice == NodoParametroDrag) nodo = *it;
    if (nodo && nodo != TV_Parametri->currentItem()) {
      for (QTreeWidgetItem* a = nodo->parent(); a; a = a->parent()) a->setExpanded(true);
      TV_Parametri->setCurrentItem(nodo);  // runs the node's click handler
    }
  }
  DopoTrascinamento = false;
}

// Watches the viewports of the chapter tree, the parameter tree and the grid to start drags, and
// GrdRighi's viewport to refit its row heights.
bool TWinES_BC3::eventFilter(QObject* o, QEvent* e) {
  if (o == GrdRighi->viewport()) {
    // Once the columns have taken the new width.
    if (e->type() == QEvent::Resize)
      QMetaObject::invokeMethod(GrdRighi, [this] { GrdRighi->resizeRowsToContents(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(o, e);
  }
  auto* w = qobject_cast<QWidget*>(o);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) {
      // Each left press replaces the stored start point, kept in the viewport's coordinates.
      delete inizioDrag_;
      inizioDrag_ = new QPoint(m->position().toPoint());
      sorgenteDrag_ = w;
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    delete inizioDrag_;
    inizioDrag_ = nullptr;
  } else if (e->type() == QEvent::MouseMove && inizioDrag_ && sorgenteDrag_ == w) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The drag starts once the pointer has moved the platform drag distance in Manhattan length,
    // e.g. 3 pixels right and 2 down make 5.
    if ((m->buttons() & Qt::LeftButton) &&
        (m->position().toPoint() - *inizioDrag_).manhattanLength() >= QApplication::startDragDistance()) {
      // Copied before the start point is freed, as the release sent below needs it.
      const QPoint premuto = *inizioDrag_;
      delete inizioDrag_;
      inizioDrag_ = nullptr;
      // Maps each viewport to its control; GrdEP's viewport falls to the last case.
      QWidget* controllo = w == DBTL_CAPITOLI->viewport() ? static_cast<QWidget*>(DBTL_CAPITOLI)
                           : w == TV_Parametri->viewport() ? static_cast<QWidget*>(TV_Parametri)
                                                           : static_cast<QWidget*>(GrdEP);
      Trascina(controllo);
      // The drag loop swallowed the button release: the control gets one so
      // that it leaves its pressed state (no rubber band, no drag selection
      // following the pointer afterwards).
      QMouseEvent lascia(QEvent::MouseButtonRelease, premuto, w->mapToGlobal(premuto), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
      QApplication::sendEvent(w, &lascia);
      // The move is consumed, so the view does not act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// Builds a start page with the waiting label and a data page with the chapter tree, the grid, the
// parameter tree, the detail panel and the guidance in splitters beside the search panel; then the
// status bar with file name and progress bar, the two dialogs and the loader wired to
// FineCaricamento.
TWinES_BC3::TWinES_BC3(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WinES_BC3"));
  setMinimumSize(800, 600);
  resize(810, 700);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  auto* principale = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BtnApriBC3 = new QPushButton(QStringLiteral("&Abrir"), this);
  BtnApriBC3->setObjectName(QStringLiteral("BtnApriBC3"));
  BtnBC3VoceEp = new QPushButton(QStringLiteral("Parametri BC3 della Voce EP"), this);
  BtnBC3VoceEp->setObjectName(QStringLiteral("BtnBC3VoceEp"));
  BtnBC3VoceEp->setFlat(true);
  barra->addWidget(BtnApriBC3);
  barra->addStretch();
  barra->addWidget(BtnBC3VoceEp);
  principale->addLayout(barra);

  Pgc = new QStackedWidget(this);
  TbSheetInizio = new QWidget(Pgc);
  auto* inizio = new QVBoxLayout(TbSheetInizio);
  LblInfo = new QLabel(QS("Programma di importazione di voci di elenco prezzi dallo Standard FIEBDC-3 parametrico."),
                       TbSheetInizio);
  LblInfo->setObjectName(QStringLiteral("LblInfo"));
  LblInfo->setAlignment(Qt::AlignCenter);
  LblInfo->setWordWrap(true);
  LblAttendereCarDati = new QLabel(QStringLiteral("Lettura dati in corso, attendere..."), TbSheetInizio);
  LblAttendereCarDati->setObjectName(QStringLiteral("LblAttendereCarDati"));
  LblAttendereCarDati->setStyleSheet(QStringLiteral("color: red"));
  LblAttendereCarDati->setAlignment(Qt::AlignCenter);
  inizio->addStretch();
  inizio->addWidget(LblInfo);
  inizio->addWidget(LblAttendereCarDati);
  inizio->addStretch();
  Pgc->addWidget(TbSheetInizio);

  TbSheetDati = new QWidget(Pgc);
  auto* dati = new QVBoxLayout(TbSheetDati);
  // The top pane (tree and grid) over the bottom one (parameters, detail, guidance);
  // LimitaSplitter keeps the bottom pane at most 70 per cent.
  auto* verticale = Spl_Risultati = new QSplitter(Qt::Vertical, TbSheetDati);
  auto* alto = Spl_Capitoli = new QSplitter(Qt::Horizontal, verticale);
  DBTL_CAPITOLI = new QTreeWidget(alto);
  DBTL_CAPITOLI->setObjectName(QStringLiteral("DBTL_CAPITOLI"));
  DBTL_CAPITOLI->setHeaderLabels({Testo("DBTL_CAPITOLI.Intestazione", "Capitoli")});
  GrdEP = new QTableView(alto);
  GrdEP->setObjectName(QStringLiteral("GrdEP"));
  GrdEP->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrdEP->setSelectionMode(QAbstractItemView::SingleSelection);
  GrdEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdEP->verticalHeader()->setDefaultSectionSize(20);
  GrdEP->verticalHeader()->hide();
  modello_ = new ModelloVociEP(this);
  GrdEP->setModel(modello_);
  // Only the short description stretches; the other columns keep their widths.
  GrdEP->horizontalHeader()->setSectionResizeMode(kDesRidotta, QHeaderView::Stretch);
  GrdEP->setItemDelegate(new DelegatoCodice(GrdEP));
  GrdEP->horizontalHeader()->setSectionsMovable(true);
  ColoriSelezione(GrdEP, kSelezione, ColoreFinestra());
  GrdEP->setStyleSheet(QStringLiteral("QTableView { gridline-color: #D4D4D4; }"));
  {
    QPalette p = DBTL_CAPITOLI->palette();
    p.setColor(QPalette::Base, kSfondoAlberi);
    p.setColor(QPalette::Text, Qt::black);
    DBTL_CAPITOLI->setPalette(p);
  }
  // A 3 to 7 stretch gives the tree 30 and the grid 70 per cent of any added width.
  alto->setStretchFactor(0, 3);
  alto->setStretchFactor(1, 7);
  auto* basso = Spl_Parametri = new QSplitter(Qt::Horizontal, verticale);
  TV_Parametri = new QTreeWidget(basso);
  TV_Parametri->setObjectName(QStringLiteral("TV_Parametri"));
  TV_Parametri->setHeaderLabels({Testo("TV_Parametri.Intestazione", "Parametri")});
  TV_Parametri->setRootIsDecorated(false);
  TV_Parametri->setIndentation(10);
  TV_Parametri->setUniformRowHeights(true);
  TV_Parametri->setSelectionBehavior(QAbstractItemView::SelectRows);
  {
    QPalette p = TV_Parametri->palette();
    p.setColor(QPalette::Base, kSfondoAlberi);
    p.setColor(QPalette::Text, kTestoParametri);
    TV_Parametri->setPalette(p);
    ColoriSelezione(TV_Parametri, kTestoParametri, kSfondoAlberi);
    QFont f = TV_Parametri->font();
    f.setPointSize(8);
    TV_Parametri->setFont(f);
  }
  auto* dettaglio = new QWidget(basso);
  auto* d = new QVBoxLayout(dettaglio);
  // Adds one labelled line to the detail panel; allungamento is the line's share of the panel's
  // spare height.
  auto riga = [&](const char* nome, const char* etichetta, QWidget* w, int allungamento = 0) {
    auto* h = new QHBoxLayout;
    auto* l = new QLabel(QString::fromLatin1(etichetta), dettaglio);
    l->setObjectName(QString::fromLatin1(nome));
    h->addWidget(l);
    h->addWidget(w, 1);
    d->addLayout(h, allungamento);
  };
  EdtCodTariffa = new QLineEdit(dettaglio);
  EdtCodTariffa->setReadOnly(true);
  MmResumen = new QPlainTextEdit(dettaglio);
  MmResumen->setReadOnly(true);
  MmResumen->setMaximumHeight(48);
  MmTexto = new QPlainTextEdit(dettaglio);
  MmTexto->setReadOnly(true);
  EdtUM = new QLineEdit(dettaglio);
  EdtUM->setReadOnly(true);
  EdtPrezzo = new QLineEdit(dettaglio);
  EdtPrezzo->setReadOnly(true);
  EdtPrezzo->setAlignment(Qt::AlignRight);
  riga("LblTariffaDettVoce", "Tariffa", EdtCodTariffa);
  riga("LblSintetica", "Sintetica", MmResumen);
  // The long text gives way to the analysis rows when the window is short.
  MmTexto->setMinimumHeight(40);
  riga("LblEstesa", "Estesa", MmTexto, 1);
  auto* h = new QHBoxLayout;
  auto* um = new QLabel(QStringLiteral("U.M."), dettaglio);
  um->setObjectName(QStringLiteral("LblUnitaMisura"));
  h->addWidget(um);
  h->addWidget(EdtUM);
  LblPrezzo = new QLabel(QStringLiteral("Prezzo"), dettaglio);
  LblPrezzo->setObjectName(QStringLiteral("LblPrezzo"));
  h->addWidget(LblPrezzo);
  h->addWidget(EdtPrezzo);
  d->addLayout(h);
  LblErroreAnalisi = new QLabel(dettaglio);
  LblErroreAnalisi->setObjectName(QStringLiteral("LblErroreAnalisi"));
  LblErroreAnalisi->setStyleSheet(QStringLiteral("color: red"));
  LblErroreAnalisi->setWordWrap(true);
  LblErroreAnalisi->hide();
  d->addWidget(LblErroreAnalisi);
  // Six columns, in the order of the cell array MostraAnalisi writes.
  GrdRighi = new QTableWidget(0, 6, dettaglio);
  GrdRighi->setObjectName(QStringLiteral("GrdRighi"));
  GrdRighi->setHorizontalHeaderLabels({Testo("GrdRighi.Colonna1", "Tariffa"), Testo("GrdRighi.Colonna2", "Descrizione"),
                                       Testo("GrdRighi.Colonna3", "U.M."), Testo("GrdRighi.Colonna4", "Quantit\xE0"),
                                       Testo("GrdRighi.Colonna5", "Prezzo U."), Testo("GrdRighi.Colonna6", "Importo")});
  GrdRighi->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdRighi->verticalHeader()->hide();
  // The description takes what the code, unit and numbers leave them.
  GrdRighi->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Fixed pixel widths for code, unit, quantity, unit price and amount.
  for (const auto& [colonna, larghezza] : {std::pair{0, 64}, std::pair{2, 36}, std::pair{3, 56}, std::pair{4, 56},
                                           std::pair{5, 56}})
    GrdRighi->horizontalHeader()->resizeSection(colonna, larghezza);
  LblRighiAnalisi = new QLabel(TitoloRighi(false), dettaglio);
  LblRighiAnalisi->setObjectName(QStringLiteral("LblRighiAnalisi"));
  d->addWidget(LblRighiAnalisi);
  d->addWidget(GrdRighi, 3);
  // A description wrapped within a narrower column grows its row: the rows
  // follow the grid's width when the window grows or shrinks (eventFilter).
  GrdRighi->viewport()->installEventFilter(this);
  MmInformazione = new QPlainTextEdit(basso);
  MmInformazione->setObjectName(QStringLiteral("MmInformazione"));
  MmInformazione->setReadOnly(true);
  // The item panel keeps room to be read beside the parameters and the
  // guidance, also at the window's smallest size with the search panel open.
  // The guidance gives way first.
  dettaglio->setMinimumWidth(430);
  TV_Parametri->setMinimumWidth(120);
  MmInformazione->setMinimumWidth(1);
  basso->setStretchFactor(0, 3);
  basso->setStretchFactor(1, 7);
  // Above the grid: the button that ends the chapter filter and the one
  // that shows the search panel.
  auto* sopraGriglia = new QHBoxLayout;
  VsBtnChiudiFiltro = new QPushButton(QStringLiteral(" Disattiva Filtro"), TbSheetDati);
  VsBtnChiudiFiltro->setObjectName(QStringLiteral("VsBtnChiudiFiltro"));
  VsBtnChiudiFiltro->hide();
  BtnMostraCerca = new QPushButton(QStringLiteral("Cerca"), TbSheetDati);
  BtnMostraCerca->setObjectName(QStringLiteral("BtnMostraCerca"));
  sopraGriglia->addWidget(VsBtnChiudiFiltro);
  sopraGriglia->addStretch();
  sopraGriglia->addWidget(BtnMostraCerca);
  dati->addLayout(sopraGriglia);
  auto* corpo = new QHBoxLayout;
  // The search panel narrows before the views do.
  verticale->setMinimumWidth(560);
  corpo->addWidget(verticale, 1);
  PnlCerca = new PannelloRicercaBC3(TbSheetDati);
  PnlCerca->hide();
  corpo->addWidget(PnlCerca);
  dati->addLayout(corpo, 1);
  // Ctrl+F on the window or the tree's context menu toggles the filter; its triggered signal runs
  // MenuFiltroClick.
  MenuFiltro = new QAction(Testo("MenuFiltro.Testo", "Attiva Filtro"), this);
  MenuFiltro->setCheckable(true);
  MenuFiltro->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
  DBTL_CAPITOLI->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBTL_CAPITOLI->addAction(MenuFiltro);
  EspandeTutto = new QAction(Testo("EspandeTutto.Testo", "Espande Tutto"), this);
  EspandeTutto->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
  RestringeTutto1 = new QAction(Testo("RestringeTutto1.Testo", "Restringe Tutto"), this);
  RestringeTutto1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
  // Added to the window too, so their shortcuts work from any of its controls.
  for (QAction* a : {EspandeTutto, RestringeTutto1}) {
    DBTL_CAPITOLI->addAction(a);
    addAction(a);
  }
  connect(EspandeTutto, &QAction::triggered, this, &TWinES_BC3::EspandeTuttoClick);
  connect(RestringeTutto1, &QAction::triggered, this, &TWinES_BC3::RestringeTutto1Click);
  addAction(MenuFiltro);
  Pgc->addWidget(TbSheetDati);
  principale->addWidget(Pgc, 1);

  StatusBar1 = new QStatusBar(this);
  LblNomeFile = new QLabel(StatusBar1);
  PrgB = new QProgressBar(StatusBar1);
  PrgB->setObjectName(QStringLiteral("PrgB"));
  // The loader's Avanzamento signal moves it; FineCaricamento carries it on to 100.
  PrgB->setRange(0, 100);
  PrgB->hide();
  StatusBar1->addWidget(LblNomeFile, 1);
  StatusBar1->addPermanentWidget(PrgB);
  principale->addWidget(StatusBar1);

  DlgSceltaPrezzi = new TWDlgSceltaPrezzi(this);
  DlgBC3VoceEP = new TWDLgBC3VoceEP(this);

  caricamento_ = new CaricamentoBC3(this);
  connect(caricamento_, &CaricamentoBC3::Avanzamento, PrgB, &QProgressBar::setValue);
  connect(caricamento_, &CaricamentoBC3::Concluso, this, &TWinES_BC3::FineCaricamento);

  // The captions of the controls in the edition's language; the window's
  // own caption is the tree node's.
  KVL10n().TraduciForm(this, "TWinES_BC3");

  // FormCreate.
  BtnBC3VoceEp->hide();
  LblAttendereCarDati->hide();
  connect(BtnApriBC3, &QPushButton::clicked, this, &TWinES_BC3::BtnSfoglia_Click);
  connect(BtnBC3VoceEp, &QPushButton::clicked, this, [this] {
    DlgBC3VoceEP->show();
    DlgBC3VoceEP->raise();
  });
  // The grid's current row drives the detail panel: the model learns the focused row,
  // RigaFocalizzata keeps it for the restore after a drag, and MostraVoce shows the item.
  connect(GrdEP->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
    modello_->Focalizzata(i.row());
    RigaFocalizzata = i.row();
    MostraVoce(i.row());
  });
  for (QWidget* v : {DBTL_CAPITOLI->viewport(), TV_Parametri->viewport(), GrdEP->viewport()}) v->installEventFilter(this);
  connect(MenuFiltro, &QAction::triggered, this, &TWinES_BC3::MenuFiltroClick);
  // The chapter panel, the parameter tree and the results keep a part of the
  // window for the views beside them.
  connect(Spl_Capitoli, &QSplitter::splitterMoved, this, [this] { LimitaSplitter(Spl_Capitoli, 0, 50); });
  connect(Spl_Parametri, &QSplitter::splitterMoved, this, [this] { LimitaSplitter(Spl_Parametri, 0, 50); });
  connect(Spl_Risultati, &QSplitter::splitterMoved, this, [this] { LimitaSplitter(Spl_Risultati, 1, 70); });
  connect(VsBtnChiudiFiltro, &QPushButton::clicked, this, &TWinES_BC3::VsBtnChiudiFiltroClick);
  // With the filter on, each move in the chapter tree filters the grid again at once.
  connect(DBTL_CAPITOLI, &QTreeWidget::currentItemChanged, this, [this] {
    if (MenuFiltro->isChecked()) MenuFiltroClick();
  });
  connect(BtnMostraCerca, &QPushButton::clicked, this, [this] { MostraRicerca(); });
  connect(PnlCerca, &PannelloRicercaBC3::RisultatoScelto, this, &TWinES_BC3::VaiARisultato);
  // Both signals run TV_ParametriClick: a click on the node already current brings no current
  // change, and keyboard moves bring no click.
  connect(TV_Parametri, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TV_ParametriClick(n); });
  connect(TV_Parametri, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
    if (n) TV_ParametriClick(n);
  });
}

TWinES_BC3::~TWinES_BC3() {
  delete inizioDrag_;
  // The interpreter was given this flag's address in FineCaricamento and stops on it.
  interrompiCalcolo_ = true;
  // The load ends before the window it reports to.
  delete caricamento_;
}

bool TWinES_BC3::StaCaricando() const { return caricamento_ && caricamento_->InCorso(); }

void TWinES_BC3::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The start page shows while nothing is loaded and no load runs.
  if (!DatiCaricati && !StaCaricando()) Pgc->setCurrentWidget(TbSheetInizio);
  BtnApriBC3->setFocus();
}

void TWinES_BC3::closeEvent(QCloseEvent* e) {
  // A close during a load stops it; the window closes once the loading
  // thread has ended.
  caricamento_->Interrompi();
  interrompiCalcolo_ = true;
  // The close is refused while the loader runs; FineCaricamento sees chiusuraRichiesta_ and closes
  // the window through QDialog::reject.
  if (StaCaricando()) {
    chiusuraRichiesta_ = true;
    e->ignore();
    return;
  }
  DlgBC3VoceEP->close();
  QDialog::closeEvent(e);
}

// Three cases: during an interpreter computation only the stop flag is raised, and InRicerca
// lowers it again; during a load the load stops and FineCaricamento closes; otherwise the dialog
// closes.
void TWinES_BC3::reject() {
  // Esc during a search stops the search, not the window.
  if (ricerca_) {
    interrompiCalcolo_ = true;
    return;
  }
  if (StaCaricando()) {
    caricamento_->Interrompi();
    chiusuraRichiesta_ = true;
    return;
  }
  QDialog::reject();
}

void TWinES_BC3::BtnSfoglia_Click() {
  if (StaCaricando()) return;
  DlgBC3VoceEP->close();
  const QString percorso = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("FIEBDC 3 (BC3) (*.bc3)"));
  if (percorso.isEmpty()) return;
  ApriFile(CP(percorso));
}

void TWinES_BC3::ApriFile(const std::string& percorso) {
  if (StaCaricando()) return;
  NomeFileBC3 = percorso;
  LblNomeFile->setText(QS(percorso));
  // No second load can start while one runs.
  BtnApriBC3->hide();
  Pgc->setCurrentWidget(TbSheetInizio);
  AzzeraBrowser();
  CaricaFileBC3();
}

// Returns every view to its empty state before a new load; tree and filter signals are blocked so
// that clearing them does not run MenuFiltroClick.
void TWinES_BC3::AzzeraBrowser() {
  // Lowered so that the new file's items can be computed again.
  interrompiCalcolo_ = false;
  BtnBC3VoceEp->hide();
  modello_->Imposta(nullptr);
  {
    QSignalBlocker blocco(DBTL_CAPITOLI);
    DBTL_CAPITOLI->clear();
  }
  {
    QSignalBlocker blocco(MenuFiltro);
    MenuFiltro->setChecked(false);
  }
  ColoriCapitoli();
  VsBtnChiudiFiltro->hide();
  capitoloFiltro_.clear();
  PnlCerca->Imposta(nullptr, nullptr);
  PnlCerca->BtnEliminaClick();
  TV_Parametri->clear();
  GrdRighi->setRowCount(0);
  for (QLineEdit* e : {EdtCodTariffa, EdtUM, EdtPrezzo}) e->clear();
  MmResumen->clear();
  MmTexto->clear();
  LblErroreAnalisi->hide();
  DlgBC3VoceEP->MmBC3VoceEP->clear();
  // interprete_ is reset before db_, whose data it was built on.
  interprete_.reset();
  db_.reset();
  DatiCaricati = false;
}

// Asked by the loader through the callback of CaricaFileBC3: fills the dialog, preselects scopes
// by 1-based index, runs it modally and maps the chosen texts back to 1-based indices in list
// order, e.g. labels A, B, C with C then A chosen give {3, 1}; nullopt when the user cancels.
std::optional<std::vector<int>> TWinES_BC3::SceltaAmbiti(const std::vector<std::string>& etichette,
                                                          const std::vector<int>& scelti) {
  DlgSceltaPrezzi->LsbAmbiti->clear();
  DlgSceltaPrezzi->LsbAmbitiSelected->clear();
  for (const auto& e : etichette) DlgSceltaPrezzi->LsbAmbiti->addItem(QS(" " + e));
  // Indices outside 1 to the label count are skipped; two leading blanks match the text
  // BtnAggiungiClick adds.
  for (int k : scelti)
    if (k >= 1 && static_cast<size_t>(k) <= etichette.size())
      DlgSceltaPrezzi->LsbAmbitiSelected->addItem(QS("  " + etichette[static_cast<size_t>(k - 1)]));
  DlgSceltaPrezzi->exec();
  std::optional<std::vector<int>> esito;
  if (!DlgSceltaPrezzi->Annullato) {
    std::vector<int> v;
    for (int i = 0; i < DlgSceltaPrezzi->LsbAmbitiSelected->count(); ++i) {
      // Compared trimmed so the leading blanks do not count; a text matching no label is dropped.
      const std::string nome = CP(DlgSceltaPrezzi->LsbAmbitiSelected->item(i)->text().trimmed());
      for (size_t k = 0; k < etichette.size(); ++k)
        if (CP(QS(etichette[k]).trimmed()) == nome) {
          v.push_back(static_cast<int>(k + 1));
          break;
        }
    }
    esito = v;
  }
  // Emptied so the dialog holds no list between loads.
  DlgSceltaPrezzi->LsbAmbiti->clear();
  DlgSceltaPrezzi->LsbAmbitiSelected->clear();
  return esito;
}

void TWinES_BC3::CaricaFileBC3() {
  LblAttendereCarDati->show();
  MmInformazione->setPlainText(Testo("MmInformazione.Testo", kGuida));
  PrgB->setValue(0);
  PrgB->show();
  // The loader gets the file, the cache folder and the scope choice; its Concluso signal ends in
  // FineCaricamento.
  caricamento_->Avvia(NomeFileBC3, CartellaCache(), [this](const std::vector<std::string>& etichette,
                                                          const std::vector<int>& scelti) {
    return SceltaAmbiti(etichette, scelti);
  });
}

// Takes the database, the error and the cancel state from the loader, then ends one of three ways:
// a pending close closes the window; a cancel, an error or no database returns to the start page;
// otherwise the interpreter is built and the views are filled in order while the bar advances.
void TWinES_BC3::FineCaricamento() {
  std::unique_ptr<DatabaseBC3> db = caricamento_->PrendiDatabase();
  std::optional<TarivoxError> errore = caricamento_->Errore();
  const bool annullato = caricamento_->Annullato();
  // The bar of a load that did not end in a database never shows it full.
  auto chiudiBarra = [this] {
    PrgB->hide();
    PrgB->setValue(0);
    LblAttendereCarDati->hide();
  };
  // A close asked during the load comes first: the database in db is dropped when the method
  // returns.
  if (chiusuraRichiesta_) {
    chiudiBarra();
    BtnApriBC3->show();
    emit CaricamentoFinito();
    chiusuraRichiesta_ = false;
    QDialog::reject();
    return;
  }
  // A file read without error but with no concept is reported as an error.
  if (!annullato && !errore && db && db->Concetti.empty())
    errore = TarivoxError(TestoMessaggio(msg::es::NessunConcetto, {NomeFileBC3})).Proprio(mb::ICONERROR);
  if (annullato || errore || !db) {
    chiudiBarra();
    BtnApriBC3->show();
    Pgc->setCurrentWidget(TbSheetInizio);
    if (errore) MostraErrore(*errore);
    emit CaricamentoFinito();
    return;
  }
  // The window fills its views with the bar still below 100: each step
  // moves it by its share of the filling, as measured on a 15 MB
  // real-shaped database (about 11 ms in all: the item table and search
  // 0.5 ms, the chapter tree 2.5-3 ms, the page and its colours 2 ms, the
  // first item 0.3 ms, the page painted with them 5 ms).
  const int base = std::max(PrgB->value(), CaricamentoBC3::kQuotaCaricamento);
  auto passo = [this, base](double quota) {
    PrgB->setValue(base + static_cast<int>((99 - base) * quota));
    // repaint paints at once, as the views are filled within this same call and a queued paint
    // would show only at its end.
    PrgB->repaint();
  };
  db_ = std::move(db);
  // The interpreter reads the new database; its stop flag and wait hook belong to this window.
  interprete_ = std::make_unique<InterpreteBC3>(*db_);
  interprete_->ImpostaInterrompi(&interrompiCalcolo_);
  // While a computation runs under InRicerca, the interpreter's waits process events, so Esc can
  // reach reject and raise the stop flag.
  interprete_->ImpostaAttesa([this] {
    if (ricerca_) QCoreApplication::processEvents();
  });
  modello_->Imposta(db_.get(), interprete_.get());
  passo(0.04);
  PnlCerca->Imposta(db_.get(), modello_);
  MostraColonnePrezzi();
  passo(0.05);
  RiempiCapitoli();
  passo(0.3);
  // The item text dialog shows the whole file only while no item is shown:
  // the first item, selected below, puts its own text there. A large file
  // (15 MB: over a second to read and lay out, far more than the rest of
  // the load) is read for it only then.
  if (modello_->rowCount({}) == 0) {
    try {
      const QString sorgente = QS(LeggiFile(NomeFileBC3));
      passo(0.31);
      DlgBC3VoceEP->MmBC3VoceEP->setPlainText(sorgente);
    } catch (const TarivoxError& e) {
      // The file cannot be read again (moved or removed since it was
      // loaded): the dialog says why rather than showing nothing.
      DlgBC3VoceEP->MmBC3VoceEP->setPlainText(QS(e.Messaggio()));
    }
  }
  passo(0.32);
  Pgc->setCurrentWidget(TbSheetDati);
  BtnBC3VoceEp->show();
  // Emptied so that the first MenuFiltroClick filters even for the same chapter id.
  capitoloFiltro_.clear();
  {
    QSignalBlocker blocco(MenuFiltro);
    // Checked with signals blocked, so MenuFiltroClick does not run here.
    MenuFiltro->setChecked(true);
  }
  ColoriCapitoli();
  VsBtnChiudiFiltro->show();
  DatiCaricati = true;
  passo(0.5);
  // Making row 0 current runs MostraVoce through the currentRowChanged connection.
  if (modello_->rowCount({}) > 0) GrdEP->setCurrentIndex(modello_->index(0, 0));
  passo(0.53);
  // The page is painted with the bar's last step.
  passo(1.0);
  // Full only once the browser shows the database.
  PrgB->setValue(100);
  PrgB->hide();
  LblAttendereCarDati->hide();
  BtnApriBC3->show();
  // What the load took otherwise than the file says, told once, listed as
  // a conversion's warnings are.
  if (!db_->Avvisi.empty())
    MostraAvviso(TestoRiuscitaConAvvisi(db_->Avvisi, TestoMessaggio(msg::es::CaricatoConAvvisi)),
                 Didascalia::Attenzione, mb::ICONWARNING);
  emit CaricamentoFinito();
}

void TWinES_BC3::MostraColonnePrezzi() {
  // Column 1 always shows; columns 2 to 5 while a scope is chosen for them.
  for (int k = 1; k < 5; ++k) GrdEP->setColumnHidden(kPrezzo1 + k, db_->IndiciPrezzi[static_cast<size_t>(k)] == 0);
}

void TWinES_BC3::RiempiCapitoli() {
  QSignalBlocker blocco(DBTL_CAPITOLI);
  DBTL_CAPITOLI->clear();
  // The tree the chapter fragments walk: depth first, each node one level
  // below the last node shown at the level above it.
  std::vector<QTreeWidgetItem*> ultimo;
  for (const NodoCapitolo& nodo : AlberoCapitoli(*db_)) {
    const auto& c = db_->CDS_Capitoli[nodo.riga];
    auto* it = new QTreeWidgetItem({QS(c.Descrizione)});
    it->setData(0, Qt::UserRole, QS(c.ID));
    const auto livello = static_cast<size_t>(nodo.livello);
    // A node of level L hangs under ultimo[L-1], the last node shown at level L-1; each node must
    // be at most one level below the one before it.
    if (livello == 0)
      DBTL_CAPITOLI->addTopLevelItem(it);
    else
      ultimo[livello - 1]->addChild(it);
    // Deeper entries are dropped: after a level-3 node, a level-1 node cuts ultimo to one entry
    // and appends itself as the second.
    ultimo.resize(livello);
    ultimo.push_back(it);
  }
  DBTL_CAPITOLI->expandAll();
  // With signals blocked, this first selection does not run the filter.
  if (DBTL_CAPITOLI->topLevelItemCount() > 0) DBTL_CAPITOLI->setCurrentItem(DBTL_CAPITOLI->topLevelItem(0));
}

void TWinES_BC3::MostraAnalisi(const AnalisiBC3& a) {
  GrdRighi->setRowCount(static_cast<int>(a.Righe.size()));
  // Quantities, unit prices and amounts each take the database's own count of decimals.
  const int DP = db_->DecimaliPrezzo, DR = db_->DecimaliRendimento, DI = db_->DecimaliImporto;
  for (size_t i = 0; i < a.Righe.size(); ++i) {
    const auto& r = a.Righe[i];
    const std::string celle[] = {r.Tariffa,
                                 bc3::DescrizioneAcapo(r.Descrizione),
                                 r.UnMisura,
                                 InterpreteBC3::Fmt(DR, r.Quantita),
                                 InterpreteBC3::Fmt(DP, r.PrezzoUN),
                                 InterpreteBC3::Fmt(DI, r.Prezzo)};
    for (int c = 0; c < 6; ++c) {
      auto* it = new QTableWidgetItem(QS(celle[c]));
      if (c >= 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      GrdRighi->setItem(static_cast<int>(i), c, it);
    }
    // The code cell tells a decomposed item, a plain one and a line of a
    // parametric analysis apart.
    QTableWidgetItem* codice = GrdRighi->item(static_cast<int>(i), 0);
    // Decomposed concept without "%": grey with white text; an unknown code, a "%" code or a
    // concept text without kRigoAnalisi: light grey; any other: red.
    const Concetto* c = db_->CercaConcetto(r.Tariffa);
    const bool percento = r.Tariffa.find('%') != std::string::npos;
    if (c && Scomposto(*db_, *c) && !percento) {
      codice->setBackground(QColor(0x808080));
      codice->setForeground(QColor(Qt::white));
    } else if (!c || percento || db_->TestoConcetto(*c).find(kRigoAnalisi) == std::string::npos) {
      codice->setBackground(QColor(0xE0E0E0));
      codice->setForeground(QColor(Qt::black));
    } else {
      codice->setBackground(kRosso);
      codice->setForeground(QColor(0xFFFFCC));
    }
  }
  // A description wrapped at 70 characters needs rows taller than one line.
  GrdRighi->resizeRowsToContents();
  LblRighiAnalisi->setText(TitoloRighi(!a.Righe.empty()));
  if (!a.Completa()) {
    // An analysis that stopped on an error is never shown as a price.
    LblErroreAnalisi->setText(QS(a.Errore));
    LblErroreAnalisi->show();
    EdtPrezzo->clear();
  } else {
    LblErroreAnalisi->hide();
  }
}

int TWinES_BC3::RigaVoce(int rigaGriglia) const { return modello_->Riga(rigaGriglia); }

// Shows the item of a grid row: for a parametric one it builds the parameter tree under InRicerca
// and shows the selected combination; for any other it fills the fields from the concept and, when
// decomposed, computes the analysis, whose price replaces the stored one once complete.
void TWinES_BC3::MostraVoce(int rigaGriglia) {
  const int riga = RigaVoce(rigaGriglia);
  if (!db_ || riga < 0 || static_cast<size_t>(riga) >= db_->Cds_EP.size()) return;
  const VoceEP& v = db_->Cds_EP[static_cast<size_t>(riga)];
  const Concetto& c = *v.Origine;
  codiceMostrato_ = std::string(c.Codice);
  interprete_->AzzeraPrezziCalcolati();
  std::string testo = db_->TestoConcetto(c);
  // Each kRigoAnalisi marker is taken out of the text shown in DlgBC3VoceEP.
  for (size_t p; (p = testo.find(kRigoAnalisi)) != std::string::npos;) testo.erase(p, kRigoAnalisi.size());
  DlgBC3VoceEP->MmBC3VoceEP->setPlainText(QS(testo));
  TV_Parametri->clear();
  PulisciDettaglioVoce();
  if (c.IsPar()) {
    // Stopped by Esc: the parameter tree and the details stay empty.
    if (!InRicerca([&] { interprete_->CostruisciAlberoParametri(c.Codice); })) return;
    TV_Parametri->setEnabled(true);
    for (const auto& n : interprete_->Radici()) {
      auto* it = new QTreeWidgetItem({QS(n->Testo)});
      // Each tree item keeps its node's address; the nodes belong to the interpreter, and
      // TV_Parametri is cleared before the next build or SvuotaAlbero.
      it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(n.get())));
      ColoreNodo(it, *n);
      TV_Parametri->addTopLevelItem(it);
      RiempiNodi(it, *n);
    }
    MostraVoceParametrica();
    return;
  }
  // A plain item drops the tree of the last parametric one.
  interprete_->SvuotaAlbero();
  EdtCodTariffa->setText(QS(std::string(c.Codice)));
  MmResumen->setPlainText(QS(std::string(c.Riassunto)));
  const std::string esteso(c.TestoEsteso());
  MmTexto->setPlainText(QS(esteso.empty() ? std::string(c.Riassunto) : esteso));
  EdtUM->setText(QS(std::string(c.Unita)));
  // The stored price, with the concept's own decimals.
  EdtPrezzo->setText(QS(InterpreteBC3::Fmt(db_->DecimaliPrezzoDi(c), v.Prezzo[0])));
  if (Scomposto(*db_, c)) {
    AnalisiBC3 a = interprete_->CaricaRighiAnalisi(std::string(c.Codice), RigheConcetto(*db_, c));
    if (a.Completa()) EdtPrezzo->setText(QS(a.Prezzo));
    MostraAnalisi(a);
  }
}

// Adds the node's children only while the item has none, recursively, so a repeated click does not
// add them twice; the interpreter's selected node becomes current with signals blocked, so
// TV_ParametriClick does not run again.
void TWinES_BC3::RiempiNodi(QTreeWidgetItem* item, const NodoParametro& nodo) {
  if (item->childCount() == 0)
    for (const auto& f : nodo.Figli) {
      auto* it = new QTreeWidgetItem({QS(f->Testo)});
      it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(f.get())));
      ColoreNodo(it, *f);
      item->addChild(it);
      RiempiNodi(it, *f);
    }
  if (interprete_->Selezionato() == &nodo) {
    for (QTreeWidgetItem* a = item->parent(); a; a = a->parent()) a->setExpanded(true);
    QSignalBlocker blocco(TV_Parametri);
    TV_Parametri->setCurrentItem(item);
  }
}

// Runs a computation the user can stop with Esc: false at once when one is already running; the
// page, open button and filter are disabled meanwhile; false too when it ended with
// OperazioneAnnullata.
bool TWinES_BC3::InRicerca(const std::function<void()>& ricerca) {
  if (ricerca_) return false;
  ricerca_ = true;
  // The earlier enabled states are restored afterwards, not forced on.
  const bool pagina = Pgc->isEnabled(), apri = BtnApriBC3->isEnabled(), filtro = MenuFiltro->isEnabled();
  Pgc->setEnabled(false);
  BtnApriBC3->setEnabled(false);
  MenuFiltro->setEnabled(false);
  bool finita = true;
  try {
    ricerca();
  } catch (const OperazioneAnnullata&) {
    finita = false;
  }
  ricerca_ = false;
  Pgc->setEnabled(pagina);
  BtnApriBC3->setEnabled(apri);
  MenuFiltro->setEnabled(filtro);
  // Stopped by Esc: the next item is computed again.
  if (!finita && isVisible()) interrompiCalcolo_ = false;
  return finita;
}

// Complete once the node's level reaches the last parameter or the kMassimoParametri cap, e.g.
// with 3 parameters nodes of level 2 and deeper.
bool TWinES_BC3::CombinazioneCompleta(const NodoParametro& nodo) const {
  return nodo.Livello + 1 >= static_cast<int>(kMassimoParametri) || nodo.Livello + 1 >= interprete_->Parametri().Numero();
}

void TWinES_BC3::ColoreNodo(QTreeWidgetItem* item, const NodoParametro& nodo) {
  // A complete combination is written in red: it is what a drag hands over.
  if (CombinazioneCompleta(nodo)) item->setForeground(0, kRosso);
}

void TWinES_BC3::PulisciDettaglioVoce() {
  for (QLineEdit* e : {EdtCodTariffa, EdtUM, EdtPrezzo}) e->clear();
  MmResumen->clear();
  MmTexto->clear();
  GrdRighi->setRowCount(0);
  LblErroreAnalisi->hide();
  LblRighiAnalisi->setText(TitoloRighi(false));
}

// Selects the node in the interpreter under InRicerca, adds its children and expands it, then
// shows the item only when the combination is complete or the interpreter reports an error.
void TWinES_BC3::TV_ParametriClick(QTreeWidgetItem* item) {
  if (!interprete_ || !item) return;
  auto* nodo = reinterpret_cast<NodoParametro*>(item->data(0, Qt::UserRole).value<quintptr>());
  if (!nodo) return;
  if (!InRicerca([&] { interprete_->Seleziona(nodo); })) return;
  RiempiNodi(item, *nodo);
  item->setExpanded(true);
  // Kept for the restore after a drag.
  RigaFocalizzata = GrdEP->currentIndex().row();
  // Options of the next parameter are still to be chosen: no item yet,
  // unless adding them failed (a condition of exclusion that cannot be
  // computed), which the item panel then shows.
  if (!CombinazioneCompleta(*nodo) && interprete_->Parametri().Errore.empty()) {
    PulisciDettaglioVoce();
    return;
  }
  MostraVoceParametrica();
  if (GrdRighi->rowCount() > 0) {
    // The first analysis row becomes current, at the top of the grid.
    GrdRighi->setCurrentCell(0, 0);
    GrdRighi->scrollToTop();
  }
}

void TWinES_BC3::MostraVoceParametrica() {
  // A wait cursor while the interpreter composes the item.
  CursoreAttesa();
  VoceParametrica v = interprete_->MostraVoceParametrica();
  RipristinaCursore();
  EdtCodTariffa->setText(QS(v.Codice));
  MmResumen->setPlainText(QS(v.Riassunto));
  MmTexto->setPlainText(QS(v.Testo));
  EdtUM->setText(QS(v.UnMisura));
  EdtPrezzo->setText(QS(v.Prezzo));
  MostraAnalisi(v.Analisi);
}

}  // namespace tarivox

namespace tarivox {

void TWinES_BC3::ColoriCapitoli() {
  // The selected chapter stands out only while it filters the grid.
  if (MenuFiltro->isChecked())
    ColoriSelezione(DBTL_CAPITOLI, kSelezione, ColoreFinestra());
  else
    ColoriSelezione(DBTL_CAPITOLI, kSfondoAlberi, Qt::black);
}

void TWinES_BC3::MostraRicerca() {
  if (PnlCerca->isVisible()) return;
  // The search panel opens beside the views without narrowing them: the
  // window grows by its width where the screen allows, and stays on it.
  const int prima = GrdEP->width();
  // prima is taken before the panel shows; a grid not yet laid out, at zero width, leaves the
  // window as it is.
  PnlCerca->show();
  const QScreen* s = screen();
  if (!s || isMaximized() || isFullScreen()) return;
  const QRect area = s->availableGeometry();
  const int cornice = frameGeometry().width() - width();
  const int aggiunta = PnlCerca->sizeHint().width() + 6;
  // E.g. an 810-pixel window and a 300-pixel panel give 1116, capped at the screen's width less
  // the frame.
  const int larghezza = std::min(width() + aggiunta, area.width() - cornice);
  if (larghezza <= width() || prima <= 0) return;
  resize(larghezza, height());
  // Clamped so the right edge stays on the screen: an area of 0 to 1919, a width of 1116 and a
  // 16-pixel frame give at most 788.
  const int x = std::max(area.left(), std::min(pos().x(), area.right() + 1 - larghezza - cornice));
  if (x != pos().x()) move(x, pos().y());
}

// Caps one pane at percento of the total and gives the excess to the pane beside it, e.g. sizes
// 700 and 300 with a 50 per cent cap become 500 and 500.
void TWinES_BC3::LimitaSplitter(QSplitter* s, int pannello, int percento) {
  QList<int> misure = s->sizes();
  if (misure.size() < 2) return;
  int totale = 0;
  for (int m : misure) totale += m;
  const int massimo = static_cast<int>(ArrotondaIntero(totale * percento / 100.0));
  if (misure[pannello] <= massimo) return;
  const int eccesso = misure[pannello] - massimo;
  misure[pannello] = massimo;
  // Pane 0's excess goes to pane 1, any other's to pane 0, not spread over a third pane.
  misure[pannello == 0 ? 1 : 0] += eccesso;
  s->setSizes(misure);
}

void TWinES_BC3::MenuFiltroClick() {
  ColoriCapitoli();
  if (!db_) return;
  if (!MenuFiltro->isChecked()) {
    VsBtnChiudiFiltroClick();
    return;
  }
  QTreeWidgetItem* n = DBTL_CAPITOLI->currentItem();
  if (!n) return;
  const std::string id = CP(n->data(0, Qt::UserRole).toString());
  // An empty id or the chapter already filtered does nothing.
  if (id.empty() || id == capitoloFiltro_) return;
  capitoloFiltro_ = id;
  if (!n->parent()) {
    // A top chapter shows every item.
    modello_->Tutte();
  } else {
    FiltroCapitolo f;
    f.Imposta(*db_, id);
    std::vector<size_t> righe;
    // FiltroCapitolo matches exact codes, tried on every Cds_EP row in order.
    for (size_t i = 0; i < db_->Cds_EP.size(); ++i)
      if (f.Accetta(db_->Cds_EP[i].Tariffa())) righe.push_back(i);
    modello_->Righe(std::move(righe));
  }
  VsBtnChiudiFiltro->show();
  // The first row of the new list is shown through currentRowChanged.
  if (modello_->rowCount({}) > 0) GrdEP->setCurrentIndex(modello_->index(0, 0));
}

void TWinES_BC3::VsBtnChiudiFiltroClick() {
  {
    QSignalBlocker blocco(MenuFiltro);
    MenuFiltro->setChecked(false);
  }
  ColoriCapitoli();
  capitoloFiltro_.clear();
  VsBtnChiudiFiltro->hide();
  if (!db_) return;
  modello_->Tutte();
  // Back to the item shown.
  for (size_t i = 0; i < db_->Cds_EP.size(); ++i)
    if (db_->Cds_EP[i].Tariffa() == codiceMostrato_) {
      // The item's position in the unfiltered grid, -1 when the model does not show it.
      const int v = modello_->Vista(i);
      if (v >= 0) {
        // Blocked: the item is already in the detail panel, so MostraVoce does not run again.
        QSignalBlocker blocco(GrdEP->selectionModel());
        GrdEP->setCurrentIndex(modello_->index(v, 0));
        GrdEP->scrollTo(modello_->index(v, 0));
      }
      break;
    }
}

void TWinES_BC3::EspandeTuttoClick() {
  if (DBTL_CAPITOLI->topLevelItemCount() == 0) return;
  QTreeWidgetItem* focalizzato = DBTL_CAPITOLI->currentItem();
  // Depth first with a stack, starting from the first top node; the current node is then scrolled
  // into view.
  std::vector<QTreeWidgetItem*> pila{DBTL_CAPITOLI->topLevelItem(0)};
  while (!pila.empty()) {
    QTreeWidgetItem* n = pila.back();
    pila.pop_back();
    n->setExpanded(true);
    for (int i = 0; i < n->childCount(); ++i) pila.push_back(n->child(i));
  }
  if (focalizzato) DBTL_CAPITOLI->scrollToItem(focalizzato);
}

void TWinES_BC3::RestringeTutto1Click() {
  if (DBTL_CAPITOLI->topLevelItemCount() == 0) return;
  // The same walk as EspandeTuttoClick, collapsing each node.
  std::vector<QTreeWidgetItem*> pila{DBTL_CAPITOLI->topLevelItem(0)};
  while (!pila.empty()) {
    QTreeWidgetItem* n = pila.back();
    pila.pop_back();
    n->setExpanded(false);
    for (int i = 0; i < n->childCount(); ++i) pila.push_back(n->child(i));
  }
}

void TWinES_BC3::VaiARisultato(int riga) {
  // The panel's result row mapped to a Cds_EP row; -1 ends here.
  const int voce = PnlCerca->RigaVoce(riga);
  if (voce < 0) return;
  // A result hidden by the chapter filter leaves the grid where it is.
  const int v = modello_->Vista(static_cast<size_t>(voce));
  if (v < 0) return;
  GrdEP->setCurrentIndex(modello_->index(v, 0));
  GrdEP->scrollTo(modello_->index(v, 0));
}

}  // namespace tarivox
