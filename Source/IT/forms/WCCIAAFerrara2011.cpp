#include "IT/forms/WCCIAAFerrara2011.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara2011::TWinCCIAA_Ferrara2011(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinCCIAA_Ferrara2011::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara2011)

}  // namespace tarivox
