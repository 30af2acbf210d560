#include "ES/forms/WES_BC3.h"

#include <QAbstractTableModel>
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
#include <QComboBox>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "ES/bc3ricerca.h"
#include "ES/forms/DlgBC3VoceEP.h"
#include "ES/forms/DlgSceltaPrezzi.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/qtesto.h"

namespace tarivox {

namespace {

std::string& CartellaCache() {
  static std::string c;
  return c;
}

const char* const kGuida =
    "   Che fare: \r\n\r\n"
    "1. Selezionare singolarmente i tre Capitoli di livello pi\xF9 alto e trascinarli nella sezione \"Capitoli e "
    "Categorie\" dei \"Dati Generali\" del Documento di Calcora.\r\n"
    "2. Selezionare la voce di Elenco Prezzi che si vuole importare e trasconarla sul Documento di Calcora.\r\n"
    "3. Nel caso di voci parametrizzate, selezionare il parametro della voce che si vuole importare e trasconarlo sul "
    "Documento di Calcora.";

const char* const kNessunRigo = "NON SONO PRESENTI RIGHI DI ANALISI";
const char* const kRighi = "RIGHI DI ANALISI";

const char* const kNessunConcetto = "Il file non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare.";

enum ColonneEP { kTariffa, kDesRidotta, kUnMisura, kPrezzo1, kColonne = kPrezzo1 + 5 };

const QColor kSelezione(0x628ED2);
const QColor kSfondoAlberi(0xF3F3F3);
const QColor kTestoParametri(0x2C589A);
const QColor kRosso(0xCC0000);

QColor ColoreFinestra() { return QApplication::palette().color(QPalette::Base); }

// Whole-row selection would paint over the code cell: it keeps the colours
// of its kind of item instead, the rest of the row shows the selection.
class DelegatoCodice : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
    QStyledItemDelegate::initStyleOption(o, i);
    if (i.column() == 0) o->state &= ~QStyle::State_Selected;
  }
};

// Background and text of an item's code cell: a family, a decomposed item
// and a plain one differ at a glance, darker on the focused row.
std::pair<QColor, QColor> ColoriCodice(const VoceEP& v, bool focalizzata) {
  if (v.IsPar) return {QColor(focalizzata ? 0x910000 : 0xCC0000), ColoreFinestra()};
  if (v.Origine && v.Origine->IndiceD >= 0) return {QColor(focalizzata ? 0x5D5D5D : 0x999999), QColor(Qt::white)};
  return {QColor(focalizzata ? 0xC4C4C4 : 0xE0E0E0), QColor(Qt::black)};
}

void ColoriSelezione(QWidget* w, const QColor& sfondo, const QColor& testo) {
  QPalette p = w->palette();
  for (auto gruppo : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(gruppo, QPalette::Highlight, sfondo);
    p.setColor(gruppo, QPalette::HighlightedText, testo);
  }
  w->setPalette(p);
}

}  // namespace

std::string DescrizioneAcapo(const std::string& testo, size_t larghezza) {
  std::string r;
  size_t riga = 0, taglio = std::string::npos;  // where the current line may be cut
  for (char ch : testo) {
    if (ch == '\r' || ch == '\n') {
      r += ch;
      riga = 0;
      taglio = std::string::npos;
      continue;
    }
    if (riga == larghezza) {
      if (taglio != std::string::npos) {
        // Break after the last blank, TAB, "-" or "." of the line.
        const size_t resto = r.size() - taglio;
        r.insert(taglio, "\n");
        riga = resto;
      } else {
        // A word longer than a line is cut where the line ends.
        r += '\n';
        riga = 0;
      }
      taglio = std::string::npos;
    }
    r += ch;
    ++riga;
    if (ch == ' ' || ch == '\t' || ch == '-' || ch == '.') taglio = r.size();
  }
  return r;
}

// The item table as the price grid shows it: read from the database's rows
// on demand, so that 100 000 items cost no widget per cell.
class ModelloVociEP : public QAbstractTableModel {
 public:
  explicit ModelloVociEP(QObject* padre) : QAbstractTableModel(padre) {}
  // Shows the rows of the item table listed (all: every row).
  void Righe(std::vector<size_t> righe) {
    beginResetModel();
    focalizzata_ = -1;
    righe_ = std::move(righe);
    endResetModel();
  }
  void Tutte() {
    std::vector<size_t> r(db_ ? db_->Cds_EP.size() : 0);
    for (size_t i = 0; i < r.size(); ++i) r[i] = i;
    Righe(std::move(r));
  }
  int Riga(int vista) const {
    return (vista >= 0 && static_cast<size_t>(vista) < righe_.size()) ? static_cast<int>(righe_[static_cast<size_t>(vista)]) : -1;
  }
  int Vista(size_t riga) const {
    auto it = std::find(righe_.begin(), righe_.end(), riga);
    return it == righe_.end() ? -1 : static_cast<int>(it - righe_.begin());
  }
  const std::vector<size_t>& RigheMostrate() const { return righe_; }
  // The code cell tells the kind of item at a glance, darker on the focused row.
  void Focalizzata(int vista) {
    const int prima = focalizzata_;
    focalizzata_ = vista;
    for (int r : {prima, vista})
      if (r >= 0 && r < rowCount({})) emit dataChanged(index(r, kTariffa), index(r, kTariffa));
  }
  void Imposta(const DatabaseBC3* db) {
    beginResetModel();
    focalizzata_ = -1;
    db_ = db;
    righe_.clear();
    if (db_)
      for (size_t i = 0; i < db_->Cds_EP.size(); ++i) righe_.push_back(i);
    intestazioni_.clear();
    if (db_)
      for (size_t k = 0; k < 5; ++k) {
        std::string etichetta;
        int scope = db_->IndiciPrezzi[k];
        for (const auto& a : db_->AmbitiPrezzo)
          if (a.Indice == scope) etichetta = a.Nome;
        intestazioni_.push_back("Precio" + std::to_string(k + 1) + (etichetta.empty() ? "" : "\r\n" + etichetta));
      }
    endResetModel();
  }
  int rowCount(const QModelIndex& p) const override {
    return (p.isValid() || !db_) ? 0 : static_cast<int>(righe_.size());
  }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : kColonne; }
  QVariant data(const QModelIndex& i, int ruolo) const override {
    if (!db_ || !i.isValid() || i.row() >= rowCount({})) return {};
    const VoceEP& v = db_->Cds_EP[righe_[static_cast<size_t>(i.row())]];
    if (ruolo == Qt::TextAlignmentRole && i.column() >= kPrezzo1) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (i.column() == kTariffa && (ruolo == Qt::BackgroundRole || ruolo == Qt::ForegroundRole)) {
      const auto c = ColoriCodice(v, i.row() == focalizzata_);
      return QBrush(ruolo == Qt::BackgroundRole ? c.first : c.second);
    }
    if (ruolo != Qt::DisplayRole) return {};
    switch (i.column()) {
      case kTariffa: return QS(std::string(v.Tariffa()));
      case kDesRidotta: return QS(std::string(v.DesRidotta()));
      case kUnMisura: return QS(std::string(v.UnMisura()));
      default:
        return QS(InterpreteBC3::Fmt(db_->DecimaliPrezzo, v.Prezzo[static_cast<size_t>(i.column() - kPrezzo1)]));
    }
  }
  QVariant headerData(int s, Qt::Orientation o, int ruolo) const override {
    if (o != Qt::Horizontal || ruolo != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, ruolo);
    static const char* const nomi[] = {"Codice", "Descrizione", "U.M."};
    if (s < kPrezzo1) return QString::fromLatin1(nomi[s]);
    size_t k = static_cast<size_t>(s - kPrezzo1);
    return k < intestazioni_.size() ? QS(intestazioni_[k]) : QString();
  }

 private:
  const DatabaseBC3* db_ = nullptr;
  int focalizzata_ = -1;
  std::vector<size_t> righe_;
  std::vector<std::string> intestazioni_;
};

void TWinES_BC3::ImpostaCartellaCache(const std::string& cartella) { CartellaCache() = cartella; }

namespace {
std::function<void(QDrag&)>& AvvioDrag() {
  static std::function<void(QDrag&)> f;
  return f;
}
}  // namespace

void TWinES_BC3::ImpostaAvvioDrag(std::function<void(QDrag&)> avvio) { AvvioDrag() = std::move(avvio); }

QMimeData* TWinES_BC3::DatiTrascinamento(QWidget* sorgente) {
  if (!db_) throw TarivoxError("Nessuna banca dati aperta.");
  FrammentiBC3 f(*db_, *interprete_);
  std::string testo, formato;
  if (sorgente == DBTL_CAPITOLI || sorgente == DBTL_CAPITOLI->viewport()) {
    QTreeWidgetItem* n = DBTL_CAPITOLI->currentItem();
    if (!n) throw TarivoxError("Nessun capitolo selezionato.");
    int livello = 0;
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) ++livello;
    testo = f.FrammentoCapitoli(livello);
    formato = kFormatiCapitoli[livello];
  } else {
    const int riga = RigaVoce(GrdEP->currentIndex().row());
    if (riga < 0 || static_cast<size_t>(riga) >= db_->Cds_EP.size()) throw TarivoxError("Nessuna voce selezionata.");
    const VoceEP& v = db_->Cds_EP[static_cast<size_t>(riga)];
    formato = kFormatoVoce;
    if (v.IsPar) {
      if (!interprete_->Selezionato() && interprete_->Parametri().Numero() > 0)
        throw TarivoxError("La famiglia non ha alcuna combinazione ammessa.");
      testo = f.FrammentoVoce(f.PannelloParametrico());
    } else if (v.Origine->IndiceD >= 0) {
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
    MostraMessaggio(e.TestoCompleto(), "ERRORE", mb::ICONERROR);
    return;
  }
  // What the window shows when the drag begins: the drag loop may move the
  // focus, and the user expects the item and combination dragged to stay.
  const int riga = GrdEP->currentIndex().row();
  int nodo = -1, indice = 0;
  for (QTreeWidgetItemIterator it(TV_Parametri); *it; ++it, ++indice)
    if (*it == TV_Parametri->currentItem()) nodo = indice;
  {
    QDrag drag(this);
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

void TWinES_BC3::RipristinaDopoTrascinamento() {
  if (!DopoTrascinamento) return;
  if (db_ && RigaFocalizzata >= 0 && RigaFocalizzata < modello_->rowCount({}) &&
      GrdEP->currentIndex().row() != RigaFocalizzata) {
    GrdEP->setCurrentIndex(modello_->index(RigaFocalizzata, 0));
    GrdEP->scrollTo(modello_->index(RigaFocalizzata, 0));
  }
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

bool TWinES_BC3::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) {
      delete inizioDrag_;
      inizioDrag_ = new QPoint(m->position().toPoint());
      sorgenteDrag_ = w;
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    delete inizioDrag_;
    inizioDrag_ = nullptr;
  } else if (e->type() == QEvent::MouseMove && inizioDrag_ && sorgenteDrag_ == w) {
    auto* m = static_cast<QMouseEvent*>(e);
    if ((m->buttons() & Qt::LeftButton) &&
        (m->position().toPoint() - *inizioDrag_).manhattanLength() >= QApplication::startDragDistance()) {
      const QPoint premuto = *inizioDrag_;
      delete inizioDrag_;
      inizioDrag_ = nullptr;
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
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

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
  LblInfo->setAlignment(Qt::AlignCenter);
  LblInfo->setWordWrap(true);
  LblAttendereCarDati = new QLabel(QStringLiteral("Lettura dati in corso, attendere..."), TbSheetInizio);
  LblAttendereCarDati->setStyleSheet(QStringLiteral("color: red"));
  LblAttendereCarDati->setAlignment(Qt::AlignCenter);
  inizio->addStretch();
  inizio->addWidget(LblInfo);
  inizio->addWidget(LblAttendereCarDati);
  inizio->addStretch();
  Pgc->addWidget(TbSheetInizio);

  TbSheetDati = new QWidget(Pgc);
  auto* dati = new QVBoxLayout(TbSheetDati);
  auto* verticale = Spl_Risultati = new QSplitter(Qt::Vertical, TbSheetDati);
  auto* alto = Spl_Capitoli = new QSplitter(Qt::Horizontal, verticale);
  DBTL_CAPITOLI = new QTreeWidget(alto);
  DBTL_CAPITOLI->setObjectName(QStringLiteral("DBTL_CAPITOLI"));
  DBTL_CAPITOLI->setHeaderLabels({QStringLiteral("Capitoli")});
  GrdEP = new QTableView(alto);
  GrdEP->setObjectName(QStringLiteral("GrdEP"));
  GrdEP->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrdEP->setSelectionMode(QAbstractItemView::SingleSelection);
  GrdEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdEP->verticalHeader()->setDefaultSectionSize(20);
  GrdEP->verticalHeader()->hide();
  modello_ = new ModelloVociEP(this);
  GrdEP->setModel(modello_);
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
  alto->setStretchFactor(0, 3);
  alto->setStretchFactor(1, 7);
  auto* basso = Spl_Parametri = new QSplitter(Qt::Horizontal, verticale);
  TV_Parametri = new QTreeWidget(basso);
  TV_Parametri->setObjectName(QStringLiteral("TV_Parametri"));
  TV_Parametri->setHeaderLabels({QStringLiteral("Parametri")});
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
  auto riga = [&](const char* etichetta, QWidget* w) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QString::fromLatin1(etichetta), dettaglio));
    h->addWidget(w, 1);
    d->addLayout(h);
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
  riga("Tariffa", EdtCodTariffa);
  riga("Sintetica", MmResumen);
  riga("Estesa", MmTexto);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(QStringLiteral("U.M."), dettaglio));
  h->addWidget(EdtUM);
  LblPrezzo = new QLabel(QStringLiteral("Prezzo"), dettaglio);
  h->addWidget(LblPrezzo);
  h->addWidget(EdtPrezzo);
  d->addLayout(h);
  LblErroreAnalisi = new QLabel(dettaglio);
  LblErroreAnalisi->setObjectName(QStringLiteral("LblErroreAnalisi"));
  LblErroreAnalisi->setStyleSheet(QStringLiteral("color: red"));
  LblErroreAnalisi->setWordWrap(true);
  LblErroreAnalisi->hide();
  d->addWidget(LblErroreAnalisi);
  GrdRighi = new QTableWidget(0, 6, dettaglio);
  GrdRighi->setObjectName(QStringLiteral("GrdRighi"));
  GrdRighi->setHorizontalHeaderLabels({QStringLiteral("Tariffa"), QStringLiteral("Descrizione"), QStringLiteral("U.M."),
                                       QStringLiteral("Quantit\u00E0"), QStringLiteral("Prezzo U."),
                                       QStringLiteral("Importo")});
  GrdRighi->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdRighi->verticalHeader()->hide();
  GrdRighi->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  LblRighiAnalisi = new QLabel(QS(kNessunRigo), dettaglio);
  LblRighiAnalisi->setObjectName(QStringLiteral("LblRighiAnalisi"));
  d->addWidget(LblRighiAnalisi);
  d->addWidget(GrdRighi, 1);
  MmInformazione = new QPlainTextEdit(basso);
  MmInformazione->setObjectName(QStringLiteral("MmInformazione"));
  MmInformazione->setReadOnly(true);
  basso->setStretchFactor(0, 3);
  basso->setStretchFactor(1, 7);
  // Above the grid: the button that ends the chapter filter and the one
  // that shows the search panel.
  auto* sopraGriglia = new QHBoxLayout;
  VsBtnChiudiFiltro = new QPushButton(QStringLiteral(" Disattiva Filtro"), TbSheetDati);
  VsBtnChiudiFiltro->setObjectName(QStringLiteral("VsBtnChiudiFiltro"));
  VsBtnChiudiFiltro->hide();
  BtnMostraCerca = new QPushButton(QStringLiteral("Cerca"), TbSheetDati);
  sopraGriglia->addWidget(VsBtnChiudiFiltro);
  sopraGriglia->addStretch();
  sopraGriglia->addWidget(BtnMostraCerca);
  dati->addLayout(sopraGriglia);
  auto* corpo = new QHBoxLayout;
  corpo->addWidget(verticale, 1);
  PnlCerca = new QWidget(TbSheetDati);
  PnlCerca->setObjectName(QStringLiteral("PnlCerca"));
  PnlCerca->setMaximumWidth(300);
  auto* cerca = new QVBoxLayout(PnlCerca);
  EdtTariffaCerca = new QLineEdit(PnlCerca);
  EdtTariffaCerca->setPlaceholderText(QS("Buscar por C\xF3\x64ico"));
  CmbRicercaTar = new QComboBox(PnlCerca);
  CmbRicercaTar->addItems({QStringLiteral("Uguale"), QStringLiteral("Inizia Con"), QStringLiteral("Contiene")});
  EdtDescrCerca = new QLineEdit(PnlCerca);
  EdtDescrCerca->setPlaceholderText(QS("Buscar por Descripci\xF3n"));
  CmbRicercaDes = new QComboBox(PnlCerca);
  CmbRicercaDes->addItems({QStringLiteral("Contiene tutte le parole"), QStringLiteral("Contiene almeno una delle parola"),
                           QStringLiteral("Contiene l'intera frase")});
  CmbRicercaTar->setCurrentIndex(2);
  CmbRicercaDes->setCurrentIndex(2);
  auto* pulsanti = new QHBoxLayout;
  BtnNascondi = new QPushButton(QStringLiteral("Nascondi"), PnlCerca);
  BtnCerca = new QPushButton(QStringLiteral("Cerca"), PnlCerca);
  BtnElimina = new QPushButton(QStringLiteral("Elimina"), PnlCerca);
  BtnResetta = new QPushButton(QStringLiteral("Resetta"), PnlCerca);
  BtnElimina->setEnabled(false);
  BtnResetta->setEnabled(false);
  for (QPushButton* b : {BtnNascondi, BtnCerca, BtnElimina, BtnResetta}) pulsanti->addWidget(b);
  cerca->addLayout(pulsanti);
  cerca->addWidget(EdtTariffaCerca);
  cerca->addWidget(CmbRicercaTar);
  cerca->addWidget(EdtDescrCerca);
  cerca->addWidget(CmbRicercaDes);
  cerca->addWidget(new QLabel(QStringLiteral("Risultato della ricerca"), PnlCerca));
  GrdRicerca = new QTableWidget(0, 2, PnlCerca);
  GrdRicerca->setObjectName(QStringLiteral("GrdRicerca"));
  GrdRicerca->setHorizontalHeaderLabels({QStringLiteral("Tariffa"), QStringLiteral("Descrizione")});
  GrdRicerca->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdRicerca->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrdRicerca->verticalHeader()->hide();
  GrdRicerca->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  GrdRicerca->setItemDelegate(new DelegatoCodice(GrdRicerca));
  ColoriSelezione(GrdRicerca, kSelezione, ColoreFinestra());
  cerca->addWidget(GrdRicerca, 1);
  PnlCerca->hide();
  corpo->addWidget(PnlCerca);
  dati->addLayout(corpo, 1);
  MenuFiltro = new QAction(QStringLiteral("Attiva Filtro"), this);
  MenuFiltro->setCheckable(true);
  MenuFiltro->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
  DBTL_CAPITOLI->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBTL_CAPITOLI->addAction(MenuFiltro);
  EspandeTutto = new QAction(QStringLiteral("Espande Tutto"), this);
  EspandeTutto->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
  RestringeTutto1 = new QAction(QStringLiteral("Restringe Tutto"), this);
  RestringeTutto1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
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
  PrgB->setRange(0, 100);
  PrgB->hide();
  StatusBar1->addWidget(LblNomeFile, 1);
  StatusBar1->addPermanentWidget(PrgB);
  principale->addWidget(StatusBar1);

  DlgSceltaPrezzi = new TWDlgSceltaPrezzi(this);
  DlgBC3VoceEP = new TWDLgBC3VoceEP(this);

  // FormCreate.
  BtnBC3VoceEp->hide();
  LblAttendereCarDati->hide();
  connect(BtnApriBC3, &QPushButton::clicked, this, &TWinES_BC3::BtnSfoglia_Click);
  connect(BtnBC3VoceEp, &QPushButton::clicked, this, [this] {
    DlgBC3VoceEP->show();
    DlgBC3VoceEP->raise();
  });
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
  connect(DBTL_CAPITOLI, &QTreeWidget::currentItemChanged, this, [this] {
    if (MenuFiltro->isChecked()) MenuFiltroClick();
  });
  connect(BtnMostraCerca, &QPushButton::clicked, this, [this] { PnlCerca->show(); });
  connect(BtnNascondi, &QPushButton::clicked, this, [this] { PnlCerca->hide(); });
  connect(BtnCerca, &QPushButton::clicked, this, &TWinES_BC3::BtnRicercaClick);
  connect(BtnElimina, &QPushButton::clicked, this, &TWinES_BC3::BtnEliminaClick);
  connect(BtnResetta, &QPushButton::clicked, this, &TWinES_BC3::BtnResettaClick);
  connect(GrdRicerca, &QTableWidget::currentCellChanged, this, [this](int r, int, int prima) {
    ColoraRisultato(prima, false);
    ColoraRisultato(r, true);
  });
  connect(GrdRicerca, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { VaiARisultato(r); });
  connect(TV_Parametri, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TV_ParametriClick(n); });
  connect(TV_Parametri, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
    if (n) TV_ParametriClick(n);
  });
}

TWinES_BC3::~TWinES_BC3() {
  delete inizioDrag_;
  interrompi_ = true;
  interrompiCalcolo_ = true;
  if (caricamento_.joinable()) caricamento_.join();
}

void TWinES_BC3::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!DatiCaricati && !StaCaricando()) Pgc->setCurrentWidget(TbSheetInizio);
  BtnApriBC3->setFocus();
}

void TWinES_BC3::closeEvent(QCloseEvent* e) {
  // A close during a load stops it; the window closes once the loading
  // thread has ended.
  interrompi_ = true;
  interrompiCalcolo_ = true;
  if (StaCaricando()) {
    chiusuraRichiesta_ = true;
    e->ignore();
    return;
  }
  DlgBC3VoceEP->close();
  QDialog::closeEvent(e);
}

void TWinES_BC3::reject() {
  if (StaCaricando()) {
    interrompi_ = true;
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

void TWinES_BC3::AzzeraBrowser() {
  interrompi_ = false;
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
  BtnEliminaClick();
  TV_Parametri->clear();
  GrdRighi->setRowCount(0);
  for (QLineEdit* e : {EdtCodTariffa, EdtUM, EdtPrezzo}) e->clear();
  MmResumen->clear();
  MmTexto->clear();
  LblErroreAnalisi->hide();
  DlgBC3VoceEP->MmBC3VoceEP->clear();
  interprete_.reset();
  db_.reset();
  DatiCaricati = false;
}

std::optional<std::vector<int>> TWinES_BC3::SceltaAmbiti(const std::vector<std::string>& etichette,
                                                          const std::vector<int>& scelti) {
  DlgSceltaPrezzi->LsbAmbiti->clear();
  DlgSceltaPrezzi->LsbAmbitiSelected->clear();
  for (const auto& e : etichette) DlgSceltaPrezzi->LsbAmbiti->addItem(QS(" " + e));
  for (int k : scelti)
    if (k >= 1 && static_cast<size_t>(k) <= etichette.size())
      DlgSceltaPrezzi->LsbAmbitiSelected->addItem(QS("  " + etichette[static_cast<size_t>(k - 1)]));
  DlgSceltaPrezzi->exec();
  std::optional<std::vector<int>> esito;
  if (!DlgSceltaPrezzi->Annullato) {
    std::vector<int> v;
    for (int i = 0; i < DlgSceltaPrezzi->LsbAmbitiSelected->count(); ++i) {
      const std::string nome = CP(DlgSceltaPrezzi->LsbAmbitiSelected->item(i)->text().trimmed());
      for (size_t k = 0; k < etichette.size(); ++k)
        if (CP(QS(etichette[k]).trimmed()) == nome) {
          v.push_back(static_cast<int>(k + 1));
          break;
        }
    }
    esito = v;
  }
  DlgSceltaPrezzi->LsbAmbiti->clear();
  DlgSceltaPrezzi->LsbAmbitiSelected->clear();
  return esito;
}

void TWinES_BC3::CaricaFileBC3() {
  LblAttendereCarDati->show();
  MmInformazione->setPlainText(QS(kGuida));
  PrgB->setValue(0);
  PrgB->show();
  OpzioniCaricamentoBC3 opzioni;
  opzioni.cartellaCache = CartellaCache();
  opzioni.scelta = [this](const std::vector<std::string>& etichette, const std::vector<int>& scelti) {
    std::optional<std::vector<int>> esito;
    if (interrompi_) return esito;
    // The dialog runs on the window's thread; the load waits for its answer.
    QMetaObject::invokeMethod(
        this, [&] { esito = SceltaAmbiti(etichette, scelti); }, Qt::BlockingQueuedConnection);
    return esito;
  };
  opzioni.progresso = [this](std::string_view, size_t fatto, size_t totale) {
    const int valore = totale ? static_cast<int>(fatto * 100 / totale) : 0;
    QMetaObject::invokeMethod(PrgB, [this, valore] { PrgB->setValue(valore); }, Qt::QueuedConnection);
  };
  const std::string percorso = NomeFileBC3;
  caricamento_ = std::thread([this, opzioni = std::move(opzioni), percorso]() mutable {
    CaricatoreBC3 caricatore(std::move(opzioni));
    std::unique_ptr<DatabaseBC3> db;
    std::string errore;
    bool annullato = false;
    // The window's stop flag reaches the loader from this thread's watch.
    std::atomic<bool> finito{false};
    std::thread sentinella([&] {
      while (!finito) {
        if (interrompi_) {
          caricatore.Interrompi();
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    try {
      db = std::make_unique<DatabaseBC3>(caricatore.Carica(percorso));
    } catch (const TarivoxError& e) {
      errore = e.TestoCompleto();
    } catch (const OperazioneAnnullata&) {
      annullato = true;
    } catch (const std::exception& e) {
      errore = std::string("Errore imprevisto\r\n") + e.what();
    }
    finito = true;
    sentinella.join();
    auto* p = db.release();
    QMetaObject::invokeMethod(
        this, [this, p, errore, annullato] { FineCaricamento(std::unique_ptr<DatabaseBC3>(p), errore, annullato); },
        Qt::QueuedConnection);
  });
}

void TWinES_BC3::FineCaricamento(std::unique_ptr<DatabaseBC3> db, std::string errore, bool annullato) {
  if (caricamento_.joinable()) caricamento_.join();
  PrgB->hide();
  LblAttendereCarDati->hide();
  BtnApriBC3->show();
  if (chiusuraRichiesta_) {
    emit CaricamentoFinito();
    chiusuraRichiesta_ = false;
    QDialog::reject();
    return;
  }
  if (!annullato && errore.empty() && db && db->Concetti.empty()) errore = kNessunConcetto;
  if (annullato || !errore.empty() || !db) {
    Pgc->setCurrentWidget(TbSheetInizio);
    if (!errore.empty()) MostraMessaggio(errore, "ERRORE", mb::ICONERROR);
    emit CaricamentoFinito();
    return;
  }
  db_ = std::move(db);
  interprete_ = std::make_unique<InterpreteBC3>(*db_);
  interprete_->ImpostaInterrompi(&interrompiCalcolo_);
  modello_->Imposta(db_.get());
  MostraColonnePrezzi();
  RiempiCapitoli();
  try {
    DlgBC3VoceEP->MmBC3VoceEP->setPlainText(QS(LeggiFile(NomeFileBC3)));
  } catch (const TarivoxError&) {
    DlgBC3VoceEP->MmBC3VoceEP->clear();
  }
  Pgc->setCurrentWidget(TbSheetDati);
  BtnBC3VoceEp->show();
  capitoloFiltro_.clear();
  {
    QSignalBlocker blocco(MenuFiltro);
    MenuFiltro->setChecked(true);
  }
  ColoriCapitoli();
  VsBtnChiudiFiltro->show();
  DatiCaricati = true;
  if (modello_->rowCount({}) > 0) GrdEP->setCurrentIndex(modello_->index(0, 0));
  emit CaricamentoFinito();
}

void TWinES_BC3::MostraColonnePrezzi() {
  // Column 1 always shows; columns 2 to 5 while a scope is chosen for them.
  for (int k = 1; k < 5; ++k) GrdEP->setColumnHidden(kPrezzo1 + k, db_->IndiciPrezzi[static_cast<size_t>(k)] == 0);
}

void TWinES_BC3::RiempiCapitoli() {
  QSignalBlocker blocco(DBTL_CAPITOLI);
  DBTL_CAPITOLI->clear();
  std::vector<QTreeWidgetItem*> voci;
  std::map<std::string, QTreeWidgetItem*> perId;
  for (const auto& c : db_->CDS_Capitoli) {
    auto* it = new QTreeWidgetItem({QS(c.Descrizione)});
    it->setData(0, Qt::UserRole, QS(c.ID));
    voci.push_back(it);
    perId.emplace(c.ID, it);
  }
  for (size_t i = 0; i < voci.size(); ++i) {
    const auto& c = db_->CDS_Capitoli[i];
    auto p = perId.find(c.ID_Parent);
    QTreeWidgetItem* padre = (c.ID_Parent == "-1" || p == perId.end()) ? nullptr : p->second;
    // A chapter that contains itself, directly or not, is not hung below itself.
    for (QTreeWidgetItem* a = padre; a; a = a->parent())
      if (a == voci[i]) {
        padre = nullptr;
        break;
      }
    if (padre == voci[i]) padre = nullptr;
    if (padre)
      padre->addChild(voci[i]);
    else if (c.ID_Parent == "-1")
      DBTL_CAPITOLI->addTopLevelItem(voci[i]);
    else
      delete voci[i];
  }
  DBTL_CAPITOLI->expandAll();
  if (DBTL_CAPITOLI->topLevelItemCount() > 0) DBTL_CAPITOLI->setCurrentItem(DBTL_CAPITOLI->topLevelItem(0));
}

void TWinES_BC3::MostraAnalisi(const AnalisiBC3& a) {
  GrdRighi->setRowCount(static_cast<int>(a.Righe.size()));
  const int DP = db_->DecimaliPrezzo, DR = db_->DecimaliRendimento, DI = db_->DecimaliImporto;
  for (size_t i = 0; i < a.Righe.size(); ++i) {
    const auto& r = a.Righe[i];
    const std::string celle[] = {r.Tariffa,
                                 DescrizioneAcapo(r.Descrizione),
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
    const Concetto* c = db_->CercaConcetto(r.Tariffa);
    const bool percento = r.Tariffa.find('%') != std::string::npos;
    if (c && c->IndiceD >= 0 && !percento) {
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
  GrdRighi->resizeRowsToContents();
  LblRighiAnalisi->setText(QS(a.Righe.empty() ? kNessunRigo : kRighi));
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

void TWinES_BC3::MostraVoce(int rigaGriglia) {
  const int riga = RigaVoce(rigaGriglia);
  if (!db_ || riga < 0 || static_cast<size_t>(riga) >= db_->Cds_EP.size()) return;
  const VoceEP& v = db_->Cds_EP[static_cast<size_t>(riga)];
  const Concetto& c = *v.Origine;
  codiceMostrato_ = std::string(c.Codice);
  interprete_->AzzeraPrezziCalcolati();
  std::string testo = db_->TestoConcetto(c);
  for (size_t p; (p = testo.find(kRigoAnalisi)) != std::string::npos;) testo.erase(p, kRigoAnalisi.size());
  DlgBC3VoceEP->MmBC3VoceEP->setPlainText(QS(testo));
  TV_Parametri->clear();
  PulisciDettaglioVoce();
  if (c.IsPar()) {
    interprete_->CostruisciAlberoParametri(c.Codice);
    TV_Parametri->setEnabled(true);
    for (const auto& n : interprete_->Radici()) {
      auto* it = new QTreeWidgetItem({QS(n->Testo)});
      it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(n.get())));
      ColoreNodo(it, *n);
      TV_Parametri->addTopLevelItem(it);
      RiempiNodi(it, *n);
    }
    MostraVoceParametrica();
    return;
  }
  interprete_->SvuotaAlbero();
  EdtCodTariffa->setText(QS(std::string(c.Codice)));
  MmResumen->setPlainText(QS(std::string(c.Riassunto)));
  const std::string esteso(c.TestoEsteso());
  MmTexto->setPlainText(QS(esteso.empty() ? std::string(c.Riassunto) : esteso));
  EdtUM->setText(QS(std::string(c.Unita)));
  EdtPrezzo->setText(QS(InterpreteBC3::Fmt(db_->DecimaliPrezzo, v.Prezzo[0])));
  if (c.IndiceD >= 0) {
    AnalisiBC3 a = interprete_->CaricaRighiAnalisi(std::string(c.Codice), RigheConcetto(*db_, c));
    if (a.Completa()) EdtPrezzo->setText(QS(a.Prezzo));
    MostraAnalisi(a);
  }
}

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

bool TWinES_BC3::CombinazioneCompleta(const NodoParametro& nodo) const {
  return nodo.Livello >= 3 || nodo.Livello + 1 >= interprete_->Parametri().Numero();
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
  LblRighiAnalisi->setText(QS(kNessunRigo));
}

void TWinES_BC3::TV_ParametriClick(QTreeWidgetItem* item) {
  if (!interprete_ || !item) return;
  auto* nodo = reinterpret_cast<NodoParametro*>(item->data(0, Qt::UserRole).value<quintptr>());
  if (!nodo) return;
  interprete_->Seleziona(nodo);
  RiempiNodi(item, *nodo);
  item->setExpanded(true);
  RigaFocalizzata = GrdEP->currentIndex().row();
  // Options of the next parameter are still to be chosen: no item yet.
  if (!CombinazioneCompleta(*nodo)) {
    PulisciDettaglioVoce();
    return;
  }
  MostraVoceParametrica();
  if (GrdRighi->rowCount() > 0) {
    GrdRighi->setCurrentCell(0, 0);
    GrdRighi->scrollToTop();
  }
}

void TWinES_BC3::MostraVoceParametrica() {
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

void TWinES_BC3::LimitaSplitter(QSplitter* s, int pannello, int percento) {
  QList<int> misure = s->sizes();
  if (misure.size() < 2) return;
  int totale = 0;
  for (int m : misure) totale += m;
  const int massimo = static_cast<int>(ArrotondaIntero(totale * percento / 100.0));
  if (misure[pannello] <= massimo) return;
  const int eccesso = misure[pannello] - massimo;
  misure[pannello] = massimo;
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
  if (id.empty() || id == capitoloFiltro_) return;
  capitoloFiltro_ = id;
  if (!n->parent()) {
    // A top chapter shows every item.
    modello_->Tutte();
  } else {
    FiltroCapitolo f;
    f.Imposta(*db_, id);
    std::vector<size_t> righe;
    for (size_t i = 0; i < db_->Cds_EP.size(); ++i)
      if (f.Accetta(db_->Cds_EP[i].Tariffa())) righe.push_back(i);
    modello_->Righe(std::move(righe));
  }
  VsBtnChiudiFiltro->show();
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
      const int v = modello_->Vista(i);
      if (v >= 0) {
        QSignalBlocker blocco(GrdEP->selectionModel());
        GrdEP->setCurrentIndex(modello_->index(v, 0));
        GrdEP->scrollTo(modello_->index(v, 0));
      }
      break;
    }
}

void TWinES_BC3::BtnRicercaClick() {
  if (!db_) return;
  const std::string codice = CP(EdtTariffaCerca->text()), descrizione = CP(EdtDescrCerca->text());
  if (QS(codice).trimmed().isEmpty() && QS(descrizione).trimmed().isEmpty()) return;
  static const ModoCodice modiCodice[] = {ModoCodice::Uguale, ModoCodice::IniziaCon, ModoCodice::Contiene};
  static const ModoDescrizione modiDes[] = {ModoDescrizione::TutteLeParole, ModoDescrizione::AlmenoUnaParola,
                                            ModoDescrizione::InteraFrase};
  const auto risultati = CercaVoci(*db_, modello_->RigheMostrate(), codice, modiCodice[CmbRicercaTar->currentIndex()],
                                   descrizione, modiDes[CmbRicercaDes->currentIndex()]);
  risultati_.clear();
  GrdRicerca->setRowCount(static_cast<int>(risultati.size()));
  for (size_t i = 0; i < risultati.size(); ++i) {
    risultati_.push_back(risultati[i].riga);
    GrdRicerca->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QS(risultati[i].Tariffa)));
    GrdRicerca->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QS(risultati[i].Descrizione)));
    ColoraRisultato(static_cast<int>(i), false);
  }
  if (!risultati.empty()) {
    GrdRicerca->setCurrentCell(0, 0);
    ColoraRisultato(0, true);
    GrdRicerca->scrollToTop();
  }
  BtnElimina->setEnabled(true);
  BtnResetta->setEnabled(true);
}

void TWinES_BC3::ColoraRisultato(int riga, bool focalizzata) {
  if (!db_ || riga < 0 || static_cast<size_t>(riga) >= risultati_.size()) return;
  QTableWidgetItem* codice = GrdRicerca->item(riga, 0);
  if (!codice) return;
  const auto c = ColoriCodice(db_->Cds_EP[risultati_[static_cast<size_t>(riga)]], focalizzata);
  codice->setBackground(c.first);
  codice->setForeground(c.second);
}

void TWinES_BC3::EspandeTuttoClick() {
  if (DBTL_CAPITOLI->topLevelItemCount() == 0) return;
  QTreeWidgetItem* focalizzato = DBTL_CAPITOLI->currentItem();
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
  std::vector<QTreeWidgetItem*> pila{DBTL_CAPITOLI->topLevelItem(0)};
  while (!pila.empty()) {
    QTreeWidgetItem* n = pila.back();
    pila.pop_back();
    n->setExpanded(false);
    for (int i = 0; i < n->childCount(); ++i) pila.push_back(n->child(i));
  }
}

void TWinES_BC3::BtnEliminaClick() {
  GrdRicerca->setRowCount(0);
  risultati_.clear();
  BtnElimina->setEnabled(false);
  if (CmbRicercaTar->currentIndex() == 2 && CmbRicercaDes->currentIndex() == 2) BtnResetta->setEnabled(false);
}

void TWinES_BC3::BtnResettaClick() {
  EdtTariffaCerca->clear();
  EdtDescrCerca->clear();
  CmbRicercaTar->setCurrentIndex(2);
  CmbRicercaDes->setCurrentIndex(2);
  BtnEliminaClick();
  BtnResetta->setEnabled(false);
}

void TWinES_BC3::VaiARisultato(int riga) {
  if (riga < 0 || static_cast<size_t>(riga) >= risultati_.size()) return;
  // A result hidden by the chapter filter leaves the grid where it is.
  const int v = modello_->Vista(risultati_[static_cast<size_t>(riga)]);
  if (v < 0) return;
  GrdEP->setCurrentIndex(modello_->index(v, 0));
  GrdEP->scrollTo(modello_->index(v, 0));
}

}  // namespace tarivox
