/*
 * Adds a hidden "Impostazione descrizioni" group to the settings page of the Bolzano wizard. The
 * group holds three choices: the order of the languages for the extended text, the language of the
 * reduced text, and an optional length for a brief description. BtnAvantiClick and
 * BtnIndietroClick show and hide that group as an extra step before the base wizard's next page.
 * OpzioniForm turns the three choices into the estesa, ridotta and breve options.
 */
#include "IT/forms/WBolzano.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBolzano::TWinBolzano(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  GrpBoxImpDescr = new QGroupBox(QStringLiteral("Impostazione descrizioni"), TbsImpostazioni);
  GrpBoxImpDescr->setObjectName(QStringLiteral("GrpBoxImpDescr"));
  auto* g = new QGridLayout(GrpBoxImpDescr);
  g->addWidget(new QLabel(QStringLiteral("Descrizione estesa"), GrpBoxImpDescr), 0, 0);
  CmbSelLin = new QComboBox(GrpBoxImpDescr);
  CmbSelLin->setObjectName(QStringLiteral("CmbSelLin"));
  CmbSelLin->addItems({QStringLiteral("Italiano/Tedesco"), QStringLiteral("Tedesco/Italiano")});
  g->addWidget(CmbSelLin, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Descrizione ridotta"), GrpBoxImpDescr), 1, 0);
  CmbSelLinRid = new QComboBox(GrpBoxImpDescr);
  CmbSelLinRid->setObjectName(QStringLiteral("CmbSelLinRid"));
  CmbSelLinRid->addItems({QStringLiteral("Italiano"), QStringLiteral("Tedesco"), QStringLiteral("Entrambe")});
  g->addWidget(CmbSelLinRid, 1, 1);
  ChBoxBreve = new QCheckBox(QStringLiteral("Crea descrizione breve"), GrpBoxImpDescr);
  ChBoxBreve->setObjectName(QStringLiteral("ChBoxBreve"));
  g->addWidget(ChBoxBreve, 2, 0);
  g->addWidget(new QLabel(QString::fromUtf8("N° di caratteri"), GrpBoxImpDescr), 2, 1);
  InEdNCharBreve = new QSpinBox(GrpBoxImpDescr);
  InEdNCharBreve->setObjectName(QStringLiteral("InEdNCharBreve"));
  InEdNCharBreve->setRange(0, 999999);
  InEdNCharBreve->setValue(0);
  InEdNCharBreve->setEnabled(false);
  g->addWidget(InEdNCharBreve, 2, 2);
  // The count can be edited only while the brief-description box is ticked; when the box is
  // unticked, OpzioniForm ignores whatever value the spin box still holds.
  connect(ChBoxBreve, &QCheckBox::toggled, InEdNCharBreve, &QSpinBox::setEnabled);
  // The group is placed only when the settings page has a box layout; otherwise it stays a child
  // of the page without a layout slot.
  if (auto* layout = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout())) layout->addWidget(GrpBoxImpDescr);
  GrpBoxImpDescr->hide();
}

void TWinBolzano::FormShow() {
  TWinConvertitore::FormShow();
  // Each showing resets both choices to their first item, Italian first and Italian only.
  CmbSelLinRid->setCurrentIndex(0);
  CmbSelLin->setCurrentIndex(0);
}

void TWinBolzano::BtnAvantiClick() {
  // While the button reads "Annulla", the click goes straight to the base class, whatever step is
  // shown.
  if (BtnAvanti->text() == QLatin1String("Annulla")) {
    TWinConvertitore::BtnAvantiClick();
    return;
  }
  // The first forward click shows the description settings; the second one
  // validates and moves on.
  if (GrpBoxImpDescr->isVisible() || PgcMain->currentWidget() == TbsConversione) {
    TWinConvertitore::BtnAvantiClick();
    GrpBoxImpDescr->hide();
  } else {
    GrpBoxImpDescr->show();
    BtnIndietro->setEnabled(true);
  }
}

void TWinBolzano::BtnIndietroClick() {
  // Going back always restores the forward caption, replacing an "Annulla" label.
  BtnAvanti->setText(QStringLiteral("Avanti >"));
  // From the visible group, back only hides it. From any later page, back returns to the settings
  // page with the group shown, without running the base class's own back step.
  if (GrpBoxImpDescr->isVisible()) {
    GrpBoxImpDescr->hide();
    BtnIndietro->setEnabled(false);
  } else {
    PgcMain->setCurrentWidget(TbsImpostazioni);
    GrpBoxImpDescr->show();
    BtnIndietro->setEnabled(true);
  }
}

OpzioniRiga TWinBolzano::OpzioniForm() const {
  static const char* const estesa[] = {"italiano/tedesco", "tedesco/italiano"};
  static const char* const ridotta[] = {"italiano", "tedesco", "entrambe"};
  // An index other than 1 maps to Italian first, and one outside 0..2 maps to "italiano", so the
  // -1 of an empty combo still indexes the arrays. For example, e = -1 gives "italiano/tedesco"
  // and r = 2 gives "entrambe".
  const int e = CmbSelLin->currentIndex(), r = CmbSelLinRid->currentIndex();
  // breve is the spin value as text when the box is ticked, for example "120", and "0" otherwise.
  return {{"estesa", estesa[e == 1 ? 1 : 0]},
          {"ridotta", ridotta[r >= 0 && r <= 2 ? r : 0]},
          {"breve", ChBoxBreve->isChecked() ? std::to_string(InEdNCharBreve->value()) : "0"}};
}

TARIVOX_FORM_CONVERTITORE(TWinBolzano)

}  // namespace tarivox
