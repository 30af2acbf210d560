/*
 * Gathers three table files with one browse button whose caption marks the step, and joins them
 * with ';' into the source edit. Avanti is enabled only after the third file. ControllaSorgente
 * splits the source back with DividiSorgenteSole24 and checks that each of the three files is
 * readable. The output browse and the destination are tuned for QXE files and for a start from the
 * estimating product.
 */
#include "IT/forms/WSole24.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "IT/WSole24.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {
const QString kComponenti = QStringLiteral("Componenti");
const QString kOpereFinite = QStringLiteral("Op. Finite");
const QString kComposizione = QStringLiteral("Comp. Op. Finite");
}  // namespace

TWinSole24::TWinSole24(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinSole24::FormShow() {
  TWinConvertitore::FormShow();
  BtnSfoglia->setText(kComponenti);
  // The export choice is fixed for this wizard.
  CmBoxExport->setEnabled(false);
}

void TWinSole24::BtnSfoglia_Click() {
  SfogliaFileDaConvertire();
  // Every press moves the chain on; a cancelled dialog leaves the file
  // chosen last.
  const QString file = OpDlg.FileName;
  const QString passo = BtnSfoglia->text();
  // Example: picking a.dbf, b.dbf and c.dbf fills the edit with "a.dbf", then "a.dbf;b.dbf", then
  // "a.dbf;b.dbf;c.dbf", and the caption returns to "Componenti".
  if (passo == kComponenti) {
    tabelle_[0] = file;
    EdtFileToConv->setText(file);
    BtnSfoglia->setText(kOpereFinite);
    // Starting a new chain after a completed one disables Avanti again until the third table is
    // chosen.
    BtnAvanti->setEnabled(false);
  } else if (passo == kOpereFinite) {
    tabelle_[1] = file;
    EdtFileToConv->setText(tabelle_[0] + QLatin1Char(';') + file);
    BtnSfoglia->setText(kComposizione);
    BtnAvanti->setEnabled(false);
  } else {
    tabelle_[2] = file;
    EdtFileToConv->setText(tabelle_[0] + QLatin1Char(';') + tabelle_[1] + QLatin1Char(';') + file);
    BtnSfoglia->setText(kComponenti);
    BtnAvanti->setEnabled(true);
  }
}

void TWinSole24::BtnSfogliaNew_Click() { SfogliaDocumentoQXE(); }

void TWinSole24::ControllaSorgente() {
  const TabelleSole24 t = DividiSorgenteSole24(Sorgente());
  // The three parts are checked in order: componenti, opere, composizione.
  for (const std::string* f : {&t.componenti, &t.opere, &t.composizione}) ControllaFileLeggibile(*f);
}

DestinazioneDocumento TWinSole24::Destinazione() const {
  // The estimating product names the file: its folder and its name without
  // the extension.
  return AvviatoDaCalcoraForm ? DestinazioneDaAvvio(true) : TWinConvertitore::Destinazione();
}

TARIVOX_FORM_CONVERTITORE(TWinSole24)

}  // namespace tarivox
