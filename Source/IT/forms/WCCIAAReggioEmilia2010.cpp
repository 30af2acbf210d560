#include "IT/forms/WCCIAAReggioEmilia2010.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinReggioEmilia2010::TWinReggioEmilia2010(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinReggioEmilia2010::BtnSfoglia_Click() {
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  TWinConvertitore::BtnSfoglia_Click();
}

TARIVOX_FORM_CONVERTITORE(TWinReggioEmilia2010)

}  // namespace tarivox
