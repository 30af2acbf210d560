/*
 * Adds two radio buttons to the export settings group that pick the first- or second-half layout.
 * FormShow forces the second layout at each show. When the window title matches the 2012 node,
 * FormShow hides both buttons, so the second layout is always the one read. OpzioniForm passes the
 * choice on as "semestre".
 */
#include "IT/forms/WPavia99.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QRadioButton>

#include "Shared/core/forms/registroform.h"

namespace tarivox {

namespace {
// The node whose list always has the layout of the second half of 2006.
constexpr const char* kNodo2012 = "Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012";
}  // namespace

TWinPavia99::TWinPavia99(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  RGrpPrimoSemestre = new QRadioButton(QStringLiteral("Primo semestre 2006"), GrpImpostExport);
  RGrpPrimoSemestre->setObjectName(QStringLiteral("RGrpPrimoSemestre"));
  RGrpSecondoSemestre = new QRadioButton(QStringLiteral("Secondo semestre 2006"), GrpImpostExport);
  RGrpSecondoSemestre->setObjectName(QStringLiteral("RGrpSecondoSemestre"));
  // This default holds only until the first FormShow, which switches to the second half.
  RGrpPrimoSemestre->setChecked(true);
  if (auto* l = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) {
    l->addWidget(RGrpPrimoSemestre);
    l->addWidget(RGrpSecondoSemestre);
  }
}

void TWinPavia99::FormShow() {
  TWinConvertitore::FormShow();
  // The second layout is preselected at every show.
  RGrpSecondoSemestre->setChecked(true);
  // The title is compared after conversion with TestoCp1252, so it must match kNodo2012 byte for
  // byte.
  if (TestoCp1252(windowTitle()) == kNodo2012) {
    RGrpPrimoSemestre->hide();
    RGrpSecondoSemestre->hide();
  }
}

OpzioniRiga TWinPavia99::OpzioniForm() const {
  return {{"semestre", RGrpPrimoSemestre->isChecked() ? "primo" : "secondo"}};
}

TARIVOX_FORM_CONVERTITORE(TWinPavia99)

}  // namespace tarivox
