#include "IT/forms/WCCIAAFerrara2013.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara2013::TWinCCIAA_Ferrara2013(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // The run clears an earlier cancel request. The reader's errors end the
  // run as a failed reading does, with the form closed.
  politica_.AzzeraInterrompiAllAvvio = true;
  politica_.ChiudiDopoErrore = true;
}

void TWinCCIAA_Ferrara2013::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  OpDlg.Filter = QStringLiteral("File di MS-Excel(*.xls)|*.xls");
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara2013)

}  // namespace tarivox
