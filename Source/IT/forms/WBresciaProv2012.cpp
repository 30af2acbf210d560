#include "IT/forms/WBresciaProv2012.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBresciaProv2012::TWinBresciaProv2012(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request and closes the form after an
  // error, as after every run that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinBresciaProv2012::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinBresciaProv2012)

}  // namespace tarivox
