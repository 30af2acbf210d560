/*
 * Adds currency radio buttons, with lire as the default, and a "Crea Sintetica" checkbox to the
 * export group on a single row. These choices become the valuta and sintetica options.
 */
#include "IT/forms/WTrento98.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinTrento98::TWinTrento98(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  RdBtnLire = new QRadioButton(QStringLiteral("Lire"), GrpImpostExport);
  RdBtnLire->setObjectName(QStringLiteral("RdBtnLire"));
  RdBtnLire->setChecked(true);
  RdBtnEuro = new QRadioButton(QStringLiteral("Euro"), GrpImpostExport);
  RdBtnEuro->setObjectName(QStringLiteral("RdBtnEuro"));
  ChbRid = new QCheckBox(QStringLiteral("Crea Sintetica"), GrpImpostExport);
  ChbRid->setObjectName(QStringLiteral("ChbRid"));
  // Without a box layout the three widgets stay parented to the group but are not arranged.
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) {
    auto* riga = new QHBoxLayout();
    riga->addWidget(RdBtnLire);
    riga->addWidget(RdBtnEuro);
    riga->addWidget(ChbRid);
    riga->addStretch(1);
    layout->addLayout(riga);
  }
}

OpzioniRiga TWinTrento98::OpzioniForm() const {
  // The value is "lire" only while Lire is checked, otherwise "euro"; sintetica is "si" or "no".
  return {{"valuta", RdBtnLire->isChecked() ? "lire" : "euro"}, {"sintetica", ChbRid->isChecked() ? "si" : "no"}};
}

TARIVOX_FORM_CONVERTITORE(TWinTrento98)

}  // namespace tarivox
