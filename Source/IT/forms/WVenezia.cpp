#include "IT/forms/WVenezia.h"

#include "IT/WVenezia.h"

namespace tarivox {

TWinVenezia::TWinVenezia(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // After an error the form stays open, so that another table can be tried.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = false;
}

void TWinVenezia::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File DBF (*.DBF)|*.dbf|Tutti i Files (*.*)|*.*");
}

void TWinVenezia::CaricaTabSostituzioni() {
  TWinConvertitore::CaricaTabSostituzioni();
  TabSostituzioni0 = TabSostituzioniVenezia();
}

std::string TWinVenezia::TestoConversioneRiuscita() {
  // Started by the estimating product, the user is asked to close the
  // program instead: the document went where the product said.
  if (AvviatoDaCalcoraForm) return TWinConvertitore::TestoConversioneRiuscita();
  return TestoConversioneRiuscitaVenezia(NomeFileRisultato);
}

void TWinVenezia::LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioVenezia(OpzioniVenezia{}, Sorgente(), exp, ctx);
}

}  // namespace tarivox
