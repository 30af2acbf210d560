#include "IT/forms/WCCIAACuneo.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAACuneo::TWinCCIAACuneo(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request and closes the form after an
  // error, as after every run that reached the exporter.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinCCIAACuneo::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  OpDlg.Filter = QStringLiteral("File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*");
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAACuneo)

}  // namespace tarivox
