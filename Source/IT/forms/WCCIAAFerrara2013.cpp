#include "IT/forms/WCCIAAFerrara2013.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara2013::TWinCCIAA_Ferrara2013(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinCCIAA_Ferrara2013::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara2013)

}  // namespace tarivox
