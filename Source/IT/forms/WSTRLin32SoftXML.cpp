/*
 * Drives a converter for a database of documents whose settings page unfolds in stages. The first
 * forward click lists the documents of the source once (DocumentiCaricati) and shows the documents
 * tree. The next click, given a chosen document, shows the import panel and loads that document's
 * price classes. The one after shows the general panel, and the last hides all three and lets the
 * base class advance. Back undoes one stage at a time. OpzioniForm turns every control into
 * key/value options, and MostraOpzioni does the reverse for the presets. Documents, TipoDocumento
 * and UltimoLavoro are shared by the tree, the price-class loading and OpzioniForm.
 */
#include "IT/forms/WSTRLin32SoftXML.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <tuple>

#include "IT/ApriMdb.h"
#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// The tariff entry carries the code "tariffa" and is the only row left after AzzeraClassiPrezzo,
// so price 1 always has a choice.
const QString kTariffa = QStringLiteral("Prezzo di tariffa");
// List and combo items keep the class code in this role, so their text can add the description
// while OpzioniForm reads only the code.
constexpr int kRuoloCodice = Qt::UserRole;

void Avvisa(const std::string& testo) { MostraAvviso(testo, Didascalia::Attenzione, 0); }

// The range is set before the value, so the initial value is applied against the final limits.
TSpinIntEdit* Spin(QWidget* parent, const char* nome, int minimo, int massimo, int valore) {
  auto* s = new TSpinIntEdit(parent);
  s->setObjectName(QLatin1String(nome));
  s->SetMinValue(minimo);
  s->SetMaxValue(massimo);
  s->SetValue(valore);
  return s;
}

QRadioButton* Radio(QWidget* parent, const char* nome, const QString& testo) {
  auto* r = new QRadioButton(testo, parent);
  r->setObjectName(QLatin1String(nome));
  return r;
}

}  // namespace

TWinSTRLin32SoftXML::TWinSTRLin32SoftXML(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // A caption containing "DEI - 2003" switches the code labels and applies PresetDEI2003 at the
  // end of the constructor.
  IsDEI2003 = caption.find("DEI - 2003") != std::string::npos;
  // May be null; the panels are then never placed in the page but are still created and hidden.
  auto* imp = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout());

  // Documents panel
  PnlImpConv = new QGroupBox(TbsImpostazioni);
  PnlImpConv->setObjectName(QStringLiteral("PnlImpConv"));
  auto* doc = new QVBoxLayout(PnlImpConv);
  TreeViewDocumenti = new QTreeWidget(PnlImpConv);
  TreeViewDocumenti->setObjectName(QStringLiteral("TreeViewDocumenti"));
  TreeViewDocumenti->setHeaderHidden(true);
  TreeViewDocumenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order of the three roots does not matter; TreeViewDocumentiChange maps Lavori to 0,
  // Listini to 1 and EPU to 2, the same order as kRami in OpzioniForm.
  RadiceListini = new QTreeWidgetItem(TreeViewDocumenti, {QStringLiteral("Listini")});
  RadiceEPU = new QTreeWidgetItem(TreeViewDocumenti, {QStringLiteral("EPU")});
  RadiceLavori = new QTreeWidgetItem(TreeViewDocumenti, {QStringLiteral("Lavori")});
  doc->addWidget(TreeViewDocumenti);
  LblDocToConv = new QLabel(QStringLiteral("Documento da convertire"), PnlImpConv);
  LblDocToConv->setObjectName(QStringLiteral("LblDocToConv"));
  doc->addWidget(LblDocToConv);
  auto* riga = new QHBoxLayout;
  EdtDocToConv = new QLineEdit(PnlImpConv);
  EdtDocToConv->setObjectName(QStringLiteral("EdtDocToConv"));
  EdtDocToConv->setReadOnly(true);
  riga->addWidget(EdtDocToConv);
  CmbCompCont = new QComboBox(PnlImpConv);
  CmbCompCont->setObjectName(QStringLiteral("CmbCompCont"));
  CmbCompCont->addItems({QStringLiteral("Computo"), QString::fromUtf8("Contabilit\xC3\xA0")});
  // Enabled only while the chosen document is a computo with accounting data
  // (TreeViewDocumentiChange).
  CmbCompCont->setEnabled(false);
  riga->addWidget(CmbCompCont);
  doc->addLayout(riga);
  PgbLoadDOC = new QProgressBar(PnlImpConv);
  PgbLoadDOC->setObjectName(QStringLiteral("PgbLoadDOC"));
  PgbLoadDOC->hide();
  doc->addWidget(PgbLoadDOC);
  connect(TreeViewDocumenti, &QTreeWidget::currentItemChanged, this, [this] { TreeViewDocumentiChange(); });

  // Import panel
  PnlDatiImportazione = new QGroupBox(TbsImpostazioni);
  PnlDatiImportazione->setObjectName(QStringLiteral("PnlDatiImportazione"));
  auto* dati = new QVBoxLayout(PnlDatiImportazione);
  auto* grpUM = new QGroupBox(QString::fromUtf8("Unit\xC3\xA0 di Misura"), PnlDatiImportazione);
  auto* um = new QHBoxLayout(grpUM);
  RdBtnUsaCodUM = Radio(grpUM, "RdBtnUsaCodUM", QStringLiteral("Usa Codice"));
  RdBtnUsaDesUM = Radio(grpUM, "RdBtnUsaDesUM", QStringLiteral("Usa Descrizione"));
  RdBtnUsaCodUM->setChecked(true);
  um->addWidget(RdBtnUsaCodUM);
  um->addWidget(RdBtnUsaDesUM);
  dati->addWidget(grpUM);
  auto* grpCod = new QGroupBox(QStringLiteral("Codice Tariffa"), PnlDatiImportazione);
  auto* cod = new QHBoxLayout(grpCod);
  RdBtnCod = Radio(grpCod, "RdBtnCod", QStringLiteral("Codice (Es.: 1.2.3)"));
  RdBtnCodPad = Radio(grpCod, "RdBtnCodPad", QStringLiteral("Codice Pad (Es.: 01.02.03)"));
  RdBtnCod->setChecked(true);
  cod->addWidget(RdBtnCod);
  cod->addWidget(RdBtnCodPad);
  dati->addWidget(grpCod);
  auto* grpPrz = new QGroupBox(QStringLiteral("Imposta prezzi"), PnlDatiImportazione);
  auto* prz = new QGridLayout(grpPrz);
  prz->addWidget(new QLabel(QStringLiteral("Prezzo 1"), grpPrz), 0, 0);
  CmboxClassiPrz = new QComboBox(grpPrz);
  CmboxClassiPrz->setObjectName(QStringLiteral("CmboxClassiPrz"));
  prz->addWidget(CmboxClassiPrz, 0, 1);
  prz->addWidget(new QLabel(QStringLiteral("Altri prezzi (2,3,4,5):"), grpPrz), 1, 0);
  ChListBoxPrz = new QListWidget(grpPrz);
  ChListBoxPrz->setObjectName(QStringLiteral("ChListBoxPrz"));
  prz->addWidget(ChListBoxPrz, 1, 1);
  dati->addWidget(grpPrz);
  connect(CmboxClassiPrz, &QComboBox::currentIndexChanged, this, [this] { CmboxClassiPrzChange(); });
  connect(ChListBoxPrz, &QListWidget::itemChanged, this, [this](QListWidgetItem* v) { ChListBoxPrzClickCheck(v); });

  // Settings panel
  PnlDatiGenerali = new QGroupBox(TbsImpostazioni);
  PnlDatiGenerali->setObjectName(QStringLiteral("PnlDatiGenerali"));
  auto* gen = new QVBoxLayout(PnlDatiGenerali);
  auto* grpDes = new QGroupBox(QStringLiteral("  Descrizioni  "), PnlDatiGenerali);
  auto* des = new QGridLayout(grpDes);
  des->addWidget(new QLabel(QStringLiteral("come descrizione RIDOTTA usa:"), grpDes), 0, 0);
  RdBtnSuccinta = Radio(grpDes, "RdBtnSuccinta", QStringLiteral("Succinta"));
  RdBtnBreve = Radio(grpDes, "RdBtnBreve", QStringLiteral("Breve"));
  RdBtnSuccinta->setChecked(true);
  des->addWidget(RdBtnSuccinta, 0, 1);
  des->addWidget(RdBtnBreve, 0, 2);
  des->addWidget(new QLabel(QStringLiteral("Per la descrizione ESTESA"), grpDes), 1, 0);
  des->addWidget(new QLabel(QStringLiteral("usa le descrizioni dei livelli:"), grpDes), 2, 0);
  static const char* const kNomiLiv[5] = {"ChBox1LIV", "ChBox2LIV", "ChBox3LIV", "ChBox4LIV", "ChBox5LIV"};
  static const char* const kTestiLiv[5] = {"1 +", "2 +", "3 +", "4 +", "5"};
  auto* livelli = new QHBoxLayout;
  for (int k = 0; k < 5; ++k) {
    ChBoxLIV[k] = new QCheckBox(QLatin1String(kTestiLiv[k]), grpDes);
    ChBoxLIV[k]->setObjectName(QLatin1String(kNomiLiv[k]));
    livelli->addWidget(ChBoxLIV[k]);
  }
  des->addLayout(livelli, 2, 1, 1, 2);
  ChBoxAncheRidotta = new QCheckBox(QStringLiteral("Anche per la descrizione RIDOTTA"), grpDes);
  ChBoxAncheRidotta->setObjectName(QStringLiteral("ChBoxAncheRidotta"));
  des->addWidget(ChBoxAncheRidotta, 3, 0, 1, 3);
  gen->addWidget(grpDes);
  auto* grpDG = new QGroupBox(QStringLiteral("  Impostazioni Dati Generali  "), PnlDatiGenerali);
  auto* dg = new QGridLayout(grpDG);
  // Builds one grid row r of the general panel: a check box, its label and a spin edit with the
  // given range and start value, label and spin starting disabled.
  auto livelloCapitolo = [&](int r, QCheckBox*& box, const char* nomeBox, QLabel*& lbl, const char* testo,
                             TSpinIntEdit*& spin, const char* nomeSpin, int minimo, int massimo, int valore) {
    box = new QCheckBox(grpDG);
    box->setObjectName(QLatin1String(nomeBox));
    lbl = new QLabel(QString::fromUtf8(testo), grpDG);
    spin = Spin(grpDG, nomeSpin, minimo, massimo, valore);
    lbl->setEnabled(false);
    spin->setEnabled(false);
    dg->addWidget(box, r, 0);
    dg->addWidget(lbl, r, 1);
    dg->addWidget(spin, r, 2);
    // The label and the spin edit are enabled only while the box is checked.
    connect(box, &QCheckBox::toggled, this, [lbl, spin](bool on) {
      lbl->setEnabled(on);
      spin->setEnabled(on);
    });
  };
  // Chapter levels range from 1 to 3 and start at 1; the decimals row below ranges from 2 to 9 and
  // starts at 2.
  livelloCapitolo(0, ChBoxSupCap, "ChBoxSupCap", LblSupCap, "Usa per Super Capitolo il Livello:", SpinIntEdtSupCap,
                  "SpinIntEdtSupCap", 1, 3, 1);
  livelloCapitolo(1, ChBoxCap, "ChBoxCap", LblCap, "Usa per Capitolo il Livello:", SpinIntEdtCap, "SpinIntEdtCap", 1,
                  3, 1);
  livelloCapitolo(2, ChBoxSubCap, "ChBoxSubCap", LblSubCap, "Usa per Sub Capitolo il Livello:", SpinIntEdtSubCap,
                  "SpinIntEdtSubCap", 1, 3, 1);
  livelloCapitolo(3, ChBoxNumDecimali, "ChBoxNumDecimali", LblNumDecimali, "Numero di decimali per i PREZZI: ",
                  SpinIntEdtNumDecimali, "SpinIntEdtNumDecimali", 2, 9, 2);
  gen->addWidget(grpDG);

  // All three panels start hidden; the forward button reveals them one stage at a time.
  for (QGroupBox* p : {PnlImpConv, PnlDatiImportazione, PnlDatiGenerali}) {
    if (imp) imp->addWidget(p);
    p->hide();
  }
  // Another source: its documents are listed at the next forward click.
  connect(EdtFileToConv, &QLineEdit::textChanged, this, [this] {
    // A new source invalidates both caches, so the next forward click lists its documents again
    // and the price classes of the next computo are reloaded even if the lavoro repeats.
    DocumentiCaricati = false;
    UltimoLavoro.clear();
  });
  // The tariff row is put in the combo and selected, and CmboxClassiPrzChange ticks and locks it
  // as price 1 from the start.
  AzzeraClassiPrezzo();
  CmboxClassiPrz->addItem(kTariffa, QStringLiteral("tariffa"));
  CmboxClassiPrz->setCurrentIndex(0);
  CmboxClassiPrzChange();

  if (IsDEI2003) {
    RdBtnCod->setText(QStringLiteral("Codice (Es.: F00.1.01.001)"));
    RdBtnCodPad->setText(QStringLiteral("Codice Rif (Es.: M01001)"));
    OpzioniSTR o;
    PresetDEI2003(o);
    MostraOpzioni(o);
  }
}

// The reverse of OpzioniForm for a preset: each radio pair takes the flag's side, and each level
// and chapter box follows its value.
void TWinSTRLin32SoftXML::MostraOpzioni(const OpzioniSTR& o) {
  (o.usaDescrizioneUM ? RdBtnUsaDesUM : RdBtnUsaCodUM)->setChecked(true);
  (o.codicePad ? RdBtnCodPad : RdBtnCod)->setChecked(true);
  (o.breve ? RdBtnBreve : RdBtnSuccinta)->setChecked(true);
  for (int k = 0; k < 5; ++k) ChBoxLIV[k]->setChecked(o.livelli[k]);
  ChBoxAncheRidotta->setChecked(o.ancheRidotta);
  // An unchecked chapter box keeps the value its spin shows.
  for (auto [box, spin, livello] : {std::tuple{ChBoxSupCap, SpinIntEdtSupCap, o.superCapitolo},
                                    std::tuple{ChBoxCap, SpinIntEdtCap, o.capitolo},
                                    std::tuple{ChBoxSubCap, SpinIntEdtSubCap, o.subCapitolo}}) {
    // A level of 0 means "not used": the box is unchecked and the spin keeps its value. Capitolo
    // 2, for example, sets the spin to 2 and checks the box.
    if (livello) spin->SetValue(livello);
    box->setChecked(livello != 0);
  }
}

OpzioniSTR TWinSTRLin32SoftXML::OpzioniMostrate() const {
  // Every choice is given, so no preset of the caption or of the database
  // stands in for one.
  return OpzioniSTRDa(RichiestaLettura{"", "", OpzioniForm()}, DocumentiSTR{});
}

void TWinSTRLin32SoftXML::BtnSfoglia_Click() {
  // The tree is emptied after the base dialog so no document of the previous source stays
  // selectable.
  TWinConvertitore::BtnSfoglia_Click();
  SvuotaAlbero();
  DocumentiCaricati = false;
}

void TWinSTRLin32SoftXML::SvuotaAlbero() {
  EdtDocToConv->clear();
  // Only the children are deleted; the three roots stay for the next fill.
  for (QTreeWidgetItem* r : {RadiceListini, RadiceEPU, RadiceLavori}) qDeleteAll(r->takeChildren());
}

void TWinSTRLin32SoftXML::RiempiAlbero() {
  SvuotaAlbero();
  for (const DocumentoComputo& c : Documenti.computi) new QTreeWidgetItem(RadiceLavori, {QTesto(TestoNodo(c))});
  for (const DocumentoListino& l : Documenti.listini) new QTreeWidgetItem(RadiceListini, {QTesto(TestoNodo(l))});
  for (const DocumentoEPU& e : Documenti.epu) new QTreeWidgetItem(RadiceEPU, {QTesto(TestoNodo(e))});
}

bool TWinSTRLin32SoftXML::CaricaDocumenti() {
  // A 0..0 range shows a busy bar, and processEvents lets it paint before the listing blocks the
  // thread.
  PgbLoadDOC->setRange(0, 0);
  PgbLoadDOC->show();
  QCoreApplication::processEvents();
  bool ok = true;
  try {
    Documenti = ElencaDocumentiSTR(Sorgente());
  } catch (const TarivoxError& e) {
    // On failure the documents are emptied and false is returned, so DocumentiCaricati stays false
    // and the next forward click tries again.
    Documenti = DocumentiSTR{};
    MostraErrore(e);
    ok = false;
  }
  PgbLoadDOC->hide();
  RiempiAlbero();
  for (QTreeWidgetItem* r : {RadiceListini, RadiceEPU, RadiceLavori}) r->setExpanded(false);
  CmbCompCont->setCurrentIndex(0);
  CmbCompCont->setEnabled(false);
  return ok;
}

const DocumentoComputo* TWinSTRLin32SoftXML::ComputoScelto() const {
  // The computo is found by the text of the edit, which holds the TestoNodo text of the tree item;
  // any other text finds nothing.
  return TrovaComputo(Documenti, TestoCp1252(EdtDocToConv->text()));
}

void TWinSTRLin32SoftXML::TreeViewDocumentiChange() {
  EdtDocToConv->clear();
  QTreeWidgetItem* voce = TreeViewDocumenti->currentItem();
  // Nothing or a root selected leaves the edit empty, which makes the next forward click ask for a
  // document.
  if (!voce || !voce->parent()) {
    CmbCompCont->setCurrentIndex(0);
    CmbCompCont->setEnabled(false);
    return;
  }
  EdtDocToConv->setText(voce->text(0));
  // Lavori gives 0, Listini 1, anything else (EPU) 2; only 0 is looked up as a computo.
  TipoDocumento = voce->parent() == RadiceLavori ? 0 : voce->parent() == RadiceListini ? 1 : 2;
  const DocumentoComputo* c = TipoDocumento == 0 ? ComputoScelto() : nullptr;
  if (c && c->contabilita) {
    CmbCompCont->setEnabled(true);
  } else {
    CmbCompCont->setCurrentIndex(0);
    CmbCompCont->setEnabled(false);
  }
}

void TWinSTRLin32SoftXML::AzzeraClassiPrezzo() {
  // Both controls are silenced so clearing them fires neither ChListBoxPrzClickCheck nor
  // CmboxClassiPrzChange. The combo is left empty for the caller to refill.
  const QSignalBlocker b1(ChListBoxPrz), b2(CmboxClassiPrz);
  ChListBoxPrz->clear();
  CmboxClassiPrz->clear();
  auto* v = new QListWidgetItem(kTariffa, ChListBoxPrz);
  v->setData(kRuoloCodice, QStringLiteral("tariffa"));
  v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
  v->setCheckState(Qt::Unchecked);
}

void TWinSTRLin32SoftXML::CaricaClassiPrezzo() {
  const DocumentoComputo* c = TipoDocumento == 0 ? ComputoScelto() : nullptr;
  // The same lavoro as the last load keeps the list and the ticks the user already made.
  if (c && c->lavoro == UltimoLavoro) return;
  if (c) {
    UltimoLavoro = c->lavoro;
    AzzeraClassiPrezzo();
    std::vector<ClassePrezzo> classi;
    try {
      // A failed read shows its message and leaves no classes, so both controls are disabled and
      // only the tariff row remains.
      classi = ClassiPrezzoSTR(Sorgente(), *c);
    } catch (const TarivoxError& e) {
      MostraErrore(e);
    }
    const bool attive = !classi.empty();
    ChListBoxPrz->setEnabled(attive);
    CmboxClassiPrz->setEnabled(attive);
    // Blocked so each new unchecked row does not run ChListBoxPrzClickCheck.
    const QSignalBlocker blocco(ChListBoxPrz);
    for (const ClassePrezzo& k : classi) {
      auto* v = new QListWidgetItem(QTesto(k.codice + "-" + k.descrizione), ChListBoxPrz);
      v->setData(kRuoloCodice, QTesto(k.codice));
      v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
      v->setCheckState(Qt::Unchecked);
    }
  } else {
    UltimoLavoro.clear();
    ChListBoxPrz->setEnabled(false);
    CmboxClassiPrz->setEnabled(false);
    AzzeraClassiPrezzo();
  }
  {
    // The combo is rebuilt row by row from the list, so combo index i is list row i;
    // CmboxClassiPrzChange relies on this.
    const QSignalBlocker blocco(CmboxClassiPrz);
    CmboxClassiPrz->clear();
    for (int i = 0; i < ChListBoxPrz->count(); ++i)
      CmboxClassiPrz->addItem(ChListBoxPrz->item(i)->text(), ChListBoxPrz->item(i)->data(kRuoloCodice));
  }
  CmboxClassiPrz->setCurrentIndex(0);
  CmboxClassiPrzChange();
}

void TWinSTRLin32SoftXML::CmboxClassiPrzChange() {
  // Rows disabled by an earlier choice are re-enabled and unticked first. Then the combo's row is
  // ticked and disabled, and that disabled flag is what OpzioniForm reads as price 1. Choosing
  // index 2 locks row 2; choosing 0 afterwards frees and unticks row 2.
  const QSignalBlocker blocco(ChListBoxPrz);
  // The class of price 1 is checked and cannot be unchecked in the list.
  for (int i = 0; i < ChListBoxPrz->count(); ++i) {
    QListWidgetItem* v = ChListBoxPrz->item(i);
    if (!(v->flags() & Qt::ItemIsEnabled)) {
      v->setFlags(v->flags() | Qt::ItemIsEnabled);
      v->setCheckState(Qt::Unchecked);
    }
  }
  const int i = CmboxClassiPrz->currentIndex();
  // An empty combo or one without a matching row locks nothing.
  if (i < 0 || i >= ChListBoxPrz->count()) return;
  QListWidgetItem* v = ChListBoxPrz->item(i);
  v->setCheckState(Qt::Checked);
  v->setFlags(v->flags() & ~Qt::ItemIsEnabled);
}

void TWinSTRLin32SoftXML::ChListBoxPrzClickCheck(QListWidgetItem* voce) {
  // The locked price-1 row is counted too, so price 1 plus four others is the most that stays
  // ticked; the tick that makes six is undone.
  int spuntati = 0;
  for (int i = 0; i < ChListBoxPrz->count(); ++i)
    if (ChListBoxPrz->item(i)->checkState() == Qt::Checked) ++spuntati;
  if (spuntati > 5 && voce) {
    Avvisa("Max prezzi consentiti 5");
    const QSignalBlocker blocco(ChListBoxPrz);
    voce->setCheckState(Qt::Unchecked);
  }
}

void TWinSTRLin32SoftXML::Dis_Ctrl_Verona2_2004() {
  // Applies only when IsListinoVerona2004 accepts the loaded documents. It starts from the
  // controls as shown, so choices not in the preset survive.
  if (!IsListinoVerona2004(Documenti)) return;
  OpzioniSTR o = OpzioniMostrate();
  // The super-chapter box is checked with the level its spin shows.
  if (!o.superCapitolo) o.superCapitolo = SpinIntEdtSupCap->Value();
  PresetVerona2004(o);
  MostraOpzioni(o);
  // The chapter labels are enabled directly as well as through MostraOpzioni's box changes.
  for (QLabel* l : {LblSupCap, LblCap, LblSubCap}) l->setEnabled(true);
}

void TWinSTRLin32SoftXML::BtnAvantiClick() {
  // Cancel during a conversion and forward on the conversion page are left to the base class.
  if (BtnAvanti->text() == QLatin1String("Annulla") || PgcMain->currentWidget() == TbsConversione) {
    TWinConvertitore::BtnAvantiClick();
    return;
  }
  // Without an output indicated by UscitaIndicata, no stage advances.
  if (!UscitaIndicata()) return;
  // Stage two: a document is required before the import panel opens and its price classes load.
  if (PnlImpConv->isVisible() && !PnlDatiImportazione->isVisible()) {
    if (TrimTesto(TestoCp1252(EdtDocToConv->text())).empty()) {
      Avvisa("Indicare almeno un documento da convertire");
      return;
    }
    PnlDatiImportazione->show();
    LblDocToConv->hide();
    CaricaClassiPrezzo();
    return;
  }
  // Stage three only reveals the general panel.
  if (PnlDatiImportazione->isVisible() && !PnlDatiGenerali->isVisible()) {
    PnlDatiGenerali->show();
    return;
  }
  if (PnlDatiGenerali->isVisible()) {
    // Stage four: the panels are hidden before the base class leaves the page, so a return starts
    // from a known state.
    for (QWidget* w : {static_cast<QWidget*>(PnlImpConv), static_cast<QWidget*>(PnlDatiImportazione),
                       static_cast<QWidget*>(PnlDatiGenerali), static_cast<QWidget*>(LblDocToConv)})
      w->hide();
    TWinConvertitore::BtnAvantiClick();
    return;
  }
  // The first page: the documents of the chosen file are listed once.
  if (!DocumentiCaricati) {
    // A file that is no Access database, or that another program holds,
    // keeps the user on the first page to choose another.
    try {
      CtrlTblOpened(Sorgente());
    } catch (const TarivoxError& e) {
      MostraErrore(e);
      return;
    }
    // Both buttons are disabled during the load because processEvents in CaricaDocumenti could
    // otherwise deliver another forward or close click.
    BtnAvanti->setEnabled(false);
    BtnClose->setEnabled(false);
    DocumentiCaricati = CaricaDocumenti();
    BtnAvanti->setEnabled(true);
    BtnClose->setEnabled(true);
  }
  // The preset is reapplied at every pass through the first stage, even when the documents were
  // already loaded.
  Dis_Ctrl_Verona2_2004();
  PnlImpConv->show();
  BtnIndietro->setEnabled(true);
}

void TWinSTRLin32SoftXML::BtnIndietroClick() {
  // Any step back ends a cancel state, so the forward button reads "Avanti >" again.
  BtnAvanti->setText(QStringLiteral("Avanti >"));
  // Back from stage one hides the tree and disables the back button.
  if (PnlImpConv->isVisible() && !PnlDatiImportazione->isVisible()) {
    PnlImpConv->hide();
    BtnIndietro->setEnabled(false);
    return;
  }
  if (PgcMain->currentWidget() == TbsConversione) {
    TWinConvertitore::BtnIndietroClick();
    // Back from the conversion page returns to the last stage, with all three panels shown.
    for (QGroupBox* p : {PnlImpConv, PnlDatiImportazione, PnlDatiGenerali}) p->show();
    LblDocToConv->hide();
    BtnIndietro->setEnabled(true);
    return;
  }
  // Otherwise one panel closes per click. The document label comes back with the import panel's
  // hiding, since stage two hid it.
  if (PnlDatiGenerali->isVisible()) {
    PnlDatiGenerali->hide();
  } else if (PnlDatiImportazione->isVisible()) {
    PnlDatiImportazione->hide();
    LblDocToConv->show();
  } else {
    PnlImpConv->hide();
  }
}

OpzioniRiga TWinSTRLin32SoftXML::OpzioniForm() const {
  // Indexed by TipoDocumento, which the clamp keeps within 0..2.
  static const char* const kRami[3] = {"Lavori", "Listini", "EPU"};
  std::vector<std::string> livelli;
  for (int k = 0; k < 5; ++k)
    if (ChBoxLIV[k]->isChecked()) livelli.push_back(std::to_string(k + 1));
  auto capitolo = [](const QCheckBox* box, TSpinIntEdit* spin) {
    // An unchecked chapter box gives "no" whatever its spin shows.
    return box->isChecked() ? std::to_string(spin->Value()) : std::string("no");
  };
  std::string prezzo1 = "tariffa";
  std::vector<std::string> prezzi;
  for (int i = 0; i < ChListBoxPrz->count(); ++i) {
    const QListWidgetItem* v = ChListBoxPrz->item(i);
    if (v->checkState() != Qt::Checked) continue;
    const std::string codice = TestoCp1252(v->data(kRuoloCodice).toString());
    // The disabled checked row is price 1; the others, in list order, become the extra prices.
    if (!(v->flags() & Qt::ItemIsEnabled))
      prezzo1 = codice;
    else
      prezzi.push_back(codice);
  }
  // Every choice is written, which is what lets OpzioniMostrate rebuild the full options from the
  // controls alone.
  return {{"ramo", kRami[std::clamp(TipoDocumento, 0, 2)]},
          {"documento", TestoCp1252(EdtDocToConv->text())},
          {"compcont", CmbCompCont->currentIndex() == 1 ? "contabilita" : "computo"},
          {"unita", RdBtnUsaDesUM->isChecked() ? "descrizione" : "codice"},
          {"codice", RdBtnCodPad->isChecked() ? "codicepad" : "codice"},
          {"ridotta", RdBtnBreve->isChecked() ? "breve" : "succinta"},
          {"livelli", UnisciLista(livelli)},
          {"ancheridotta", ChBoxAncheRidotta->isChecked() ? "si" : "no"},
          {"supercapitolo", capitolo(ChBoxSupCap, SpinIntEdtSupCap)},
          {"capitolo", capitolo(ChBoxCap, SpinIntEdtCap)},
          {"subcapitolo", capitolo(ChBoxSubCap, SpinIntEdtSubCap)},
          // The spin's value counts whether or not its box is checked.
          {"decimali", std::to_string(std::clamp(SpinIntEdtNumDecimali->Value(), 2, 9))},
          {"prezzo1", prezzo1},
          {"prezzi", UnisciLista(prezzi)}};
}

TARIVOX_FORM_CONVERTITORE(TWinSTRLin32SoftXML)

}  // namespace tarivox
