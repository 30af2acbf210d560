/*
 * Cuneo 2000 archive converter form. It adds a row to the export group asking whether prices are
 * imported in lire or euro, with lire preselected, and passes the choice as the "valuta" option.
 * When shown, it sets the open dialog's filter from the window title.
 */
#include "IT/forms/WArchCuneo2000.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "IT/WArchCuneo2000.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinArchCuneo2000::TWinArchCuneo2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  LblImporta = new QLabel(QStringLiteral("Importa prezzi in ..."), GrpImpostExport);
  RdbtnLire = new QRadioButton(QStringLiteral("Lire"), GrpImpostExport);
  RdbtnLire->setObjectName(QStringLiteral("RdbtnLire"));
  RdbtnEuro = new QRadioButton(QStringLiteral("Euro"), GrpImpostExport);
  RdbtnEuro->setObjectName(QStringLiteral("RdbtnEuro"));
  RdbtnLire->setChecked(true);
  // The row is added only when the export group's layout is a box layout.
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) {
    auto* riga = new QHBoxLayout();
    riga->addWidget(LblImporta);
    riga->addWidget(RdbtnLire);
    riga->addWidget(RdbtnEuro);
    riga->addStretch();
    layout->addLayout(riga);
  }
}

void TWinArchCuneo2000::FormShow() {
  TWinConvertitore::FormShow();
  // Set after the base class's show, from the window title in the program's encoding.
  OpDlg.Filter = QTesto(FiltroArchCuneo2000(TestoCp1252(windowTitle())));
}

// The two radio buttons share a parent, so exactly one is ticked: "lire" or "euro".
OpzioniRiga TWinArchCuneo2000::OpzioniForm() const { return {{"valuta", RdbtnLire->isChecked() ? "lire" : "euro"}}; }

TARIVOX_FORM_CONVERTITORE(TWinArchCuneo2000)

}  // namespace tarivox
