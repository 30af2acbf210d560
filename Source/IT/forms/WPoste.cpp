#include "IT/forms/WPoste.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinPoste::TWinPoste(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request; after an error it closes.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinPoste::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo (*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinPoste)

}  // namespace tarivox
