#include "IT/forms/WCCIAAFerrara.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAA_Ferrara::TWinCCIAA_Ferrara(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinCCIAA_Ferrara::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAA_Ferrara)

}  // namespace tarivox
