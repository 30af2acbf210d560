/*
 * Builds the printing margins dialog: four spin boxes in millimetres inside a group box, filled
 * from the Margini given to the constructor and read back with LeggiMargini. OK accepts and
 * Annulla rejects. paintEvent draws a raised frame around the whole dialog.
 */
#include "Shared/core/shell/DlgModificaMargini.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "Shared/core/shell/l10n.h"

namespace tarivox {

TDialogEDMargini::TDialogEDMargini(QWidget* owner, const Margini& margini) : QDialog(owner) {
  setObjectName(QStringLiteral("DialogEDMargini"));
  setWindowTitle(QStringLiteral("Configurazione"));
  setFixedSize(317, 174);
  auto* gruppo = new QGroupBox(QStringLiteral("Margini (mm)"), this);
  gruppo->setObjectName(QStringLiteral("GrpMargini"));
  auto* griglia = new QGridLayout(gruppo);
  // Makes a label and spin box pair at a row and a pair of columns. The label's name drops the
  // first two characters of the box's name, so "EDSuperiore" gives "LblSuperiore".
  auto Campo = [&](const char* nome, const char* etichetta, int riga, int colonna) {
    auto* l = new QLabel(QString::fromUtf8(etichetta), gruppo);
    l->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(nome).mid(2));
    auto* s = new QSpinBox(gruppo);
    s->setObjectName(QString::fromLatin1(nome));
    // Values outside 0 to 500 are clamped by QSpinBox: a margin of 600 shows, and is read back, as
    // 500.
    s->setRange(0, 500);
    s->setToolTip(QStringLiteral("millimetri"));
    l->setBuddy(s);
    griglia->addWidget(l, riga, colonna * 2);
    griglia->addWidget(s, riga, colonna * 2 + 1);
    return s;
  };
  // Superiore and Inferiore fill grid columns 0 and 1; Destro and Sinistro fill columns 2 and 3.
  EDSuperiore = Campo("EDSuperiore", "Superiore:", 0, 0);
  EDInferiore = Campo("EDInferiore", "Inferiore:", 1, 0);
  EDDestro = Campo("EDDestro", "Destro:", 0, 1);
  EDSinistro = Campo("EDSinistro", "Sinistro:", 1, 1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("BtnOK"));
  ok->setDefault(true);
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName(QStringLiteral("BtnAnnulla"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
  auto* pulsanti = new QHBoxLayout;
  pulsanti->addStretch();
  pulsanti->addWidget(ok);
  pulsanti->addWidget(annulla);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gruppo);
  layout->addLayout(pulsanti);
  EDSinistro->setValue(margini.sinistro);
  EDSuperiore->setValue(margini.superiore);
  EDDestro->setValue(margini.destro);
  EDInferiore->setValue(margini.inferiore);
  KVL10n().TraduciForm(this, "TDialogEDMargini");
}

Margini TDialogEDMargini::LeggiMargini() const {
  // Brace initialisation fills Margini's members in declaration order, so the order here
  // (sinistro, superiore, destro, inferiore) has to follow that declaration.
  return {EDSinistro->value(), EDSuperiore->value(), EDDestro->value(), EDInferiore->value()};
}

void TDialogEDMargini::paintEvent(QPaintEvent* e) {
  // The base class paints first, so the frame is drawn on top, over the dialog's full rectangle.
  QDialog::paintEvent(e);
  // A raised edge around the client area.
  QPainter p(this);
  QStyleOptionFrame o;
  o.initFrom(this);
  o.rect = rect();
  o.lineWidth = 1;
  o.midLineWidth = 0;
  o.state |= QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_Frame, &o, &p, this);
}

}  // namespace tarivox
