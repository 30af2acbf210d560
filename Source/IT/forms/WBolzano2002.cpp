/*
 * Gives the Bolzano Access wizard the same two-step settings page, built with a form layout and a
 * TIntEdit for the character count. On the settings page, the first forward click shows the
 * language group and the next one goes to the base wizard. OpzioniForm passes the extended and
 * reduced language choices and the brief length as the estesa, ridotta and breve options.
 */
#include "IT/forms/WBolzano2002.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBolzano2002::TWinBolzano2002(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {

  GrpBoxImpDescr = new QGroupBox(QStringLiteral("Impostazione descrizioni"), TbsImpostazioni);
  GrpBoxImpDescr->setObjectName(QStringLiteral("GrpBoxImpDescr"));
  auto* form = new QFormLayout(GrpBoxImpDescr);
  CmbSelLin = new QComboBox(GrpBoxImpDescr);
  CmbSelLin->setObjectName(QStringLiteral("CmbSelLin"));
  CmbSelLin->addItems({QStringLiteral("Italiano/Tedesco"), QStringLiteral("Tedesco/Italiano")});
  form->addRow(QStringLiteral("Descrizione estesa"), CmbSelLin);
  CmbSelLinRid = new QComboBox(GrpBoxImpDescr);
  CmbSelLinRid->setObjectName(QStringLiteral("CmbSelLinRid"));
  CmbSelLinRid->addItems({QStringLiteral("Italiano"), QStringLiteral("Tedesco"), QStringLiteral("Entrambe")});
  form->addRow(QStringLiteral("Descrizione ridotta"), CmbSelLinRid);
  ChBoxBreve = new QCheckBox(QStringLiteral("Crea descrizione breve"), GrpBoxImpDescr);
  ChBoxBreve->setObjectName(QStringLiteral("ChBoxBreve"));
  form->addRow(ChBoxBreve);
  InEdNCharBreve = new TIntEdit(GrpBoxImpDescr);
  InEdNCharBreve->setObjectName(QStringLiteral("InEdNCharBreve"));
  InEdNCharBreve->SetValue(0);
  InEdNCharBreve->setEnabled(false);
  form->addRow(QString::fromUtf8("N\xC2\xB0 di caratteri"), InEdNCharBreve);
  // Enabling follows user clicks only. setChecked called from code does not emit clicked, so the
  // edit would keep its previous enabled state.
  connect(ChBoxBreve, &QCheckBox::clicked, this, [this] { ChBoxBreveClick(); });
  if (auto* imp = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout())) imp->addWidget(GrpBoxImpDescr);
  GrpBoxImpDescr->hide();
}

void TWinBolzano2002::FormShow() {
  TWinConvertitore::FormShow();
  // Each showing resets both choices to their first item.
  CmbSelLin->setCurrentIndex(0);
  CmbSelLinRid->setCurrentIndex(0);
}

void TWinBolzano2002::ChBoxBreveClick() { InEdNCharBreve->setEnabled(ChBoxBreve->isChecked()); }

void TWinBolzano2002::BtnAvantiClick() {
  // A cancel, a click with the group already visible, or a click on the conversion page all go to
  // the base class, and the group is hidden afterwards in each case.
  if (BtnAvanti->text() == QLatin1String("Annulla") || GrpBoxImpDescr->isVisible() ||
      PgcMain->currentWidget() == TbsConversione) {
    TWinConvertitore::BtnAvantiClick();
    GrpBoxImpDescr->hide();
    return;
  }
  // The first forward click shows the language choices.
  GrpBoxImpDescr->show();
  BtnIndietro->setEnabled(true);
}

void TWinBolzano2002::BtnIndietroClick() {
  BtnAvanti->setText(QStringLiteral("Avanti >"));
  // Back from the visible group only hides it and disables Indietro.
  if (GrpBoxImpDescr->isVisible()) {
    GrpBoxImpDescr->hide();
    BtnIndietro->setEnabled(false);
    return;
  }
  // Unlike TWinBolzano, the base class's back step runs first, and then the group is shown again
  // with Indietro enabled.
  TWinConvertitore::BtnIndietroClick();
  GrpBoxImpDescr->show();
  BtnIndietro->setEnabled(true);
}

OpzioniRiga TWinBolzano2002::OpzioniForm() const {
  static const char* const kEstesa[] = {"italiano/tedesco", "tedesco/italiano"};
  static const char* const kRidotta[] = {"italiano", "tedesco", "entrambe"};
  // An unticked box gives 0 whatever the edit holds, and a negative count is raised to 0.
  int breve = ChBoxBreve->isChecked() ? InEdNCharBreve->Value() : 0;
  // std::max turns an empty combo's -1 into index 0, so -1 yields "italiano/tedesco" or
  // "italiano".
  return {{"estesa", kEstesa[std::max(0, CmbSelLin->currentIndex())]},
          {"ridotta", kRidotta[std::max(0, CmbSelLinRid->currentIndex())]},
          {"breve", std::to_string(std::max(0, breve))}};
}

TARIVOX_FORM_CONVERTITORE(TWinBolzano2002)

}  // namespace tarivox
