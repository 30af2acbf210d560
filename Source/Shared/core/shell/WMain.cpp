/*
 * The program's main window, built in code: a row of tool buttons, then a splitter with the
 * procedure tree on the left and, on the right, a read-only help pane over a bar that runs a
 * procedure or opens a page. The constructor registers the window where WinMain() can reach it,
 * resolves the edition, builds the form, fills the tree from the edition's procedure table and
 * loads the help text. Each node stores its row index under a custom role, and RigaDi maps it back
 * to a Procedura. Selection, clicks, Enter, the play button and the bar all dispatch on that row's
 * action. Converter forms, the BC3 browser and detached starts go through hooks held in
 * function-local statics, which every window shares.
 */
#include "Shared/core/shell/WMain.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Platform/tarivoxerror.h"
#include "Platform/qt/desktop.h"
#include "Platform/qt/singleinstance.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/shell/DlgAbout.h"
#include "Shared/core/shell/DlgAboutIniziale.h"
#include "Shared/core/shell/DlgCerca.h"
#include "Shared/core/shell/DlgModificaMargini.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/pictures.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/rtfreader.h"
#include "Shared/core/shell/startup.h"
#include "Shared/core/shell/webpages.h"

namespace tarivox {

namespace {

// The role under which each node keeps its index into the edition's procedure table; UserRole + 1
// stays clear of Qt's own roles and of UserRole itself.
constexpr int kRuoloRiga = Qt::UserRole + 1;
// The caption of the BC3 node, whatever the edition: the second instance
// opens the browser under it.
const char* const kCaptionBC3 = "Bases de precios Formato Est\xE1ndar BC3";

// A function-local static, so the pointer needs no global initialisation order; the constructor
// sets it and the destructor clears it.
TWinMain*& Istanza() {
  static TWinMain* w = nullptr;
  return w;
}

// Each hook is set through a static Imposta... setter, possibly before any window exists, and is
// read only when a procedure runs; an empty hook means the feature is unavailable.
CreaFormHook& HookForm() {
  static CreaFormHook h;
  return h;
}

BrowserBC3Hook& HookBrowser() {
  static BrowserBC3Hook h;
  return h;
}

AvviaProcessoHook& HookProcesso() {
  static AvviaProcessoHook h;
  return h;
}

// Shows a localised text in an information box whose title is the localised word for information.
void Informa(const Risorsa& testo) {
  const TKVL10n& l = KVL10n();
  MostraAvviso(l.Testo(testo), l.Testo(ris::Informazione), mb::ICONINFORMATION);
}

// The selected node's background.
class DelegatoNodo : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The selected row gets a fixed teal fill and white text whatever the style's palette; the copy
  // o leaves the caller's option untouched, and the base delegate then draws the text and icon
  // over the fill.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    if (o.state & QStyle::State_Selected) {
      p->fillRect(o.rect, QColor(64, 128, 128));
      o.palette.setColor(QPalette::Highlight, QColor(64, 128, 128));
      o.palette.setColor(QPalette::HighlightedText, Qt::white);
    }
    QStyledItemDelegate::paint(p, o, index);
  }
};

}  // namespace

// Worked: a monitor 1280 wide, a desktop 1024 high and a browser 800 wide give QRect(470, 0, 800,
// 984); a monitor 800 wide gives a left edge of 0. The width is always the browser's own and is
// not clipped to the monitor.
QRect PosizioneBrowserBC3(int larghezzaMonitor, int altezzaDesktop, int larghezzaBrowser) {
  const int sinistra = larghezzaMonitor <= 800 ? 0 : larghezzaMonitor - 810;
  return QRect(sinistra, 0, larghezzaBrowser, altezzaDesktop - 40);
}

// Null before the first window is built and after it is destroyed.
TWinMain* WinMain() { return Istanza(); }

// Hooks are static, so a new hook replaces the old one for every window, and any later call sees
// it.
void TWinMain::ImpostaCreaForm(CreaFormHook hook) { HookForm() = std::move(hook); }
void TWinMain::ImpostaBrowserBC3(BrowserBC3Hook hook) { HookBrowser() = std::move(hook); }
void TWinMain::ImpostaAvviaProcesso(AvviaProcessoHook hook) { HookProcesso() = std::move(hook); }

// The order matters: the instance pointer comes first, the edition is resolved before the tree is
// filled, and translation runs after the widgets exist so that it can find them by object name.
TWinMain::TWinMain() {
  Istanza() = this;
  setObjectName(QStringLiteral("WinMain"));
  // False when the language code names no edition; the tree then stays empty, and RigaDi returns
  // nullptr for every node.
  haEdizione_ = EdizioneDaCodice(KVL10n().Codice, edizione_);
  CostruisciForm();
  KVL10n().TraduciForm(this, "TWinMain");
  // What the form's creation does.
  RegistraVersione();
  CaricaAlberoEHelp();
  BtnVerifRicalAnalisi->hide();
  // The running instance answers a second start, except the one started to
  // open the BC3 browser.
  if (!AvviatoNoCtrlEsec()) {
    // The server listens under the instance message and answers a second start through
    // RispostaIstanza, which brings this window forward.
    server_ = std::make_unique<ServerIstanza>(QString::fromStdString(MessaggioIstanza()),
                                              [this] { return RispostaIstanza(); });
    server_->Ascolta();
  } else {
    // A process started with /noCtrlEsec (see AvviaSecondaIstanza) opens the browser at once and
    // keeps no server.
    ApriBC3(kCaptionBC3);
  }
}

TWinMain::~TWinMain() {
  // Clears the shared pointer only while it still names this window, so a newer window's
  // registration survives.
  if (Istanza() == this) Istanza() = nullptr;
}

// Every control gets an object name, because KVL10n().TraduciForm looks controls up by that string
// after construction.
void TWinMain::CostruisciForm() {
  setWindowTitle(QStringLiteral("Tarivox"));
  resize(790, 493);
  auto* sfondo = new QWidget(this);
  sfondo->setObjectName(QStringLiteral("PnlSfondo"));
  sfondo->setMinimumSize(433, 387);
  setCentralWidget(sfondo);
  auto* colonna = new QVBoxLayout(sfondo);
  colonna->setContentsMargins(4, 0, 4, 4);
  colonna->setSpacing(4);

  ShaderTop = new QFrame(sfondo);
  ShaderTop->setObjectName(QStringLiteral("ShaderTop"));
  ShaderTop->setFixedHeight(4);
  colonna->addWidget(ShaderTop);

  // The row of picture buttons.
  auto* riga = new QHBoxLayout;
  riga->setSpacing(2);
  // Buttons are added to riga in call order, which fixes their left-to-right order; the stretch
  // added before VsBtnEsci pushes that button to the right edge.
  auto Pulsante = [&](const char* nome, const char* suggerimento, QStyle::StandardPixmap icona) {
    auto* b = new QToolButton(sfondo);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setIcon(style()->standardIcon(icona));
    b->setFixedSize(25, 25);
    b->setAutoRaise(true);
    riga->addWidget(b);
    return b;
  };
  VsBtnAvvConv = Pulsante("VsBtnAvvConv", "Avvia procedura di conversione", QStyle::SP_MediaPlay);
  VsBtnStampa = Pulsante("VsBtnStampa", "Stampa il manuale della procedura selezionata", QStyle::SP_FileDialogDetailedView);
  VsBtnManuale = Pulsante("VsBtnManuale", "Apri manuale", QStyle::SP_DialogHelpButton);
  VsBtnCerca = Pulsante("VsBtnCerca", "Cerca procedura di conversione", QStyle::SP_FileDialogContentsView);
  VsBtnAggiornamenti = Pulsante("VsBtnAggiornamenti", "Aggiornamenti da internet", QStyle::SP_BrowserReload);
  VsBtnInformazioni = Pulsante("VsBtnInformazioni", "Informazioni", QStyle::SP_MessageBoxInformation);
  BtnVerifRicalAnalisi = Pulsante("BtnVerifRicalAnalisi", "Verifica ricalcolo analisi", QStyle::SP_DialogApplyButton);
  LblVersioneSVILUPPO = new QLabel(QStringLiteral(" * * * * * *  Versione  SVILUPPO  * * * * * "), sfondo);
  LblVersioneSVILUPPO->setObjectName(QStringLiteral("LblVersioneSVILUPPO"));
  LblVersioneSVILUPPO->hide();
  riga->addWidget(LblVersioneSVILUPPO);
  riga->addStretch();
  VsBtnEsci = Pulsante("VsBtnEsci", "Chiudi Tarivox", QStyle::SP_DialogCloseButton);
  colonna->addLayout(riga);

  SplitterNav = new QSplitter(Qt::Horizontal, sfondo);
  // The object name differs from the member's name; translation goes by this string.
  SplitterNav->setObjectName(QStringLiteral("SplitterNavOld"));
  SplitterNav->setHandleWidth(8);
  SplitterNav->setChildrenCollapsible(false);
  colonna->addWidget(SplitterNav, 1);

  TreeViewProcedure = new QTreeWidget(SplitterNav);
  TreeViewProcedure->setObjectName(QStringLiteral("TreeViewProcedure"));
  TreeViewProcedure->setHeaderHidden(true);
  TreeViewProcedure->setColumnCount(1);
  TreeViewProcedure->setIndentation(20);
  TreeViewProcedure->setRootIsDecorated(true);
  TreeViewProcedure->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeViewProcedure->setMouseTracking(true);
  TreeViewProcedure->setItemDelegate(new DelegatoNodo(TreeViewProcedure));
  // Captions that differ only at their end (the Pavia and Brescia editions)
  // stay told apart in a narrow tree: the middle is elided, never the end,
  // and the whole caption is the node's tip.
  TreeViewProcedure->setTextElideMode(Qt::ElideMiddle);
  TreeViewProcedure->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TreeViewProcedure->header()->setStretchLastSection(false);
  TreeViewProcedure->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  TreeViewProcedure->setStyleSheet(QStringLiteral("QTreeWidget { background: #EAEAEA; }"));
  TreeViewProcedure->installEventFilter(this);

  auto* destra = new QWidget(SplitterNav);
  destra->setObjectName(QStringLiteral("PnlDx"));
  auto* colonnaDx = new QVBoxLayout(destra);
  colonnaDx->setContentsMargins(0, 0, 0, 0);
  colonnaDx->setSpacing(0);
  RchEdtHelpShow = new QTextEdit(destra);
  RchEdtHelpShow->setObjectName(QStringLiteral("RchEdtHelpShow"));
  RchEdtHelpShow->setReadOnly(true);
  RchEdtHelpShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  colonnaDx->addWidget(RchEdtHelpShow, 1);

  PnlBottom = new QFrame(destra);
  PnlBottom->setObjectName(QStringLiteral("PnlBottom"));
  PnlBottom->setFixedHeight(41);
  auto* barra = new QHBoxLayout(PnlBottom);
  barra->setContentsMargins(6, 4, 6, 4);
  barra->setSpacing(6);  // the label ends 6 pixels left of the button
  barra->addStretch();
  LblBtnEsegui = new QLabel(PnlBottom);
  LblBtnEsegui->setObjectName(QStringLiteral("LblBtnEsegui"));
  barra->addWidget(LblBtnEsegui);
  BtnEsegui = new QPushButton(PnlBottom);
  BtnEsegui->setObjectName(QStringLiteral("BtnEsegui"));
  barra->addWidget(BtnEsegui);
  colonnaDx->addWidget(PnlBottom);

  SplitterNav->addWidget(TreeViewProcedure);
  SplitterNav->addWidget(destra);
  // The first split is 241 pixels for the tree and 790 - 241 - 8 = 541 for the help side.
  // AllargaAlbero recomputes the split on first show, and stretch factor 1 gives any later growth
  // to the help side.
  SplitterNav->setSizes({241, 790 - 241 - 8});
  SplitterNav->setStretchFactor(1, 1);

  // currentItemChanged also fires on keyboard navigation, so the help follows the arrow keys;
  // itemClicked also updates the play button, and a double click runs the procedure.
  connect(TreeViewProcedure, &QTreeWidget::currentItemChanged, this, [this] { TreeViewProcedure_Change(); });
  connect(TreeViewProcedure, &QTreeWidget::itemClicked, this, [this] { TreeViewProcedure_Click(); });
  connect(TreeViewProcedure, &QTreeWidget::itemDoubleClicked, this, [this] { EseguiProcedura(); });
  connect(VsBtnAvvConv, &QToolButton::clicked, this, [this] { EseguiProcedura(); });
  connect(VsBtnStampa, &QToolButton::clicked, this, [this] { Stampa1Click(); });
  connect(VsBtnManuale, &QToolButton::clicked, this, [this] { MANUALETarivox1Click(); });
  connect(VsBtnCerca, &QToolButton::clicked, this, [this] { mnCercaClick(); });
  connect(VsBtnAggiornamenti, &QToolButton::clicked, this, [this] { AggiornamentidaInternet1Click(); });
  connect(VsBtnEsci, &QToolButton::clicked, this, &QWidget::close);
  connect(VsBtnInformazioni, &QToolButton::clicked, this, [this] { Informazioni1Click(); });
  connect(BtnEsegui, &QPushButton::clicked, this, [this] { BtnEseguiClick(); });
  // Draws the top band from the palette; changeEvent repeats this on each PaletteChange.
  AdattaColori();
}

void TWinMain::CaricaAlberoEHelp() {
  AggiungiProcedure();
  // The help text: the manual's version when the estimating product started
  // the program.
  const std::string codice = KVL10n().Codice;
  // The file is Tarivox.<code>.rtf when ArgomentoVuotoOCalcora holds and
  // TarivoxProgramma.<code>.rtf otherwise, under Resources/<code>. Each folder name is matched
  // ignoring case, and any step that is not found empties the path.
  const std::string nome = (ArgomentoVuotoOCalcora() ? "Tarivox." : "TarivoxProgramma.") + codice + ".rtf";
  std::string cartella = TrovaIgnorandoMaiuscole(DirProgramma(), "Resources");
  std::string percorso = cartella.empty() ? "" : TrovaIgnorandoMaiuscole(cartella + "/", codice);
  percorso = percorso.empty() ? "" : TrovaIgnorandoMaiuscole(percorso + "/", nome);
  // A missing manual is reported, but the window still opens with an empty help pane; a read or
  // parse error is shown as an error box.
  if (percorso.empty() || !EsisteFile(percorso)) {
    const TKVL10n& l = KVL10n();
    MostraAvviso(l.Testo(ris::MancaManuale), l.Testo(ris::Informazione), mb::ICONINFORMATION);
  } else {
    try {
      Aiuto.Carica(LeggiFile(percorso));
    } catch (const TarivoxError& e) {
      MostraAvviso(e.Messaggio(), Didascalia::Errore, mb::ICONERROR);
    }
  }
  // Nothing is selected yet: the bar stays hidden and the play button disabled until a click on a
  // row enables it.
  PnlBottom->hide();
  VsBtnAvvConv->setEnabled(false);
}

void TWinMain::AggiungiProcedure() {
  TreeViewProcedure->clear();
  if (!haEdizione_) return;
  const std::vector<Procedura>& tabella = TabellaProcedure(edizione_);
  QTreeWidgetItem* gruppo = nullptr;
  for (std::size_t i = 0; i < tabella.size(); ++i) {
    const Procedura& p = tabella[i];
    QTreeWidgetItem* nodo;
    // Rows nest one level deep: a level-0 row opens a new top-level group, and a deeper row goes
    // under the last group, or at top level when no group has appeared yet.
    if (p.livello == 0 || !gruppo) {
      nodo = new QTreeWidgetItem(TreeViewProcedure);
      if (p.livello == 0) gruppo = nodo;
    } else {
      nodo = new QTreeWidgetItem(gruppo);
    }
    nodo->setText(0, QS(p.caption));
    nodo->setToolTip(0, QS(p.caption));
    nodo->setData(0, kRuoloRiga, static_cast<int>(i));
  }
  // Icons are set in a second pass, once every node and its row index exist.
  for (QTreeWidgetItem* n = TreeViewProcedure->topLevelItem(0); n; n = NodoSuccessivo(n))
    n->setIcon(0, IconaNodo(IndiceImmagine(n)));
}

const Procedura* TWinMain::RigaDi(QTreeWidgetItem* nodo) const {
  if (!nodo || !haEdizione_) return nullptr;
  const std::vector<Procedura>& tabella = TabellaProcedure(edizione_);
  // A node without the role converts to 0, which is row 0; the range check turns a stale index
  // into nullptr.
  const int i = nodo->data(0, kRuoloRiga).toInt();
  return i >= 0 && i < static_cast<int>(tabella.size()) ? &tabella[i] : nullptr;
}

bool TWinMain::NodoGenerale(QTreeWidgetItem* nodo) const {
  const Procedura* p = RigaDi(nodo);
  return p && p->azione == AzioneProcedura::Generale;
}

// The picture is 1 for a node without a row and by default, and 0 for a group row unless it is the
// request-conversion page. Editions make exceptions by exact caption, compared byte for byte, so
// the double space in the Forlì caption must match the table; ES picks picture 2 for the BC3
// action.
int TWinMain::IndiceImmagine(QTreeWidgetItem* nodo) const {
  const Procedura* p = RigaDi(nodo);
  if (!p) return 1;
  if (p->livello == 0 && p->form != kPaginaRichiestaConversione) return 0;
  const std::string& c = p->caption;
  switch (edizione_) {
    case Edizione::IT:
      if (c == "Prezzi informativi opere edili C.C.I.A.A. MILANO" ||
          c == "Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA")
        return 2;
      if (c == "Prezzario edile C.C.I.A.A. Provincia di PAVIA II Sem 2013") return 3;
      return 1;
    case Edizione::FR: return c == "Batiprix" ? 3 : 1;
    case Edizione::ES: return p->azione == AzioneProcedura::BrowserBC3 ? 2 : 1;
    default: return 1;
  }
}

// showEvent fires again on each restore, so mostrata_ limits this work to the first show; the tree
// is widened here because the screen and frame geometry are known only once the window is shown.
void TWinMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (mostrata_) return;
  mostrata_ = true;
  if (haEdizione_) {
    MostraBloccoHelp(TitoloGenerale(KVL10n().Codice));
    setWindowTitle(QStringLiteral("Tarivox  v. ") + QS(VersioneStr()));
    TreeViewProcedure->setFocus();
  }
  LblVersioneSVILUPPO->hide();
  BtnVerifRicalAnalisi->hide();
  AllargaAlbero();
}

// The width is summed once per node, and the widest node decides the result.
int TWinMain::LarghezzaAlbero() const {
  // Every caption whole: its indentation, its picture and its text, with
  // the room of the item's margins and of the tree's frame and scroll bar.
  const QFontMetrics fm(TreeViewProcedure->font());
  const int figura = TreeViewProcedure->iconSize().isValid() ? TreeViewProcedure->iconSize().width() : 16;
  int massima = 0;
  for (QTreeWidgetItemIterator it(TreeViewProcedure); *it; ++it) {
    // Levels count from 1, so even a top-level node gets one indentation. Worked: a child at level
    // 2, with indentation 20, a 16-pixel icon and text 300 wide, needs 40 + 16 + 12 + 300 = 368.
    int livello = 1;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++livello;
    massima = std::max(massima, livello * TreeViewProcedure->indentation() + figura + 12 +
                                    fm.horizontalAdvance((*it)->text(0)));
  }
  return massima + 2 * TreeViewProcedure->frameWidth() +
         TreeViewProcedure->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
}

void TWinMain::AllargaAlbero() {
  // The tree starts wide enough for its longest caption where the screen
  // allows, the window growing for it and the help pane keeping room to be
  // read; captions are shortened only on a screen too narrow for them.
  constexpr int kAiutoMinimo = 380;
  const int voluta = std::max(241, LarghezzaAlbero());
  const int maniglia = SplitterNav->handleWidth();
  // resto is the window width outside the splitter. The wanted width is tree + handle + 380 for
  // the help pane + resto, clipped to the available area less the window frame, and the window
  // moves left when its right edge would leave the screen. A maximised or full-screen window keeps
  // its size, and only the split changes.
  const int resto = std::max(0, width() - SplitterNav->width());
  int totale = SplitterNav->width();
  if (!isMaximized() && !isFullScreen()) {
    int larghezza = std::max(width(), voluta + maniglia + kAiutoMinimo + resto);
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      const int cornice = frameGeometry().width() - width();
      larghezza = std::min(larghezza, area.width() - cornice);
      if (larghezza != width()) resize(larghezza, height());
      const int x = std::max(area.left(), std::min(pos().x(), area.right() + 1 - larghezza - cornice));
      if (x != pos().x()) move(x, pos().y());
    }
    totale = larghezza - resto;
  }
  // Worked: totale 1000, handle 8 and voluta 500 give max(241, min(500, 612)) = 500, leaving 492
  // for the help. With totale 600, min(500, 212) = 212 is raised to the floor of 241, and the help
  // gets 351, less than 380.
  const int sinistra = std::max(241, std::min(voluta, totale - maniglia - kAiutoMinimo));
  SplitterNav->setSizes({sinistra, std::max(0, totale - maniglia - sinistra)});
}

void TWinMain::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // The splash goes when the main window takes the focus.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) ChiudiSplash();
  // Keeps the top band in step with the system theme.
  if (e->type() == QEvent::PaletteChange) AdattaColori();
}

bool TWinMain::eventFilter(QObject* o, QEvent* e) {
  // The filter is installed on the tree in CostruisciForm. Return or Enter runs the current
  // procedure and F3 opens the search; returning true keeps the tree from also handling the key.
  if (o == TreeViewProcedure && e->type() == QEvent::KeyPress) {
    const int tasto = static_cast<QKeyEvent*>(e)->key();
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
      EseguiProcedura();
      return true;
    }
    if (tasto == Qt::Key_F3) {
      mnCercaClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(o, e);
}

void TWinMain::AdattaColori() {
  const QColor sfondo = palette().color(QPalette::Window);
  // The band fades from the window colour lightened to 130% at the left to the plain window colour
  // at the right.
  ShaderTop->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);")
                               .arg(sfondo.lighter(130).name(), sfondo.name()));
}

void TWinMain::TreeViewProcedure_Change() {
  // The bar is hidden first and comes back only through ImpostaPannelloEsegui, so a general node,
  // a node without a row, or edition EN leaves it hidden.
  PnlBottom->hide();
  QTreeWidgetItem* nodo = TreeViewProcedure->currentItem();
  const Procedura* riga = RigaDi(nodo);
  if (!riga) return;
  if (riga->azione == AzioneProcedura::Generale) {
    MostraBloccoHelp(TitoloGenerale(KVL10n().Codice));
  } else {
    MostraBloccoHelp(kMarcaProcedura + riga->caption);
    if (edizione_ != Edizione::EN) ImpostaPannelloEsegui(riga->caption);
  }
}

void TWinMain::TreeViewProcedure_Click() {
  // Repeats the change handler, then enables the play button only for a row that is not a general
  // node.
  TreeViewProcedure_Change();
  const Procedura* riga = RigaDi(TreeViewProcedure->currentItem());
  VsBtnAvvConv->setEnabled(riga && riga->azione != AzioneProcedura::Generale);
}

// Shared by a double click, Enter, the play button and a bar holding no URL. A web-page row stores
// its URL, then goes through BtnEseguiClick, which opens it.
void TWinMain::EseguiProcedura() {
  QTreeWidgetItem* nodo = TreeViewProcedure->currentItem();
  const Procedura* riga = RigaDi(nodo);
  if (!riga) return;
  switch (riga->azione) {
    case AzioneProcedura::Generale: break;
    case AzioneProcedura::Convertitore: LanciaConvertitore(*riga, riga->caption); break;
    case AzioneProcedura::BrowserBC3: ApriBC3(riga->caption); break;
    case AzioneProcedura::PaginaWeb: {
      UrlEsegui = UrlDiRiga(*riga);
      BtnEseguiClick();
      break;
    }
  }
}

void TWinMain::LanciaConvertitore(const Procedura& riga, const std::string& caption) {
  // The form does all its work while it is shown; the main window owns no
  // conversion.
  QDialog* form = HookForm() ? HookForm()(riga.form, caption, this) : nullptr;
  if (!form) {
    Informa(ris::NonDisponibile);
    return;
  }
  form->exec();
  delete form;
}

std::string TWinMain::UrlDiRiga(const Procedura& riga) const {
  // Only the two page forms map to a URL; any other form gives an empty string.
  if (riga.form == kPaginaBancheDati) return UrlBancheDati();
  if (riga.form == kPaginaRichiestaConversione) return UrlRichiestaConversione(KVL10n().Codice);
  return "";
}

void TWinMain::MostraBloccoHelp(const std::string& chiave) {
  // For code PTB only, the bar is hidden when a block other than the current one is asked for,
  // unless the key is the bare procedure mark. A key without a block leaves the pane as it was; a
  // loaded block opens scrolled to its start.
  if (KVL10n().Codice == "PTB" && chiave != kMarcaProcedura && chiave != Aiuto.ChiaveCorrente()) PnlBottom->hide();
  std::optional<std::string> rtf = Aiuto.Blocco(KVL10n().Codice, chiave);
  if (!rtf) return;
  CaricaRTF(*rtf, RchEdtHelpShow->document());
  RchEdtHelpShow->verticalScrollBar()->setValue(0);
  RchEdtHelpShow->moveCursor(QTextCursor::Start);
}

// Web-page rows get their URL and a prompt that names the database page or the request page. Other
// rows leave UrlEsegui empty, so the button falls back to EseguiProcedura. A window without an
// edition, or with edition EN, returns before the bar is shown.
void TWinMain::ImpostaPannelloEsegui(const std::string& caption) {
  const TKVL10n& l = KVL10n();
  BtnEsegui->setText(QS(l.Testo(ris::Esegui)));
  UrlEsegui.clear();
  if (!haEdizione_ || edizione_ == Edizione::EN) return;
  const Procedura* riga = TrovaProcedura(edizione_, caption);
  if (riga && riga->azione == AzioneProcedura::PaginaWeb) {
    UrlEsegui = UrlDiRiga(*riga);
    LblBtnEsegui->setText(QS(l.Testo(riga->form == kPaginaBancheDati ? ris::SelezionaBancheDati
                                                                      : ris::SelezionaRichiesta)));
  } else {
    LblBtnEsegui->setText(QS(l.Testo(ris::SelezionaProcedura)));
  }
  PnlBottom->show();
}

void TWinMain::BtnEseguiClick() {
  if (UrlEsegui.empty()) {
    EseguiProcedura();
    return;
  }
  // ApriUrl returning false, for example with no browser available, is reported as an error.
  if (!ApriUrl(QUrl(QString::fromStdString(UrlEsegui)))) {
    MostraAvviso(KVL10n().Testo(ris::NoBrowser), Didascalia::Errore, mb::ICONERROR);
  }
}

void TWinMain::MANUALETarivox1Click() {
  CursoreAttesa();
  const std::string codice = KVL10n().Codice;
  // The same file naming as the help text, except that only an empty start argument chooses the
  // name Tarivox.<code>.rtf. The desktop's handler is tried first, and the wait cursor is restored
  // before any message box.
  const std::string nome = (ArgomentoAvvio().empty() ? "Tarivox." : "TarivoxProgramma.") + codice + ".rtf";
  std::string percorso = TrovaIgnorandoMaiuscole(DirProgramma(), "Resources");
  percorso = percorso.empty() ? "" : TrovaIgnorandoMaiuscole(percorso + "/", codice);
  percorso = percorso.empty() ? "" : TrovaIgnorandoMaiuscole(percorso + "/", nome);
  const bool esiste = !percorso.empty() && EsisteFile(percorso);
  bool aperto = esiste && ApriDocumento(QString::fromStdString(percorso));
  // No desktop program for rich text: the manual is shown here, with the
  // reader of the help pane. Only a manual that is missing or cannot be
  // read is reported as not installed.
  if (esiste && !aperto) aperto = MostraManuale(percorso);
  RipristinaCursore();
  if (!aperto) MostraAvviso(KVL10n().Testo(ris::NoManuale), Didascalia::Errore, mb::ICONERROR);
}

bool TWinMain::MostraManuale(const std::string& percorso) {
  std::string rtf;
  try {
    rtf = LeggiFile(percorso);
  } catch (const std::exception&) {
    return false;
  }
  if (rtf.empty()) return false;
  // One viewer at a time: an earlier one still open is closed and deletes itself
  // (WA_DeleteOnClose), and the QPointer turns null once that window is destroyed.
  if (FinestraManuale) FinestraManuale->close();
  auto* finestra = new QDialog(this);
  finestra->setObjectName(QStringLiteral("FinestraManuale"));
  finestra->setAttribute(Qt::WA_DeleteOnClose);
  // The title shows the file name after the last slash; with no slash, find_last_of gives npos,
  // and npos + 1 wraps to 0, so the whole path is shown.
  finestra->setWindowTitle(QStringLiteral("Tarivox - ") + QS(percorso.substr(percorso.find_last_of('/') + 1)));
  auto* l = new QVBoxLayout(finestra);
  l->setContentsMargins(0, 0, 0, 0);
  auto* testo = new QTextEdit(finestra);
  testo->setObjectName(QStringLiteral("RchEdtManuale"));
  testo->setReadOnly(true);
  CaricaRTF(rtf, testo->document());
  testo->moveCursor(QTextCursor::Start);
  l->addWidget(testo);
  // As large as the main window, within the screen.
  QSize dimensione(std::max(width(), 760), std::max(height(), 560));
  // Worked: a main window of 700 x 500 gives 760 x 560; on an available area of 1366 x 728, the
  // bound is 1326 x 668, so 760 x 560 is kept.
  if (const QScreen* s = screen()) dimensione = dimensione.boundedTo(s->availableGeometry().size() - QSize(40, 60));
  finestra->resize(dimensione);
  finestra->show();
  FinestraManuale = finestra;
  return true;
}

void TWinMain::AggiornamentidaInternet1Click() {
  CursoreAttesa();
  const std::string url = UrlAggiornamenti(KVL10n().Codice, VersioneProgramma(), VersioneStr(), DirProgramma());
  // The URL carries the language code, both version forms and the program folder; it is parsed in
  // strict mode.
  const bool aperto = ApriUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
  RipristinaCursore();
  if (!aperto) MostraAvviso(KVL10n().Testo(ris::NoBrowser), Didascalia::Errore, mb::ICONERROR);
}

void TWinMain::Stampa1Click() {
  // The dialog receives the stored margins, but the four sides are then reset to 20 each time. The
  // margins are saved only when the dialog is accepted, and cancelling the printer choice still
  // keeps them.
  TDialogEDMargini dialogo(this, margini);
  // Every side starts from 20 millimetres.
  dialogo.EDSinistro->setValue(20);
  dialogo.EDSuperiore->setValue(20);
  dialogo.EDDestro->setValue(20);
  dialogo.EDInferiore->setValue(20);
  dialogo.move(geometry().center() - QPoint(dialogo.width() / 2, dialogo.height() / 2));
  if (dialogo.exec() != QDialog::Accepted) return;
  margini = dialogo.LeggiMargini();
  QPrinter stampante(QPrinter::HighResolution);
  // No printer set up as the default: the user picks one, or a PDF file.
  if (!PreparaStampante(stampante, this)) return;
  StampaHelp(stampante);
}

bool TWinMain::StampaHelp(QPrinter& stampante) {
  // Prints the help pane's document as currently loaded, with the stored margins.
  return StampaDocumento(*RchEdtHelpShow->document(), stampante, margini);
}

void TWinMain::ApriBC3(const std::string& caption) {
  // The window stays minimised while the browser runs, and every path that keeps this instance
  // restores it.
  setWindowState(windowState() | Qt::WindowMinimized);
  if (!ArgomentoAvvio().empty() && !AvviatoNoCtrlEsec()) {
    // Started by the estimating product: the browser runs in an instance of
    // its own, and this one ends.
    const std::string cartella = DirProgramma();
    // The server stops listening before the start and listens again if the start fails;
    // processEvents lets the minimise take effect first.
    if (server_) server_->Chiudi();
    QApplication::processEvents();
    if (AvviaSecondaIstanza(cartella)) {
      close();
      return;
    }
    // The new instance did not start: this one stays and says so.
    if (server_) server_->Ascolta();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    Informa(ris::NoSecondaIstanza);
    return;
  }
  // Placed from the primary screen's width and the virtual desktop's height, with 1024 x 768 when
  // there is no screen; libera runs before the dialog is deleted.
  QDialog* browser = HookBrowser().crea ? HookBrowser().crea(this) : nullptr;
  if (!browser) {
    Informa(ris::NonDisponibile);
  } else {
    browser->setWindowTitle(QS(caption));
    QScreen* schermo = QGuiApplication::primaryScreen();
    const QRect monitor = schermo ? schermo->geometry() : QRect(0, 0, 1024, 768);
    const QRect desktop = schermo ? schermo->virtualGeometry() : monitor;
    browser->setGeometry(PosizioneBrowserBC3(monitor.width(), desktop.height(), browser->width()));
    browser->exec();
    if (HookBrowser().libera) HookBrowser().libera(browser);
    delete browser;
  }
  setWindowState(windowState() & ~Qt::WindowMinimized);
}

bool TWinMain::AvviaSecondaIstanza(const std::string& cartella) {
  // The file name is what follows the folder prefix in the program's path, and it is appended to
  // cartella unchanged. The /noCtrlEsec argument makes the new process open the browser from its
  // constructor; a set hook replaces QProcess::startDetached.
  const std::string nomeFile = PercorsoProgramma().substr(CartellaPercorsoProgramma().size());
  const QString programma = QString::fromStdString(cartella + nomeFile);
  const QStringList argomenti{QStringLiteral("/noCtrlEsec")};
  if (HookProcesso()) return HookProcesso()(programma, argomenti);
  return QProcess::startDetached(programma, argomenti);
}

void TWinMain::mnCercaClick() {
  // The callback runs the click handler, so a node found by the search updates the help and the
  // play button just as a click would.
  TDlgTrova dialogo(TreeViewProcedure, this, [this] { TreeViewProcedure_Click(); });
  dialogo.exec();
}

void TWinMain::Informazioni1Click() {
  {
    // The inner scope destroys the about box before the splash appears; changeEvent closes the
    // splash once the main window is active again.
    TDlgAboutTarivox dialogo(this);
    dialogo.exec();
  }
  MostraSplash();
  ScriviVersioneSplash();
}

// Always returns true once the window has been shown, raised and activated.
bool TWinMain::RispostaIstanza() {
  // A second start: this window comes forward, restored if minimised.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace tarivox
