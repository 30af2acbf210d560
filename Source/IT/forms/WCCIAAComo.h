// The wizard of the Como chamber of commerce's price list: a folder of
// TAB-separated text files, one per section.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinCCIAAComo : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAAComo(QWidget* owner, const std::string& caption);
  // The source is a folder: it is chosen and checked here.
  void BtnSfoglia_Click() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
