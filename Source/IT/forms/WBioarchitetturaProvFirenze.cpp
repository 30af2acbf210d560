#include "IT/forms/WBioarchitetturaProvFirenze.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinBioArchitetturaProvFirenze::TWinBioArchitetturaProvFirenze(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // The reader's errors end the run like a failed read: the form closes.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinBioArchitetturaProvFirenze::FormShow() {
  TWinConvertitore::FormShow();
  OpDlg.Filter = QStringLiteral("File di testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinBioArchitetturaProvFirenze)

}  // namespace tarivox
