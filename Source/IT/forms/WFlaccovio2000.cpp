#include "IT/forms/WFlaccovio2000.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinFlaccovio2000::TWinFlaccovio2000(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // After an error the form stays open, so that another file can be tried.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = false;
}

void TWinFlaccovio2000::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  OpDlg.Filter = QStringLiteral("File di testo(*.tab)|*.tab|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinFlaccovio2000)

}  // namespace tarivox
