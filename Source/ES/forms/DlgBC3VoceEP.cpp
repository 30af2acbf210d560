/*
 * Builds the browser's non-modal, read-only window for an item's database text: a caption, a text
 * box and a close button stacked top to bottom. The browser fills MmBC3VoceEP and raises the
 * window from its own button.
 */
#include "ES/forms/DlgBC3VoceEP.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Shared/core/shell/l10n.h"

namespace tarivox {

TWDLgBC3VoceEP::TWDLgBC3VoceEP(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WDLgBC3VoceEP"));
  setWindowTitle(QStringLiteral("   Rappresentazione BC3 della Voce EP"));
  setMinimumSize(458, 356);
  setModal(false);
  auto* l = new QVBoxLayout(this);
  VsPnlBC3VoceEP = new QLabel(QStringLiteral("Rappresentazione BC3 della Voce EP selezionata"), this);
  VsPnlBC3VoceEP->setObjectName(QStringLiteral("VsPnlBC3VoceEP"));
  l->addWidget(VsPnlBC3VoceEP);
  MmBC3VoceEP = new QPlainTextEdit(this);
  MmBC3VoceEP->setObjectName(QStringLiteral("MmBC3VoceEP"));
  MmBC3VoceEP->setReadOnly(true);
  // Each database record stays on one line and scrolls sideways instead of wrapping, so the
  // record's layout is kept.
  MmBC3VoceEP->setLineWrapMode(QPlainTextEdit::NoWrap);
  MmBC3VoceEP->setTabChangesFocus(false);
  l->addWidget(MmBC3VoceEP);
  BtnChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
  BtnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
  l->addWidget(BtnChiudi, 0, Qt::AlignHCenter);
  connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::close);
  // The texts in the edition's language.
  KVL10n().TraduciForm(this, "TWDLgBC3VoceEP");
}

}  // namespace tarivox
