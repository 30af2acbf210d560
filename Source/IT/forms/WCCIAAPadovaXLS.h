// The wizard of the price list of the Padova chamber of commerce: its source
// is a folder of workbooks.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAAPadovaXLS : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAAPadovaXLS(QWidget* owner, const std::string& caption);
  void SfogliaFileDaConvertire() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
