#include "IT/forms/WCCIAACuneo.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAACuneo::TWinCCIAACuneo(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinCCIAACuneo::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAACuneo)

}  // namespace tarivox
