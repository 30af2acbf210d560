#include "IT/forms/WPavia.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinPavia::TWinPavia(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // A page that cannot be read, holds no price table or a malformed row
  // ends the run with the form closed; nothing is saved.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinPavia::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File HTML (*.html)|*.html|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinPavia)

}  // namespace tarivox
