/*
 * Adds a materials checkbox, ticked by default, to the export group. The group stays visible and
 * the warning label is hidden when the form is shown, and the checkbox is passed as the materiali
 * option. Avanti runs the base handler with AvviatoDaCalcoraForm cleared for that call only.
 */
#include "IT/forms/WTorino.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "IT/WTorino.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinTorino::TWinTorino(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  CheBoxMat = new QCheckBox(QStringLiteral("Materiali  \"Mat-\""), GrpImpostExport);
  CheBoxMat->setObjectName(QStringLiteral("CheBoxMat"));
  // Materials output is on unless the user unticks it.
  CheBoxMat->setChecked(true);
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) layout->addWidget(CheBoxMat);
  GrpImpostExport->show();
}

void TWinTorino::FormShow() {
  TWinConvertitore::FormShow();
  LblAttenzione->hide();
  // Shown again after the base FormShow, so the group is visible whatever the base did.
  GrpImpostExport->show();
}

void TWinTorino::BtnSfogliaNew_Click() { SfogliaDocumentoQXE(); }

void TWinTorino::BtnAvantiClick() {
  // The form's own state comes back afterwards: the flag only steers the
  // checks and the run of this press.
  const bool avviato = AvviatoDaCalcoraForm;
  AvviatoDaCalcoraForm = false;
  TWinConvertitore::BtnAvantiClick();
  AvviatoDaCalcoraForm = avviato;
}

OpzioniRiga TWinTorino::OpzioniForm() const { return {{"materiali", CheBoxMat->isChecked() ? "si" : "no"}}; }

TARIVOX_FORM_CONVERTITORE(TWinTorino)

}  // namespace tarivox
