/*
 * Implements the search dialog over a tree's first-column captions. NodoSuccessivo walks the tree
 * in pre-order. CercaDaNodo scans from a start node and selects, focuses and scrolls to the first
 * caption holding the typed text, optionally as a whole word and optionally case-sensitive.
 * BtnSuccessivo_Click searches from the node after the current one to the end, then wraps from the
 * top back to the current node, and reports when nothing else matches. An event filter gives
 * Enter, Escape and typed keys their own meaning in the dialog's controls.
 */
#include "Shared/core/shell/DlgCerca.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "Shared/controls/widgets/AnimazioneApertura.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"

namespace tarivox {

// Returns the first child if there is one, otherwise the next sibling of the node or of its
// nearest ancestor that has one. With top nodes A (children A1, A2) and B, the order is A, A1, A2,
// B, then nullptr; from A2 the loop climbs to A and returns B.
QTreeWidgetItem* NodoSuccessivo(QTreeWidgetItem* nodo) {
  if (!nodo) return nullptr;
  if (nodo->childCount() > 0) return nodo->child(0);
  while (nodo) {
    QTreeWidgetItem* padre = nodo->parent();
    // A node with no parent is a top-level node, so its siblings are the tree's top-level items.
    const int n = padre ? padre->childCount() : nodo->treeWidget()->topLevelItemCount();
    const int i = padre ? padre->indexOfChild(nodo) : nodo->treeWidget()->indexOfTopLevelItem(nodo);
    if (i + 1 < n) return padre ? padre->child(i + 1) : nodo->treeWidget()->topLevelItem(i + 1);
    nodo = padre;
  }
  return nullptr;
}

TDlgTrova::TDlgTrova(QTreeWidget* albero, QWidget* finestraPrincipale, std::function<void()> aggiornaSelezione)
    : QDialog(nullptr), albero_(albero), principale_(finestraPrincipale),
      aggiornaSelezione_(std::move(aggiornaSelezione)) {
  setObjectName(QStringLiteral("DlgTrova"));
  setWindowTitle(QStringLiteral("Cerca"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(324, 137);
  PosCursore = QCursor::pos();
  auto* etichetta = new QLabel(QStringLiteral("Cerca:"), this);
  etichetta->setObjectName(QStringLiteral("LblCerca"));
  EdtTextToFind = new QLineEdit(this);
  EdtTextToFind->setObjectName(QStringLiteral("EdtTextToFind"));
  etichetta->setBuddy(EdtTextToFind);
  ChBParolaIntera = new QCheckBox(QStringLiteral("Parola Intera"), this);
  ChBParolaIntera->setObjectName(QStringLiteral("ChBParolaIntera"));
  ChBMaiuMinu = new QCheckBox(QStringLiteral("Maiuscole/minuscole"), this);
  ChBMaiuMinu->setObjectName(QStringLiteral("ChBMaiuMinu"));
  BtnSuccessivo = new QPushButton(QStringLiteral("&Successivo"), this);
  BtnSuccessivo->setObjectName(QStringLiteral("BtnSuccessivo"));
  BtnSuccessivo->setAutoDefault(false);
  BtnAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
  BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
  BtnAnnulla->setAutoDefault(false);
  auto* griglia = new QGridLayout(this);
  griglia->addWidget(etichetta, 0, 0);
  griglia->addWidget(EdtTextToFind, 0, 1, 1, 2);
  griglia->addWidget(ChBParolaIntera, 1, 0, 1, 2);
  griglia->addWidget(BtnSuccessivo, 1, 2);
  griglia->addWidget(ChBMaiuMinu, 2, 0, 1, 2);
  griglia->addWidget(BtnAnnulla, 2, 2);
  connect(BtnSuccessivo, &QPushButton::clicked, this, &TDlgTrova::BtnSuccessivo_Click);
  connect(BtnAnnulla, &QPushButton::clicked, this, &TDlgTrova::BtnAnnulla_Click);
  // Keys typed in these four controls pass through eventFilter first; returning true there
  // consumes the key.
  for (QObject* o : {static_cast<QObject*>(EdtTextToFind), static_cast<QObject*>(BtnSuccessivo),
                     static_cast<QObject*>(ChBParolaIntera), static_cast<QObject*>(ChBMaiuMinu)})
    o->installEventFilter(this);
  KVL10n().TraduciForm(this, "TDlgTrova");
}

void TDlgTrova::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  AnimazioneApertura(this, PosCursore);
  // The dialog is placed 200 pixels right of and below the main window's top-left corner.
  if (principale_) move(principale_->geometry().left() + 200, principale_->geometry().top() + 200);
}

bool TDlgTrova::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  if (o == EdtTextToFind) {
    if (k->key() == Qt::Key_Escape) {
      // Closes without telling the main window: its bottom bar stays as it was.
      reject();
      return true;
    }
    if (invio) {
      BtnSuccessivo_Click();
      return true;
    }
  } else if (o == BtnSuccessivo) {
    // Any key that produces text starts a search, Enter included; keys without text, such as the
    // arrows, are handled as usual.
    if (!k->text().isEmpty()) {
      BtnSuccessivo_Click();
      return true;
    }
  } else if (invio) {
    if (auto* c = qobject_cast<QCheckBox*>(o)) {
      c->toggle();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

bool TDlgTrova::CercaDaNodo(QTreeWidgetItem* inizio, QTreeWidgetItem* fine) {
  const bool maiuscole = ChBMaiuMinu->isChecked();
  QString w = EdtTextToFind->text();
  // A whole word is searched with a blank on each side: "ab" becomes " ab ". Captions get no
  // leading blank, so a word at the very start of a caption does not match, and with match case on
  // a word at the very end does not either.
  if (ChBParolaIntera->isChecked()) w = QLatin1Char(' ') + w + QLatin1Char(' ');
  if (!maiuscole) w = w.toLower();
  for (QTreeWidgetItem* n = inizio; n; n = NodoSuccessivo(n)) {
    // Without match case the caption gets a trailing blank, so a whole word
    // at its end is found too.
    const QString testo = maiuscole ? n->text(0) : (n->text(0) + QLatin1Char(' ')).toLower();
    if (!testo.contains(w)) continue;
    // Only a match at fine stops the scan as a failure; passing fine without a match goes on to
    // the tree's end, where the first pass has already found nothing.
    if (n == fine) return false;
    albero_->setCurrentItem(n);
    albero_->setFocus();
    albero_->scrollToItem(n);
    return true;
  }
  return false;
}

void TDlgTrova::BtnSuccessivo_Click() {
  if (!albero_ || albero_->topLevelItemCount() == 0) return;
  QTreeWidgetItem* primo = albero_->topLevelItem(0);
  // With no current item, the search starts after the first top-level node. Since c is then primo,
  // the second pass is skipped.
  QTreeWidgetItem* c = albero_->currentItem() ? albero_->currentItem() : primo;
  if (CercaDaNodo(NodoSuccessivo(c), nullptr)) return;
  const TKVL10n& l = KVL10n();
  // The wrapped pass runs from the top and stops at c. If the current node is the only match, it
  // counts as none, and the "search finished" message is shown.
  if (c == primo || !CercaDaNodo(primo, c)) {
    MostraAvviso(l.Testo(ris::RicercaTerminata), l.Testo(ris::Informazione), mb::ICONINFORMATION);
  }
}

void TDlgTrova::BtnAnnulla_Click() {
  // The callback runs before the dialog closes, so the main window acts on the node that is now
  // selected.
  if (aggiornaSelezione_) aggiornaSelezione_();
  accept();
}

}  // namespace tarivox
