/*
 * Adds a "Somma descrizione" checkbox to the export group and passes its state as the
 * somma_descrizione option. The browse button alternates between the data table and the unit
 * table, building "data;units" in the source edit. ControllaSorgente splits the source with
 * DividiSorgenteTelecom2000 and checks that both files are readable.
 */
#include "IT/forms/WTelecom2000.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "IT/WTelecom2000.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "Shared/core/routines.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

namespace {
const QString kDati = QStringLiteral("Dati");
const QString kUnitaMisura = QStringLiteral("Un. Misura");
}  // namespace

TWinTelecom2000::TWinTelecom2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  ChBoxSommaDes = new QCheckBox(QStringLiteral("Somma descrizione"), GrpImpostExport);
  ChBoxSommaDes->setObjectName(QStringLiteral("ChBoxSommaDes"));
  ChBoxSommaDes->setChecked(false);
  // If the group's layout is not a box layout, the checkbox keeps its parent but is not placed in
  // any layout.
  if (auto* layout = qobject_cast<QBoxLayout*>(GrpImpostExport->layout())) layout->addWidget(ChBoxSommaDes);
}

void TWinTelecom2000::FormShow() {
  TWinConvertitore::FormShow();
  BtnSfoglia->setText(kDati);
}

void TWinTelecom2000::BtnSfoglia_Click() {
  OpDlg.InitialDir = CartellaInizialeSorgente();
  QString scelto;
  // A cancelled dialog changes nothing: the step the button shows stays.
  if (!EseguiApriFile(this, OpzioniApriFile{OpDlg.InitialDir, OpDlg.Filter, OpDlg.FileName}, scelto)) return;
  // Storing the choice makes it the dialog's starting file next time.
  OpDlg.FileName = scelto;
  ImpostaUltimaCartella(CartellaConBarra(TestoCp1252(QFileInfo(scelto).absolutePath())));
  if (BtnSfoglia->text() == kDati) {
    EdtFileToConv->setText(scelto);
    BtnSfoglia->setText(kUnitaMisura);
    BtnAvanti->setEnabled(false);
  } else {
    // Appends to whatever the edit holds. Example: "d.db" then "u.db" gives "d.db;u.db", and
    // Avanti is enabled.
    EdtFileToConv->setText(EdtFileToConv->text() + QLatin1Char(';') + scelto);
    BtnSfoglia->setText(kDati);
    BtnAvanti->setEnabled(true);
  }
}

void TWinTelecom2000::ControllaSorgente() {
  TabelleTelecom2000 t = DividiSorgenteTelecom2000(Sorgente());
  ControllaFileLeggibile(t.dati);
  ControllaFileLeggibile(t.unita);
}

OpzioniRiga TWinTelecom2000::OpzioniForm() const {
  // The option values are "si" or "no".
  return {{"somma_descrizione", ChBoxSommaDes->isChecked() ? "si" : "no"}};
}

TARIVOX_FORM_CONVERTITORE(TWinTelecom2000)

}  // namespace tarivox
