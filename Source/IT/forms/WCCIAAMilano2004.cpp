/*
 * Splits the Milan wizard's settings page into two steps. Browsing picks a folder and enables
 * Avanti only when TrovaTabelleMilano2004 reports every table present. The first Avanti fills the
 * chapter list from CapitoliMilano2004 and shows the hidden panel. The second Avanti requires at
 * least one price column and one chapter before the base class moves on. ChBoxPrezzoClick caps the
 * price boxes at five, eventFilter ticks all chapters on Escape, and OpzioniForm joins the ticked
 * chapter codes and price columns into the capitoli and prezzi options.
 */
#include "IT/forms/WCCIAAMilano2004.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "IT/WCCIAAMilano2004.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {
// Labels of the six price boxes, in the same order as ChBoxPrezzi and kColonnePrezzoMilano2004.
const char* const kEtichettePrezzi[6] = {"Prezzo Min 1", "Prezzo Max 1", "Prezzo Min 2",
                                         "Prezzo Max 2", "Prezzo Min 3", "Prezzo Max 3"};
// Object names of the price boxes, index for index with the labels above.
const char* const kNomiPrezzi[6] = {"ChBoxMinPrz1", "ChBoxMaxPrz1", "ChBoxMinPrz2",
                                    "ChBoxMaxPrz2", "ChBoxMinPrz3", "ChBoxMaxPrz3"};
}  // namespace

TWinCCIAAMilano2004::TWinCCIAAMilano2004(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  PnlImpostazioni = new QWidget(TbsImpostazioni);
  PnlImpostazioni->setObjectName(QStringLiteral("PnlImpostazioni"));
  auto* v = new QVBoxLayout(PnlImpostazioni);
  LblCapToImport = new QLabel(QStringLiteral("Scelta Capitoli (tasto 'Esc' per selezionare tutti):"), PnlImpostazioni);
  ChListBoxCapToImport = new QListWidget(PnlImpostazioni);
  ChListBoxCapToImport->setObjectName(QStringLiteral("ChListBoxCapToImport"));
  // The form watches the list's keys itself so that Escape can tick every chapter.
  ChListBoxCapToImport->installEventFilter(this);
  LblPrzToImport = new QLabel(QStringLiteral("Scelta Prezzi:"), PnlImpostazioni);
  auto* pnlPrezzi = new QWidget(PnlImpostazioni);
  pnlPrezzi->setObjectName(QStringLiteral("PnlPrzToImport"));
  auto* g = new QGridLayout(pnlPrezzi);
  for (int i = 0; i < 6; ++i) {
    ChBoxPrezzi[i] = new QCheckBox(QString::fromLatin1(kEtichettePrezzi[i]), pnlPrezzi);
    ChBoxPrezzi[i]->setObjectName(QString::fromLatin1(kNomiPrezzi[i]));
    // Two boxes per row, Min on the left and Max on the right; for example, i = 3 (Max 2) goes to
    // row 3/2 = 1, column 3%2 = 1.
    g->addWidget(ChBoxPrezzi[i], i / 2, i % 2);
    QCheckBox* box = ChBoxPrezzi[i];
    // Each box passes itself, so the box just clicked is the one unticked when the cap is
    // exceeded.
    connect(box, &QCheckBox::clicked, this, [this, box] { ChBoxPrezzoClick(box); });
  }
  v->addWidget(LblCapToImport);
  v->addWidget(ChListBoxCapToImport);
  v->addWidget(LblPrzToImport);
  v->addWidget(pnlPrezzi);
  if (auto* layout = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout())) layout->addWidget(PnlImpostazioni);
  PnlImpostazioni->hide();
}

void TWinCCIAAMilano2004::BtnSfoglia_Click() {
  OpzioniDlgOpenSave o;
  o.Caption = QStringLiteral("Scelta directory");
  o.DialogMode = OpzioniDlgOpenSave::Modo::OnlyDir;
  o.Filter = QStringLiteral("File DBF(*.DBF)|*.DBF");
  o.InitialDir = CartellaInizialeSorgente();
  EsitoDlgOpenSave esito = EseguiDlgOpenSave(this, o);
  if (esito.Risultato != 1) return;
  EdtFileToConv->setText(esito.SelectedDir);
  // The folder is remembered before its tables are checked, so even an incomplete folder is
  // stored.
  ImpostaUltimaCartella(TestoCp1252(esito.SelectedDir));
  const bool complete = TrovaTabelleMilano2004(Sorgente()).Complete();
  // An incomplete folder only warns; Avanti stays disabled and the edit keeps the path.
  if (!complete) MostraAvviso(kMsgFileMancantiMilano2004, Didascalia::Attenzione, mb::ICONINFORMATION);
  BtnAvanti->setEnabled(complete);
}

void TWinCCIAAMilano2004::BtnAvantiClick() {
  if (BtnAvanti->text() == QLatin1String("Annulla") || PgcMain->currentWidget() == TbsConversione) {
    TWinConvertitore::BtnAvantiClick();
    return;
  }
  // Both steps stop here, with nothing changed, when UscitaIndicata(true) returns false.
  if (!UscitaIndicata(true)) return;
  if (PnlImpostazioni->isHidden()) {
    // The chapters of the chosen folder, each once and unticked.
    ChListBoxCapToImport->clear();
    try {
      // The list is rebuilt on every first-step click, so going back and forward again drops
      // earlier ticks. If reading fails, the error is shown, the panel stays hidden, and any
      // chapters added before the failure remain in the list.
      for (const std::string& c : CapitoliMilano2004(Sorgente())) {
        auto* item = new QListWidgetItem(QTesto(c), ChListBoxCapToImport);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
    } catch (const TarivoxError& e) {
      MostraErrore(e);
      return;
    }
    BtnIndietro->setEnabled(true);
    PnlImpostazioni->show();
    return;
  }
  // Prices are checked before chapters, so with neither ticked only the price warning appears.
  if (ContaPrezziScelti() == 0) {
    MostraAvviso(kMsgNessunPrezzoMilano2004, Didascalia::Attenzione, mb::ICONINFORMATION);
    return;
  }
  if (!CapitoloScelto()) {
    MostraAvviso(kMsgNessunCapitoloMilano2004, Didascalia::Attenzione, mb::ICONINFORMATION);
    return;
  }
  TWinConvertitore::BtnAvantiClick();
}

void TWinCCIAAMilano2004::BtnIndietroClick() {
  // Back from the visible panel returns to the folder step on the same page.
  if (PgcMain->currentWidget() == TbsImpostazioni && !PnlImpostazioni->isHidden()) {
    BtnIndietro->setEnabled(false);
    PnlImpostazioni->hide();
    return;
  }
  // From any later page, the base class steps back and the panel reappears with its ticks kept.
  TWinConvertitore::BtnIndietroClick();
  PnlImpostazioni->show();
  BtnIndietro->setEnabled(true);
}

int TWinCCIAAMilano2004::ContaPrezziScelti() const {
  int n = 0;
  for (QCheckBox* b : ChBoxPrezzi) n += b->isChecked() ? 1 : 0;
  return n;
}

bool TWinCCIAAMilano2004::CapitoloScelto() const {
  for (int i = 0; i < ChListBoxCapToImport->count(); ++i)
    if (ChListBoxCapToImport->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

// At most five prices: the sixth box clicked is unticked again.
void TWinCCIAAMilano2004::ChBoxPrezzoClick(QCheckBox* box) {
  // This runs after the click has toggled the box, so a count of 6 means this box was the sixth;
  // unticking it brings the count back to 5. Unticking a box always returns here.
  if (ContaPrezziScelti() <= 5) return;
  box->setChecked(false);
  MostraAvviso(kMsgCinquePrezziMilano2004, Didascalia::Attenzione, mb::ICONINFORMATION);
}

// Escape in the chapter list ticks every chapter.
bool TWinCCIAAMilano2004::eventFilter(QObject* oggetto, QEvent* evento) {
  // The Escape key is caught only in the chapter list.
  if (oggetto == ChListBoxCapToImport && evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
    for (int i = 0; i < ChListBoxCapToImport->count(); ++i) ChListBoxCapToImport->item(i)->setCheckState(Qt::Checked);
    // Returning true consumes the key, so it goes no further.
    return true;
  }
  // Other keys and other watched objects go to the base filter.
  return TWinConvertitore::eventFilter(oggetto, evento);
}

void TWinCCIAAMilano2004::ControllaSorgente() {
  // Same table check as browsing, but raised as an error rather than shown as a warning.
  if (!TrovaTabelleMilano2004(Sorgente()).Complete())
    throw TarivoxError(kMsgFileMancantiMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
}

OpzioniRiga TWinCCIAAMilano2004::OpzioniForm() const {
  // A chapter's code is the source's own text: the list escapes a "," in it.
  std::vector<std::string> capitoli, prezzi;
  for (int i = 0; i < ChListBoxCapToImport->count(); ++i) {
    if (ChListBoxCapToImport->item(i)->checkState() != Qt::Checked) continue;
    // Only the first three bytes of each ticked item's Cp1252 text are kept as its code; for
    // example, an item "012 Scavi" gives "012".
    capitoli.push_back(TestoCp1252(ChListBoxCapToImport->item(i)->text()).substr(0, 3));
  }
  for (int i = 0; i < 6; ++i)
    if (ChBoxPrezzi[i]->isChecked()) prezzi.emplace_back(kColonnePrezzoMilano2004[i]);
  // UnisciLista turns each list into a single option value.
  return {{"capitoli", UnisciLista(capitoli)}, {"prezzi", UnisciLista(prezzi)}};
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAAMilano2004)

}  // namespace tarivox
