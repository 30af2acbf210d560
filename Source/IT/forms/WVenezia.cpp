#include "IT/forms/WVenezia.h"

#include "Shared/core/forms/registroform.h"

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

TARIVOX_FORM_CONVERTITORE(TWinVenezia)

}  // namespace tarivox
