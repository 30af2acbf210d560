#include "IT/forms/WDEI2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinDei2000::TWinDei2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // A cancel request is not cleared at the start: the form is new for every
  // run, since it closes after each one that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = false;
  politica_.ChiudiDopoErrore = true;
}

void TWinDei2000::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinDei2000)

}  // namespace tarivox
