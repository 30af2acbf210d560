#include "IT/forms/WBrescia397.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBrescia397::TWinBrescia397(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request and closes the form after an
  // error, as after every run that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinBrescia397::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinBrescia397)

}  // namespace tarivox
