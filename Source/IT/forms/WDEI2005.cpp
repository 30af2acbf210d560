#include "IT/forms/WDEI2005.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinDEI2005::TWinDEI2005(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinDEI2005::BtnSfoglia_Click() {
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  TWinConvertitore::BtnSfoglia_Click();
}

TARIVOX_FORM_CONVERTITORE(TWinDEI2005)

}  // namespace tarivox
