#include "IT/forms/WMolise2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinMolise2000::TWinMolise2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // After an error the form stays open, so that another file can be tried.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = false;
}

void TWinMolise2000::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinMolise2000)

}  // namespace tarivox
