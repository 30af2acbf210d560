#include "IT/forms/WUnionCamereLiguri.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinUnionCamereLiguri::TWinUnionCamereLiguri(QWidget* owner, const std::string& caption)
    : TWinListiniMdb(owner, caption) {}

void TWinUnionCamereLiguri::FormShow() {
  TWinListiniMdb::FormShow();
  // The list's own folder was a Windows one; the browse starts in the last
  // folder chosen anyway.
  OpDlg.InitialDir = QTesto(LeggiUltimaCartella());
}

TARIVOX_FORM_CONVERTITORE(TWinUnionCamereLiguri)

}  // namespace tarivox
