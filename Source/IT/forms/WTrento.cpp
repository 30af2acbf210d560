#include "IT/forms/WTrento.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinTrento::TWinTrento(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // A failed read ends the run and closes the form.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinTrento::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinTrento)

}  // namespace tarivox
