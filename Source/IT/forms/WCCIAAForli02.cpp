#include "IT/forms/WCCIAAForli02.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinCCIAAForli02::TWinCCIAAForli02(QWidget* owner, const std::string& caption)
    : TWinListiniMdb(owner, caption) {}

void TWinCCIAAForli02::FormShow() {
  TWinListiniMdb::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinCCIAAForli02)

}  // namespace tarivox
