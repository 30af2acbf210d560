// The wizard of the Umbria region's price list: a folder of chapter files,
// chosen with the program's own folder dialog.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinUmbria : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinUmbria(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;

 protected:
  void ControllaSorgente() override;
};

}  // namespace tarivox
