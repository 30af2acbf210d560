#include "IT/forms/WMarche2002.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinMarche2002::TWinMarche2002(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
}

void TWinMarche2002::BtnSfoglia_Click() {
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
  TWinConvertitore::BtnSfoglia_Click();
}

TARIVOX_FORM_CONVERTITORE(TWinMarche2002)

}  // namespace tarivox
