/*
 * Builds and runs the modal dialog in which the user moves price scopes from the available list
 * into an ordered list of at most five, then reorders or removes them. The buttons and double
 * clicks edit only the chosen list, and Avanti is enabled only while that list holds an entry.
 * Annullato and Confermato record how the dialog ended: Avanti sets Confermato and accepts, while
 * Annulla, Escape and the close button leave Annullato true unless a confirmation came first.
 * FormShow runs on every show, centring the dialog and resetting both flags.
 */
#include "ES/forms/DlgSceltaPrezzi.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"

namespace tarivox {

namespace {
// The most entries LsbAmbitiSelected may hold; BtnAggiungiClick refuses any further one.
constexpr int kAmbitiMassimi = 5;
}

TWDlgSceltaPrezzi::TWDlgSceltaPrezzi(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WDlgSceltaPrezzi"));
  setWindowTitle(QStringLiteral("Impostazione prezzi"));
  setFixedSize(457, 339);
  setModal(true);
  auto* principale = new QVBoxLayout(this);
  LblInformazione = new QLabel(QS("Aggiungere in \"Ambiti da importare\" l'ambito o gli ambiti (max 5) di cui si vogliono "
                                  "importare i prezzi.  In Calcora i prezzi verranno inseriti nell'ordine riportato "
                                  "nella lista da \"Prezzo1\" a \"Prezzo5\"."),
                               this);
  LblInformazione->setObjectName(QStringLiteral("LblInformazione"));
  LblInformazione->setWordWrap(true);
  principale->addWidget(LblInformazione);
  auto* liste = new QHBoxLayout;
  auto* disponibili = new QGroupBox(QStringLiteral("Ambiti disponibili"), this);
  disponibili->setObjectName(QStringLiteral("GrpAmbiti"));
  disponibili->setAlignment(Qt::AlignHCenter);
  auto* l1 = new QVBoxLayout(disponibili);
  LsbAmbiti = new QListWidget(disponibili);
  LsbAmbiti->setObjectName(QStringLiteral("LsbAmbiti"));
  l1->addWidget(LsbAmbiti);
  auto* centro = new QVBoxLayout;
  BtnAggiungi = new QPushButton(QStringLiteral("  Aggiungi >>  "), this);
  BtnRimuovi = new QPushButton(QStringLiteral("  << Rimuovi  "), this);
  centro->addStretch();
  centro->addWidget(BtnAggiungi);
  centro->addWidget(BtnRimuovi);
  centro->addStretch();
  auto* scelti = new QGroupBox(QStringLiteral("Ambiti da importare"), this);
  scelti->setObjectName(QStringLiteral("GrpAmbitiSelected"));
  scelti->setAlignment(Qt::AlignHCenter);
  auto* l2 = new QHBoxLayout(scelti);
  LsbAmbitiSelected = new QListWidget(scelti);
  LsbAmbitiSelected->setObjectName(QStringLiteral("LsbAmbitiSelected"));
  l2->addWidget(LsbAmbitiSelected);
  auto* frecce = new QVBoxLayout;
  BtnSpostaSu = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), scelti);
  BtnSpostaGiu = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), scelti);
  frecce->addWidget(BtnSpostaSu);
  frecce->addWidget(BtnSpostaGiu);
  frecce->addStretch();
  l2->addLayout(frecce);
  liste->addWidget(disponibili);
  liste->addLayout(centro);
  liste->addWidget(scelti);
  principale->addLayout(liste);
  auto* fondo = new QHBoxLayout;
  BtnAnnulla = new QPushButton(QStringLiteral("  Annulla "), this);
  BtnAvanti = new QPushButton(QStringLiteral("  Avanti >"), this);
  // Disabled until a scope is chosen; AbilitaAvanti keeps it in step with the chosen list after
  // every change.
  BtnAvanti->setEnabled(false);
  BtnAggiungi->setObjectName(QStringLiteral("BtnAggiungi"));
  BtnRimuovi->setObjectName(QStringLiteral("BtnRimuovi"));
  BtnSpostaSu->setObjectName(QStringLiteral("BtnSpostaSu"));
  BtnSpostaGiu->setObjectName(QStringLiteral("BtnSpostaGiu"));
  BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
  BtnAvanti->setObjectName(QStringLiteral("BtnAvanti"));
  fondo->addStretch();
  fondo->addWidget(BtnAnnulla);
  fondo->addWidget(BtnAvanti);
  principale->addLayout(fondo);

  // The texts in the edition's language.
  KVL10n().TraduciForm(this, "TWDlgSceltaPrezzi");

  connect(BtnAggiungi, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnAggiungiClick);
  connect(BtnRimuovi, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnRimuoviClick);
  connect(BtnSpostaSu, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnSpostaSuClick);
  connect(BtnSpostaGiu, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnSpostaGiuClick);
  connect(BtnAnnulla, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnAnnullaClick);
  connect(BtnAvanti, &QPushButton::clicked, this, &TWDlgSceltaPrezzi::BtnAvantiClick);
  // A double click does what the buttons do: on an available scope it adds it, on a chosen scope
  // it removes it.
  connect(LsbAmbiti, &QListWidget::itemDoubleClicked, this, &TWDlgSceltaPrezzi::BtnAggiungiClick);
  connect(LsbAmbitiSelected, &QListWidget::itemDoubleClicked, this, &TWDlgSceltaPrezzi::BtnRimuoviClick);
}

void TWDlgSceltaPrezzi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Runs after the base event on every show, so the flags are reset each time the same dialog
  // object is reused.
  FormShow();
}

void TWDlgSceltaPrezzi::FormShow() {
  if (QScreen* s = screen()) {
    const QRect m = s->geometry();
    // Centred on the screen's full geometry, e.g. the 457x339 dialog on a 1920x1080 screen goes to
    // (732, 371).
    move(m.width() / 2 - width() / 2, m.height() / 2 - height() / 2);
  }
  Annullato = false;
  Confermato = false;
  AbilitaAvanti();
  // A first row made current gives Aggiungi and Rimuovi an entry to act on without a click.
  if (LsbAmbiti->count() > 0) LsbAmbiti->setCurrentRow(0);
  if (LsbAmbitiSelected->count() > 0) LsbAmbitiSelected->setCurrentRow(0);
}

void TWDlgSceltaPrezzi::AbilitaAvanti() { BtnAvanti->setEnabled(LsbAmbitiSelected->count() > 0); }

void TWDlgSceltaPrezzi::BtnAggiungiClick() {
  QListWidgetItem* voce = LsbAmbiti->currentItem();
  if (!voce) return;
  // A scope is chosen once; a sixth cannot be added.
  const QString testo = QStringLiteral(" ") + voce->text();
  // The available entries already start with one blank, so the added text has two, the same as the
  // entries SceltaAmbiti preloads; MatchExactly then finds a scope chosen before.
  if (LsbAmbitiSelected->count() < kAmbitiMassimi && LsbAmbitiSelected->findItems(testo, Qt::MatchExactly).isEmpty()) {
    LsbAmbitiSelected->addItem(testo);
    LsbAmbitiSelected->setCurrentRow(LsbAmbitiSelected->count() - 1);
  }
  AbilitaAvanti();
}

void TWDlgSceltaPrezzi::BtnRimuoviClick() {
  const int r = LsbAmbitiSelected->currentRow();
  if (r < 0) return;
  // takeItem hands the item over to the caller, so it is deleted here.
  delete LsbAmbitiSelected->takeItem(r);
  // The row above becomes current, e.g. removing row 2 of 4 selects row 1; removing row 0 gives
  // -1, which leaves no current row.
  LsbAmbitiSelected->setCurrentRow(r - 1);
  AbilitaAvanti();
}

void TWDlgSceltaPrezzi::BtnSpostaSuClick() {
  const int r = LsbAmbitiSelected->currentRow();
  // Row 0 cannot move up, and -1 (no current row) returns too.
  if (r <= 0) return;
  // The same item is detached and reinserted one row higher: row 2 becomes row 1 and the old row 1
  // moves to row 2.
  LsbAmbitiSelected->insertItem(r - 1, LsbAmbitiSelected->takeItem(r));
  LsbAmbitiSelected->setCurrentRow(r - 1);  // the moved entry stays selected
}

void TWDlgSceltaPrezzi::BtnSpostaGiuClick() {
  const int r = LsbAmbitiSelected->currentRow();
  // Returns when nothing is current or the current entry is already the last, e.g. row 4 of 5.
  if (r < 0 || r >= LsbAmbitiSelected->count() - 1) return;
  LsbAmbitiSelected->insertItem(r + 1, LsbAmbitiSelected->takeItem(r));
  LsbAmbitiSelected->setCurrentRow(r + 1);
}

void TWDlgSceltaPrezzi::BtnAnnullaClick() {
  Annullato = true;
  Confermato = false;
  // The base reject, not the override below, so the flags set here stand as they are.
  QDialog::reject();
}

void TWDlgSceltaPrezzi::BtnAvantiClick() {
  Annullato = false;
  // An empty chosen list gets an information message and the dialog stays open.
  if (LsbAmbitiSelected->count() > 0) {
    Confermato = true;
    accept();
    return;
  }
  MostraAvviso(KVL10n().TestoForm("TWDlgSceltaPrezzi", "MsgAlmenoUnAmbito.Testo", "Aggiungere almeno un ambito"),
               KVL10n().TestoForm("TWDlgSceltaPrezzi", "MsgAlmenoUnAmbito.Titolo", "INFORMAZIONE!!!"),
               mb::ICONINFORMATION);
}

void TWDlgSceltaPrezzi::reject() {
  // Escape or the window's close button: a cancel.
  Annullato = !Confermato;
  QDialog::reject();
}

void TWDlgSceltaPrezzi::closeEvent(QCloseEvent* e) {
  // The same rule as reject, for a close through the window frame.
  Annullato = !Confermato;
  QDialog::closeEvent(e);
}

}  // namespace tarivox
