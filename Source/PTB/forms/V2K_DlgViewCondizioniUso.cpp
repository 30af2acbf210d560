/*
 * Builds a modal dialog that shows the conditions of use as read-only text, followed by an
 * acceptance sentence and two buttons. The caller only compares the result of exec(): Aceitar ends
 * it with Accepted, and Cancelar ends it with Rejected.
 */
#include "PTB/forms/V2K_DlgViewCondizioniUso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarivox {

TDlgCondUso::TDlgCondUso(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Condições de uso"));
  setFixedSize(586, 549);
  auto* l = new QVBoxLayout(this);
  auto* titolo = new QLabel(QStringLiteral("Condições de uso"), this);
  QFont f = titolo->font();
  f.setBold(true);
  // The title is 4 points larger than the label's default font, so a 9-point default gives 13.
  f.setPointSize(f.pointSize() + 4);
  titolo->setFont(f);
  l->addWidget(titolo);
  MmInfo = new QPlainTextEdit(this);
  MmInfo->setObjectName(QStringLiteral("MmInfo"));
  MmInfo->setReadOnly(true);
  MmInfo->setPlainText(QStringLiteral(
      "1. O Usuário pode converter e usar somente Bancos de Dados próprios (comprados ou feitos por ele) ou "
      "aqueles que a lei o autoriza a converter e usar.\n\n"
      "2. O fabricante não assume nenhuma responsabilidade pelo uso do programa, pela origem e pela "
      "propriedade dos Bancos de Dados convertidos, nem pelo conteúdo dos dados convertidos.\n\n"
      "3. O usuário é o único responsável pela conversão e pelo uso de Bancos de Dados em violação das "
      "normas vigentes.\n\n"
      "4. Estas condições são regidas pela lei italiana; para qualquer controvérsia é competente o foro da "
      "sede do fabricante."));
  // Stretch factor 1 gives the text box all the spare height of the fixed-size window, so the
  // labels and buttons keep their natural size.
  l->addWidget(MmInfo, 1);
  LblAccettazioneCondizioni = new QLabel(
      QStringLiteral("Eu aceito as condições de uso de Tarivox e confirmo que a responsabilidade pelo seu uso e "
                     "quaisquer consequências será de minha exclusiva responsabilidade."),
      this);
  LblAccettazioneCondizioni->setWordWrap(true);
  l->addWidget(LblAccettazioneCondizioni);
  auto* b = new QHBoxLayout();
  // The leading stretch pushes both buttons to the right edge.
  b->addStretch(1);
  BtnAccetto = new QPushButton(QStringLiteral("Aceitar"), this);
  BtnAccetto->setObjectName(QStringLiteral("BtnAccetto"));
  BtnAnnulla = new QPushButton(QStringLiteral("Cancelar"), this);
  BtnAnnulla->setObjectName(QStringLiteral("BtnAnnulla"));
  b->addWidget(BtnAccetto);
  b->addWidget(BtnAnnulla);
  l->addLayout(b);
  // Besides these two connections, the dialog also ends the way any QDialog does: Esc or closing
  // the window rejects it.
  connect(BtnAccetto, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tarivox
