/*
 * Adds a label and lire/euro radio buttons, with euro as the default, on one row in the export
 * group, and passes the chosen currency as the valuta option.
 */
#include "IT/forms/WUdine2000.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinUdine2000::TWinUdine2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  LblImporta = new QLabel(QStringLiteral("Importa prezzi in ..."), GrpImpostExport);
  RdBtnLire = new QRadioButton(QStringLiteral("Lire"), GrpImpostExport);
  RdBtnLire->setObjectName(QStringLiteral("RdBtnLire"));
  RdBtnEuro = new QRadioButton(QStringLiteral("Euro"), GrpImpostExport);
  RdBtnEuro->setObjectName(QStringLiteral("RdBtnEuro"));
  RdBtnEuro->setChecked(true);
  // If the group's layout is not a box layout, the row is never added and the widgets are left
  // unplaced.
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) {
    auto* riga = new QHBoxLayout();
    riga->addWidget(LblImporta);
    riga->addWidget(RdBtnLire);
    riga->addWidget(RdBtnEuro);
    riga->addStretch();
    layout->addLayout(riga);
  }
}

// Any state other than Lire checked gives "euro".
OpzioniRiga TWinUdine2000::OpzioniForm() const { return {{"valuta", RdBtnLire->isChecked() ? "lire" : "euro"}}; }

TARIVOX_FORM_CONVERTITORE(TWinUdine2000)

}  // namespace tarivox
