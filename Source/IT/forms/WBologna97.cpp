#include "IT/forms/WBologna97.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBologna97::TWinBologna97(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request and closes the form after an
  // error, as after every run that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinBologna97::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinBologna97)

}  // namespace tarivox
