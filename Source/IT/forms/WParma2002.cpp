#include "IT/forms/WParma2002.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinParma2002::TWinParma2002(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

void TWinParma2002::FormShow() {
  TWinConvertitore::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinParma2002)

}  // namespace tarivox
